#pragma once

#include <QString>
#include <exception>

class QDialog;
class QWidget;

namespace korva {

// What the module shows until the UI services and the error dialog exist.
void showPlainErrorBox(const std::exception &error);
void showPlainWarning(QWidget *owner, const QString &text);
void showDialogModally(QDialog &dialog);

} // namespace korva
