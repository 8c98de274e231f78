#include "ToolBarButtons.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

QAction *ToolBarButtons::actionOf(const QToolButton *button)
{
    auto *toolBar = button ? qobject_cast<QToolBar *>(button->parentWidget()) : nullptr;
    if (!toolBar)
        return nullptr;
    const QList<QAction *> actions = toolBar->actions();
    for (QAction *action : actions)
        if (toolBar->widgetForAction(action) == button)
            return action;
    return nullptr;
}

bool ToolBarButtons::isShown(const QToolButton *button)
{
    if (const QAction *action = actionOf(button))
        return action->isVisible();
    return button && !button->isHidden();
}

void ToolBarButtons::setShown(QToolButton *button, bool shown)
{
    if (!button)
        return;
    // Hiding or showing the action also switches it, and so the button, off or on;
    // the button keeps its own state instead.
    const bool enabled = !button->testAttribute(Qt::WA_ForceDisabled);
    if (QAction *action = actionOf(button))
        action->setVisible(shown);
    else
        button->setVisible(shown);
    button->setEnabled(enabled);
}

} // namespace korva::forms
