#pragma once

#include <QString>

class QWidget;

namespace korva::ui {

// The file-open dialog.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's path, or an empty text when the user cancelled.
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &directory = {},
                             const QString &filter = {}) = 0;
};

} // namespace korva::ui
