/*
 * Ties a key to a handler through an action whose shortcut works while the widget or a child has
 * the focus. With Window::AlsoBindsKey an event filter claims the key before a window's shortcut
 * on it can fire. Both ways end in the action's trigger.
 */
#include "WidgetKeyAction.h"

#include "HandlerGuard.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace korva::ui {

WidgetKeyAction::WidgetKeyAction(QWidget *widget, const QString &objectName, const QString &caption,
                                 const QKeySequence &key, std::function<void()> handler, Window window)
    : QObject(widget), m_action(new QAction(caption, widget)), m_key(key)
{
    m_action->setObjectName(objectName);
    m_action->setShortcut(key);
    m_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    widget->addAction(m_action);
    connectGuarded(m_action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    if (window == Window::AlsoBindsKey)
        widget->installEventFilter(this);
}

bool WidgetKeyAction::matches(QEvent *event) const
{
    // The cast holds only for key events; eventFilter checks the type first.
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    return QKeySequence(keyEvent->keyCombination()) == m_key;
}

// The key arrives as a key press instead of a shortcut, and the action runs.
bool WidgetKeyAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && matches(event)) {
        // Accepting makes Qt deliver the key as a KeyPress, handled below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && matches(event)) {
        if (m_action->isEnabled())
            m_action->trigger();
        // Consumed even while the action is disabled.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korva::ui
