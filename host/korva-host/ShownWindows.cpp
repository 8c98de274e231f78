/*
 * Takes a snapshot of the visible top-level windows and blocks in a local event loop until all of
 * them are hidden or destroyed. Hide events, seen through an event filter, and destroyed signals
 * lead to the same check, which quits the loop. Windows opened after construction are not waited
 * for.
 */
#include "ShownWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace korva::host {

ShownWindows::ShownWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        m_windows << window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &ShownWindows::quitWhenAllClosed);
    }
}

ShownWindows::~ShownWindows()
{
    for (QWidget *window : std::as_const(m_windows))
        if (window)
            window->removeEventFilter(this);
}

void ShownWindows::waitUntilClosed()
{
    // With nothing visible the loop must not start: no later hide or destruction would be there to
    // end it.
    if (anyVisible())
        m_loop.exec();
}

// A minimized window is hidden too, for a moment, but stays visible to Qt.
bool ShownWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide)
        quitWhenAllClosed();
    return QObject::eventFilter(watched, event);
}

bool ShownWindows::anyVisible() const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &w) { return w && w->isVisible(); });
}

void ShownWindows::quitWhenAllClosed()
{
    if (!anyVisible())
        m_loop.quit();
}

} // namespace korva::host
