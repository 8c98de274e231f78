#include "EnterKey.h"

#include "DbGrid.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva::forms {

korva::ui::DbGrid *EnterKey::plainGridAround(QWidget *focused, const QWidget *window)
{
    for (QWidget *w = focused; w && w != window; w = w->parentWidget())
        if (auto *grid = qobject_cast<korva::ui::DbGrid *>(w))
            return grid->isPlainGrid() ? grid : nullptr;
    return nullptr;
}

bool EnterKey::isMultiLineText(const QWidget *focused)
{
    return qobject_cast<const QPlainTextEdit *>(focused) || qobject_cast<const QTextEdit *>(focused);
}

} // namespace korva::forms
