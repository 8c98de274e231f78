/*
 * Lets a test act on modal windows while their real loops run. Each exec takes the next action
 * from the front of m_actions and queues it before entering the loop, because the base exec does
 * not return until the window closes. The queued call waits for that deeper loop, runs the action,
 * notes faults in m_failures and hides a window still open, which lets exec return.
 */
#include "ModalWindowActions.h"

#include "MessageBoxService.h"
#include "UiServices.h"

#include <QAbstractButton>
#include <QTest>
#include <QThread>
#include <stdexcept>

namespace korva::test {

ModalWindowActions &ModalWindowActions::installInto(korva::ui::UiServices &services)
{
    auto modal = std::make_unique<ModalWindowActions>();
    ModalWindowActions &made = *modal;
    services.setModal(std::move(modal));
    services.setMessages(std::make_unique<korva::ui::MessageBoxService>(services));
    return made;
}

int ModalWindowActions::exec(QDialog &dialog)
{
    Action action;
    if (m_actions.empty()) {
        m_failures << dialog.objectName() + QStringLiteral(": no action for this window");
    } else {
        action = std::move(m_actions.front());
        m_actions.pop_front();
    }
    // An empty action is queued too, so that a window without one is still hidden once its loop
    // runs.
    queue(&dialog, std::move(action), QThread::currentThread()->loopLevel());
    return ExecModalService::exec(dialog);
}

// The action runs inside the window's own loop, after its show handlers.
void ModalWindowActions::queue(QPointer<QDialog> dialog, Action action, int outerLevel)
{
    // The dialog is the context object, so a call still pending when it is destroyed is dropped.
    QMetaObject::invokeMethod(
        dialog.data(),
        [this, dialog, action, outerLevel] {
            // A call delivered at the outer level, say 1 when the window's loop will be 2, goes
            // back in the queue.
            if (QThread::currentThread()->loopLevel() <= outerLevel) {
                queue(dialog, action, outerLevel);
                return;
            }
            const QString name = dialog->objectName();
            try {
                if (action)
                    action(*dialog);
            } catch (const std::exception &e) {
                m_failures << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
            if (dialog && dialog->isVisible()) {
                if (action)
                    m_failures << name + QStringLiteral(": left open");
                dialog->hide(); // ends its loop without asking anything more
            }
        },
        Qt::QueuedConnection);
}

ModalWindowActions::Action ModalWindowActions::clickMessageButton(const QString &text)
{
    return [text](QDialog &box) {
        for (QAbstractButton *button : box.findChildren<QAbstractButton *>())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        throw std::runtime_error("no button " + text.toStdString());
    };
}

} // namespace korva::test
