#pragma once

#include <QString>

class QWidget;

namespace korva::ui {

// The file-open and file-save dialogs.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's path, or an empty text when the user cancelled.
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &directory = {},
                             const QString &filter = {}) = 0;
    // The path to write to, or an empty text when the user cancelled. `suffix` (without
    // the dot) is added to a name typed without one.
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &directory = {},
                             const QString &filter = {}, const QString &suffix = {}) = 0;
};

} // namespace korva::ui
