#pragma once

#include <QString>
#include <QWidget>
#include <stdexcept>

class QAbstractItemView;
class QDialog;
class QTreeWidgetItem;

// What a user does with the module's windows, reached by objectName only (the
// windows' classes live inside the library). A missing or disabled control throws
// std::runtime_error naming it; the story turns that into a fault of its step.
namespace userinput {

template <typename T = QWidget>
T &child(const QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        throw std::runtime_error(("no control named " + name).toStdString());
    return *found;
}

QDialog &topLevel(const QString &objectName);
void activate(QWidget &window);
void click(const QWidget &window, const QString &buttonName);
// Clicks the visible button of a window (a message box) captioned `caption`; the
// accelerator's "&" does not count ("&Sim", "Sim").
void clickCaption(const QWidget &window, const QString &caption);
void trigger(const QWidget &window, const QString &actionName);
// Clicks into the edit box, replaces its text, and leaves it with Tab.
void typeInto(const QWidget &window, const QString &editName, const QString &text);
// Clicks a check box on its box and caption, where it takes clicks.
void tick(const QWidget &window, const QString &checkBoxName);
// Clicks the choice captioned `text` of a radio group.
void clickChoice(const QWidget &window, const QString &groupName, const QString &text);
// Clicks the node of a tree whose first cell reads `text`.
void clickNode(const QWidget &window, const QString &treeName, const QString &text);
// The node reached from the top through the first cells of `path` ("Estrutura", "Cola").
QTreeWidgetItem &nodeAt(const QWidget &window, const QString &treeName, const QStringList &path);
void clickNode(const QWidget &window, const QString &treeName, const QStringList &path);
// Drags the selected node onto `destination` and drops it there, as the tree receives it.
void dropOnNode(const QWidget &window, const QString &treeName, const QStringList &destination);
// The nodes of a tree from the top, one per line, indented by depth, their first `columns` cells "a|b".
QString treeText(const QWidget &window, const QString &treeName, int columns);
// Picks an entry of a drop-down list with the arrow keys.
void choose(const QWidget &window, const QString &comboName, const QString &text);
void typeText(QWidget &widget, const QString &text);
void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Writes a cell as typing into it and leaving it does.
void setCell(QAbstractItemView &grid, int row, int column, const QString &text);
// The cells of a grid's rows, "a|b;c|d", columns as the view shows them.
QString gridText(const QAbstractItemView &grid, const QList<int> &columns);
// The check boxes of a grid column, one "1" or "0" per row: "1,0,1".
QString checkText(const QAbstractItemView &grid, int column);
void clickCell(QAbstractItemView &grid, int row, int column);
// Clicks the title of a grid column.
void clickTitle(QAbstractItemView &grid, int column);

} // namespace userinput
