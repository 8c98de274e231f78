#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The planner's day as numbered steps. Every fault is kept with the step and the
// window it happened in, so a failed run reads "step 7 'move a material into the
// group' in TF_FichaTecnicaDetalhe: ...", never a bare comparison.
class Story {
public:
    void begin(int number, const QString &name, const QString &window);
    // The window an action runs in while a modal window is up; leave() returns to the outer one.
    void enter(const QString &window) { m_windows << window; }
    void leave() { m_windows.removeLast(); }

    QString where() const;
    void fail(const QString &what);
    void check(bool condition, const QString &what);
    void compare(const QString &actual, const QString &expected, const QString &what);
    // Runs an action; an exception it throws becomes a fault of the current step.
    void run(const std::function<void()> &action);

    bool failed() const { return !m_failures.isEmpty(); }
    QString failures() const { return m_failures.join(u'\n'); }

private:
    int m_number = 0;
    QString m_name;
    QStringList m_windows;
    QStringList m_failures;
};
