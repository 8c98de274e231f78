#include "ShortcutClick.h"

#include <QAbstractButton>
#include <QShortcutEvent>

namespace korva::ui {

ShortcutClick::ShortcutClick(QAbstractButton *button) : QObject(button) {}

void ShortcutClick::install(QAbstractButton *button)
{
    button->installEventFilter(new ShortcutClick(button));
}

bool ShortcutClick::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return QObject::eventFilter(watched, event);
    // An ambiguous accelerator keeps Qt's handling: it walks the focus between the owners.
    if (static_cast<QShortcutEvent *>(event)->isAmbiguous())
        return false;
    auto *button = static_cast<QAbstractButton *>(watched);
    if (button->isEnabled())
        button->click();
    return true;
}

} // namespace korva::ui
