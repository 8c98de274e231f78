/*
 * Builds a QMessageBox from the service's own enums, runs it through the modal service and
 * translates the clicked button back. The box lives on the stack, so the answer must be read
 * before show() returns.
 */
#include "MessageBoxService.h"

#include "ModalService.h"
#include "UiServices.h"

#include <QApplication>
#include <QMessageBox>

namespace korva::ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Works in two steps: a clicked Yes, No or Ok maps directly, and everything else is decided by the
// button set. Cancel has no case of its own; it falls to the default and comes out of the second
// switch as Cancel.
MessageAnswer answerOf(QAbstractButton *clicked, const QMessageBox &box, MessageButtons buttons)
{
    switch (box.standardButton(clicked)) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: break;
    }
    // Closed by the window frame: what Escape would have answered.
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

} // namespace

MessageAnswer MessageBoxService::show(MessageKind kind, const QString &text, MessageButtons buttons,
                                      const QString &title)
{
    QMessageBox box(iconOf(kind), title.isEmpty() ? defaultMessageTitle(kind) : title, text,
                    buttonsOf(buttons), QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    // Enter takes the affirmative button and Escape the most cautious one offered. These escape
    // buttons must agree with the fallback in answerOf(), or closing the window and pressing
    // Escape could give different answers.
    if (buttons == MessageButtons::Ok) {
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    } else {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(buttons == MessageButtons::YesNo ? QMessageBox::No : QMessageBox::Cancel);
    }
    // The result of exec() is not used, because the clicked button tells which answer was given.
    m_services.modal().exec(box);
    return answerOf(box.clickedButton(), box, buttons);
}

} // namespace korva::ui
