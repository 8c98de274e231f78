#pragma once

#include "FileDialogService.h"

#include <QList>
#include <deque>

namespace korva::ui {

struct FileRequest {
    QString caption;
    QString directory;
    QString filter;
};

// Test double: each open request takes the next scripted path (an empty one is a
// cancel) and is kept in requests(). A request without a script throws std::logic_error.
class ScriptedFileDialog : public FileDialogService {
public:
    QString openFile(QWidget *parent, const QString &caption, const QString &directory,
                     const QString &filter) override;

    void scriptPath(const QString &path) { m_paths.push_back(path); }
    const QList<FileRequest> &requests() const { return m_requests; }

private:
    std::deque<QString> m_paths;
    QList<FileRequest> m_requests;
};

} // namespace korva::ui
