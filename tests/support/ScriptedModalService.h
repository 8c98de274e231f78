#pragma once

#include "ModalService.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace korva::ui {

// Test double of the modal display. Each modal window takes the next scripted step:
// - respond(result, action): the window is shown without a modal loop, the action
//   runs on it (clicks a button, fills a field), and exec returns the result the
//   window was closed with, or `result` when the action left it open (it is then
//   closed with that result);
// - runModal(action): the window's real modal loop runs and the action is queued to
//   run once it is up; the action must close the window. A window it leaves open is
//   rejected so that the test cannot hang, and the fault is kept in failures().
// A window without a scripted step is a fault of the test: exec throws std::logic_error.
class ScriptedModalService : public ModalService {
public:
    using Action = std::function<void(QDialog &)>;

    int exec(QDialog &dialog) override;

    void respond(int result, Action action = {});
    void runModal(Action action);

    // Actions that find a child by objectName and click or trigger it; they throw
    // std::logic_error when there is no such child.
    static Action clickButton(const QString &objectName);
    static Action triggerAction(const QString &objectName);

    QStringList shown() const { return m_shown; } // objectName (or class) of each window
    QStringList failures() const { return m_failures; }
    int pendingSteps() const { return int(m_steps.size()); }

private:
    struct Step {
        bool realLoop = false;
        int result = 0;
        Action action;
    };
    int respondNow(QDialog &dialog, const Step &step);
    int runLoop(QDialog &dialog, const Step &step);
    void queueAction(QPointer<QDialog> guard, Action action, QString name, int outerLevel);

    std::deque<Step> m_steps;
    QStringList m_shown;
    QStringList m_failures;
};

} // namespace korva::ui
