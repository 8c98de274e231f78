#include "EnterKey.h"

#include "DbGrid.h"

#include <QChar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace korva::forms {

namespace {

// The classic data grid of the keyboard rules, when the focus is in it or in its cell editor.
ui::DbGrid *plainGridAround(QWidget *focused, const QWidget *window)
{
    for (QWidget *w = focused; w && w != window; w = w->parentWidget())
        if (auto *grid = qobject_cast<ui::DbGrid *>(w))
            return grid->isPlainGrid() ? grid : nullptr;
    return nullptr;
}

bool isMultiLineText(const QWidget *focused)
{
    return qobject_cast<const QPlainTextEdit *>(focused) || qobject_cast<const QTextEdit *>(focused);
}

} // namespace

bool EnterKey::navigate(QWidget &window, QChar &key, bool multiLineKeepsEnter)
{
    if (key != QChar(u'\r'))
        return false;
    QWidget *focused = window.focusWidget();
    if (ui::DbGrid *grid = plainGridAround(focused, &window)) {
        grid->selectNextColumn();
        // The move wrote the cell editor's text, which the editor must not write again
        // (a refused text would be refused twice); the grid itself still gets the key.
        if (focused != grid)
            key = QChar();
        return false;
    }
    if (multiLineKeepsEnter && isMultiLineText(focused))
        return false;
    key = QChar();
    return true;
}

} // namespace korva::forms
