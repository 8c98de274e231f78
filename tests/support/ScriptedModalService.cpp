/*
 * Steps wait in m_steps and exec() takes one for each window, oldest first. A plain step shows the
 * window, runs its action at once and returns the result; a real-loop step posts the action to the
 * event queue and enters QDialog::exec(), so the action runs nested inside it. Errors travel
 * differently: a plain step lets an exception out of exec(), while a std::exception in the real
 * loop becomes text in m_failures.
 */
#include "ScriptedModalService.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <climits>
#include <stdexcept>

namespace korva::ui {

namespace {

// Marks a window not yet closed with a result; 0 would not do, since it is also QDialog::Rejected.
constexpr int NoResult = INT_MIN;

QString nameOf(const QDialog &dialog)
{
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className()) : dialog.objectName();
}

} // namespace

void ScriptedModalService::respond(int result, Action action)
{
    m_steps.push_back(Step{false, result, std::move(action)});
}

void ScriptedModalService::runModal(Action action)
{
    // The 0 is not used: runLoop() returns what the dialog's own exec() gives.
    m_steps.push_back(Step{true, 0, std::move(action)});
}

int ScriptedModalService::exec(QDialog &dialog)
{
    m_shown << nameOf(dialog);
    if (m_steps.empty())
        throw std::logic_error("no scripted step for the modal window " + nameOf(dialog).toStdString());
    // Taken off the queue before it runs, so a further window opened by the action gets the
    // following step.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step.realLoop ? runLoop(dialog, step) : respondNow(dialog, step);
}

int ScriptedModalService::respondNow(QDialog &dialog, const Step &step)
{
    dialog.setResult(NoResult);
    dialog.show();
    try {
        if (step.action)
            step.action(dialog);
    } catch (...) {
        dialog.hide();
        throw;
    }
    // A window that was merely hidden still has the marker, so it too gets the step's result.
    if (dialog.isVisible() || dialog.result() == NoResult)
        dialog.done(step.result);
    return dialog.result();
}

int ScriptedModalService::runLoop(QDialog &dialog, const Step &step)
{
    QPointer<QDialog> guard(&dialog);
    // Read before exec() enters its loop: if the level is 1 here, the action waits until it is at
    // least 2.
    const int outerLevel = QThread::currentThread()->loopLevel();
    queueAction(guard, step.action, nameOf(dialog), outerLevel);
    return dialog.exec();
}

// The action must run inside the window's own loop: a window closed while it is
// still being shown (events processed by a show handler) would leave exec waiting
// for ever, so an early call is queued again.
void ScriptedModalService::queueAction(QPointer<QDialog> guard, Action action, QString name, int outerLevel)
{
    QMetaObject::invokeMethod(
        guard.data(),
        [this, guard, action, name, outerLevel] {
            if (QThread::currentThread()->loopLevel() <= outerLevel) {
                queueAction(guard, action, name, outerLevel);
                return;
            }
            try {
                if (action)
                    action(*guard);
            } catch (const std::exception &e) {
                m_failures << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
            // The guard is tested again because the action may have deleted the window.
            if (guard && guard->isVisible()) {
                m_failures << name + QStringLiteral(": left open by its scripted action");
                guard->reject();
            }
        },
        Qt::QueuedConnection);
}

ScriptedModalService::Action ScriptedModalService::clickButton(const QString &objectName)
{
    return [objectName](QDialog &dialog) {
        auto *button = dialog.findChild<QAbstractButton *>(objectName);
        if (!button)
            throw std::logic_error("no button " + objectName.toStdString());
        button->click();
    };
}

ScriptedModalService::Action ScriptedModalService::triggerAction(const QString &objectName)
{
    return [objectName](QDialog &dialog) {
        auto *action = dialog.findChild<QAction *>(objectName);
        if (!action)
            throw std::logic_error("no action " + objectName.toStdString());
        action->trigger();
    };
}

} // namespace korva::ui
