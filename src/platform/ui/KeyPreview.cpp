#include "KeyPreview.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korva::ui {

KeyPreview::KeyPreview(QWidget &window, Handler handler) : QObject(&window), m_window(&window), m_handler(std::move(handler))
{
    // Installed on the application: a key reaches the focused control before any
    // filter of the window would see it.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_window) {
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (receiver && receiver->window() == m_window && preview(receiver, static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyPreview::preview(QWidget *receiver, QKeyEvent *event)
{
    // Only the first delivery, to the focused control, not the copies that travel
    // up to its parents when it ignores the key.
    QWidget *focused = m_window->focusWidget();
    if (receiver != (focused ? focused : m_window.data()))
        return false;
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(u'\r');
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    else
        return false;
    guarded([&] { m_handler(key); });
    return key.isNull();
}

} // namespace korva::ui
