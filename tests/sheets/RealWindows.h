#pragma once

#include "ModalAnswers.h"
#include "QtTranslation.h"
#include "Story.h"
#include "UiServices.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace korva::ui {
class RecordingDesktop;
class ScriptedFileDialog;
} // namespace korva::ui

namespace korva::test {

// The window services a user meets, installed for the object's lifetime: every modal
// window runs its own loop and every message is a real message box, its buttons in
// Portuguese as the module shows them in its first language. Each window that opens is
// answered inside its loop by the next expected action, as a user does; a window that
// was not expected, or that its action leaves open, is a fault and is closed, so that
// nothing hangs. With Files::Scripted two services are doubles: the file dialog (each
// request takes a scripted path) and the desktop's viewer (nothing is launched; it
// records what it was asked to open).
class RealWindows {
public:
    using Action = ModalAnswers::Action;
    enum class Files { Real, Scripted };

    explicit RealWindows(Files files = Files::Real);
    ~RealWindows();
    RealWindows(const RealWindows &) = delete;
    RealWindows &operator=(const RealWindows &) = delete;

    ModalAnswers &answers() { return m_answers; }
    Story &story() { return m_story; }
    // With Files::Scripted only.
    korva::ui::ScriptedFileDialog &fileDialog();
    korva::ui::RecordingDesktop &desktop();

    // objectName of the window expected next.
    void expect(const QString &objectName, Action action);
    // The next window is a message box; its text goes to `shown` when given, and must
    // read `text` when that is not empty. The user clicks `button`.
    void expectMessage(QMessageBox::StandardButton button, const QString &text = {}, QString *shown = nullptr);
    // The next window is a message box; the user clicks its button of that caption ("OK",
    // "&Sim", "Não").
    void expectMessage(const QString &buttonCaption);

    // The texts of the message boxes shown, in order.
    QStringList messages() const { return m_answers.messages(); }
    int pending() const { return m_answers.pending(); }
    // Empty when every expected window came and was answered without a fault.
    QString faults() const;

private:
    korva::i18n::QtTranslation m_portuguese{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    korva::ui::UiServices m_services;
    korva::ui::ScriptedFileDialog *m_fileDialog = nullptr;
    korva::ui::RecordingDesktop *m_desktop = nullptr;
    korva::ui::UiServices::Installation m_installation;
    Story m_story;
    ModalAnswers m_answers;
};

} // namespace korva::test
