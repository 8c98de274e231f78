#pragma once

#include "PlainDialogs.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

class QDialog;
class QWidget;

namespace korva {

// Where later parts of the module plug in, and where tests script the dialogs.
struct ModuleHooks {
    // Creates a technical-sheet list window (owner: the module's hidden window).
    // Set by the sheet list; while it is empty Ex_F_FichaTecnica fails.
    std::function<QDialog *(QWidget *owner)> createListWindow;
    // Installed by DBSync as the handler of errors that escape an event handler.
    // Left empty, the module puts F_Erro.Translate here at load.
    std::function<void(const std::exception &)> unhandledError;
    // The warning box with one OK button, and the modal run of a window.
    std::function<void(QWidget *owner, const QString &text)> warn = showPlainWarning;
    std::function<void(QDialog &)> showModal = showDialogModally;
    // The local clock that the server's is compared with.
    std::function<QDateTime()> localClock = [] { return QDateTime::currentDateTime(); };
};

} // namespace korva
