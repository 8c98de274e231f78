/*
 * Collects faults as texts that begin with the current step and window. begin() resets the window
 * stack to one entry, and each enter() needs its leave() so that later faults name the right
 * window.
 */
#include "Story.h"

#include <QDebug>
#include <exception>

void Story::begin(int number, const QString &name, const QString &window)
{
    m_number = number;
    m_name = name;
    m_windows = {window};
}

QString Story::where() const
{
    // Name and window go in together, so a "%3" inside the step's name is not replaced.
    return QStringLiteral("step %1 '%2' in %3: ").arg(m_number).arg(m_name, m_windows.isEmpty() ? QString() : m_windows.last());
}

void Story::fail(const QString &what)
{
    m_failures << where() + what;
    // Shown at once too: a fault inside a window can keep the story from ending.
    qWarning().noquote() << m_failures.last();
}

void Story::check(bool condition, const QString &what)
{
    if (!condition)
        fail(what);
}

void Story::compare(const QString &actual, const QString &expected, const QString &what)
{
    if (actual != expected)
        fail(QStringLiteral("%1\n   actual: %2\n expected: %3").arg(what, actual, expected));
}

void Story::run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
    }
}
