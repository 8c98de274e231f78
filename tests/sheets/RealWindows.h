#pragma once

#include "ModalAnswers.h"
#include "Story.h"
#include "UiServices.h"

#include <QMessageBox>
#include <QString>

namespace korva::test {

// The window services a user meets, installed for the object's lifetime: every modal
// window runs its own loop and every message is a real message box. Each window that
// opens is answered inside its loop by the next expected action, as a user does.
class RealWindows {
public:
    RealWindows();

    ModalAnswers &answers() { return m_answers; }
    Story &story() { return m_story; }

    // The next window is a message box; its text goes to `shown` when given, and must
    // read `text` when that is not empty. The user clicks `button`.
    void expectMessage(QMessageBox::StandardButton button, const QString &text = {}, QString *shown = nullptr);

    // Empty when every expected window came and was answered without a fault.
    QString faults() const;

private:
    korva::ui::UiServices m_services;
    korva::ui::UiServices::Installation m_installation;
    Story m_story;
    ModalAnswers m_answers;
};

} // namespace korva::test
