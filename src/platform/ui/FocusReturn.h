#pragma once

#include <QPointer>
#include <QWidget>

namespace korva::ui {

// Remembers the active window and its focused control when a dialog opens and gives
// them back when it closes. A window manager may hand the focus elsewhere, and without
// one it stays with the closed dialog, so the next keys would reach nothing.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

} // namespace korva::ui
