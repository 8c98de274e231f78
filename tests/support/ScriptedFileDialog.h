#pragma once

#include "FileDialogService.h"

#include <QList>
#include <deque>

namespace korva::ui {

struct FileRequest {
    QString caption;
    QString directory;
    QString filter;
    bool save = false;
};

// Test double: each open or save request takes the next scripted path (an empty one
// is a cancel) and is kept in requests(). A request without a script throws std::logic_error.
class ScriptedFileDialog : public FileDialogService {
public:
    QString openFile(QWidget *parent, const QString &caption, const QString &directory,
                     const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                     const QString &suffix) override;

    void scriptPath(const QString &path) { m_paths.push_back(path); }
    const QList<FileRequest> &requests() const { return m_requests; }

private:
    QString next(const FileRequest &request);

    std::deque<QString> m_paths;
    QList<FileRequest> m_requests;
};

} // namespace korva::ui
