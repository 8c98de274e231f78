#pragma once

#include <QObject>

class QAbstractButton;

namespace korva::ui {

// Makes a button's accelerator (the "&" letter of its caption or its shortcut) click
// it at once, without taking the focus from the control being typed in: Qt's own
// handling animates a delayed click and moves the focus to the button, which breaks a
// window's tab order for choices the tab key is meant to skip. Lives with the button.
class ShortcutClick : public QObject {
    Q_OBJECT

public:
    static void install(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ShortcutClick(QAbstractButton *button);
};

} // namespace korva::ui
