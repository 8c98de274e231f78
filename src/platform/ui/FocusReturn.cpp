#include "FocusReturn.h"

#include <QApplication>
#include <QWindow>

namespace korva::ui {

FocusReturn::FocusReturn() : m_window(QApplication::activeWindow())
{
    if (m_window)
        m_control = m_window->focusWidget();
}

FocusReturn::~FocusReturn()
{
    if (!m_window || !m_window->isVisible())
        return;
    // Not activateWindow(): a window counts as active while the closed dialog, its
    // transient child, still holds the focus, and would stay behind it.
    if (QWindow *handle = m_window->windowHandle())
        handle->requestActivate();
    // The opener may have moved its focus on purpose while the dialog was up.
    QWidget *control = m_window->focusWidget() ? m_window->focusWidget() : m_control.data();
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace korva::ui
