/*
 * Turns test steps into the mouse, key and drag events a user would cause, sent to widgets found
 * by objectName, and reads trees and grids back as plain strings for comparison. An input helper
 * first finds its control, then checks that it can take the input or works out the point to hit,
 * and hands over to QTest or QApplication::sendEvent. What cannot be found or refuses the input
 * ends in std::runtime_error. Nothing is kept between calls. Events are delivered synchronously,
 * so a helper whose input opens a modal window returns only after that window has closed.
 */
#include "UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace userinput {

// A closed dialog can live on hidden under the same name, so invisible windows are passed over,
// and so is a visible window that is no QDialog. The first match is returned. The caller does not
// own it and may use the reference only while the dialog exists.
QDialog &topLevel(const QString &objectName)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == objectName && window->isVisible())
            if (auto *dialog = qobject_cast<QDialog *>(window))
                return *dialog;
    throw std::runtime_error(("no open window named " + objectName).toStdString());
}

void activate(QWidget &window)
{
    // A window system grants activation asynchronously, so asking is not enough: the wait below
    // processes events until the window is active or QTest's time limit has passed. Keyboard
    // focus, which typeInto() checks with hasFocus(), depends on it.
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        throw std::runtime_error(("window " + window.objectName() + " did not become active").toStdString());
}

void click(const QWidget &window, const QString &buttonName)
{
    auto &button = child<QAbstractButton>(window, buttonName);
    // A disabled button swallows a click without any error, and the story would then fail at some
    // later step far from the cause.
    if (!button.isEnabled() || !button.isVisible())
        throw std::runtime_error(("button " + buttonName + " is not available").toStdString());
    // If the button's handler runs a modal dialog, this call is stuck until the dialog ends.
    // Whoever is to answer that dialog must be registered before click() is called.
    QTest::mouseClick(&button, Qt::LeftButton);
}

void clickCaption(const QWidget &window, const QString &caption)
{
    // Taken by value, so remove() works on a copy. It is applied to both sides below: "&Sim" and
    // "Sim" both become "Sim" and match.
    const auto plain = [](QString text) { return text.remove(u'&'); };
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->isVisible() && plain(button->text()) == plain(caption)) {
            QTest::mouseClick(button, Qt::LeftButton);
            // Leaving at once matters: the click may have closed the window and deleted its
            // buttons, which the loop's list would still point to.
            return;
        }
    throw std::runtime_error(("no button captioned " + caption).toStdString());
}

void trigger(const QWidget &window, const QString &actionName)
{
    auto &action = child<QAction>(window, actionName);
    // QAction::trigger() on a disabled action silently does nothing, so that case is reported
    // here. The action is fired directly, without opening the menu it sits in.
    if (!action.isEnabled())
        throw std::runtime_error(("action " + actionName + " is disabled").toStdString());
    action.trigger();
}

void typeText(QWidget &widget, const QString &text)
{
    // QTest::keyClicks takes Latin-1 only; other characters go as key events with text.
    for (const QChar ch : text) {
        // For "Pé", P goes as an ordinary key click, while é (U+00E9, 233) takes the other branch
        // and arrives as an unknown key that carries its text.
        if (ch.unicode() < 128)
            QTest::keyClick(&widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

namespace {

// A check box or radio button takes clicks on its indicator and caption only; a layout
// may stretch it far wider than that, so its centre can lie outside.
QPoint clickPoint(QAbstractButton &button, QStyle::SubElement clickRect)
{
    // QAbstractButton offers no public way to fill its style option, so it is put together here.
    // Text, icon and icon size are needed because the style derives the width of the clickable
    // rectangle from them.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return button.style()->subElementRect(clickRect, &option, &button).center();
}

} // namespace

// A click toggles: a box that is already checked ends up unchecked, so the caller has to know the
// state it starts from.
void tick(const QWidget &window, const QString &checkBoxName)
{
    auto &box = child<QCheckBox>(window, checkBoxName);
    if (!box.isEnabled() || !box.isVisible())
        throw std::runtime_error(("check box " + checkBoxName + " is not available").toStdString());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, clickPoint(box, QStyle::SE_CheckBoxClickRect));
}

// Finds the radio button among the descendants of the group widget. Unlike clickCaption(), only
// the button's caption is stripped of "&", so `text` must be passed without it.
void clickChoice(const QWidget &window, const QString &groupName, const QString &text)
{
    for (QRadioButton *choice : child(window, groupName).findChildren<QRadioButton *>())
        if (QString(choice->text()).remove(u'&') == text) { // the caption as read, without its accelerator mark
            QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, clickPoint(*choice, QStyle::SE_RadioButtonClickRect));
            // Checking the state afterwards covers a disabled choice as well as a click that
            // missed. A choice that was already checked stays checked and passes.
            if (!choice->isChecked())
                throw std::runtime_error(("the choice " + text + " of " + groupName + " did not take the click").toStdString());
            return;
        }
    throw std::runtime_error(("the radio group " + groupName + " has no choice " + text).toStdString());
}

// Walks down one level per entry of `path`, comparing the first column, and takes the first of
// several equal siblings. An empty path returns the tree's invisible root item.
QTreeWidgetItem &nodeAt(const QWidget &window, const QString &treeName, const QStringList &path)
{
    auto &tree = child<QTreeWidget>(window, treeName);
    QTreeWidgetItem *node = tree.invisibleRootItem();
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (node->child(i)->text(0) == text)
                next = node->child(i);
        if (!next)
            throw std::runtime_error(("the tree " + treeName + " has no node " + path.join(u'/')).toStdString());
        node = next;
    }
    return *node;
}

namespace {

// Scrolling comes first because it moves the item, and also opens collapsed parents. The rectangle
// read afterwards is in viewport coordinates, which is why the callers send their events to
// tree.viewport().
QPoint centreOf(QTreeWidget &tree, QTreeWidgetItem &node)
{
    tree.scrollToItem(&node);
    return tree.visualItemRect(&node).center();
}

} // namespace

// The path tells apart nodes with the same text, such as a Parafuso directly under Estrutura and
// another deeper inside a component.
void clickNode(const QWidget &window, const QString &treeName, const QStringList &path)
{
    QTreeWidgetItem &node = nodeAt(window, treeName, path);
    auto &tree = child<QTreeWidget>(window, treeName);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(tree, node));
}

void clickNode(const QWidget &window, const QString &treeName, const QString &text)
{
    auto &tree = child<QTreeWidget>(window, treeName);
    const QList<QTreeWidgetItem *> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    // The text must be unique in the whole tree, at any depth. With none or several the click
    // would be a guess, so the number found is reported instead.
    if (found.size() != 1)
        throw std::runtime_error(("the tree " + treeName + " has " + QString::number(found.size()) + " nodes " + text).toStdString());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(tree, *found.first()));
}

// Plays the event sequence of a real drag: enter, move, drop. The data names the tree but no node,
// so the caller selects the node to move beforehand.
void dropOnNode(const QWidget &window, const QString &treeName, const QStringList &destination)
{
    auto &tree = child<QTreeWidget>(window, treeName);
    const QPoint at = centreOf(tree, nodeAt(window, treeName, destination));
    // What the tree's own drag carries: its format and which tree it came from.
    QMimeData data;
    // The payload is the tree widget's address written as a decimal number.
    data.setData(QStringLiteral("application/x-korva-columntree"), QByteArray::number(quintptr(&tree)));
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    // In a real drag Qt delivers no drop where the last move was refused, so a refusal ends here.
    if (!move.isAccepted())
        throw std::runtime_error(("the tree " + treeName + " refuses the drag over " + destination.join(u'/')).toStdString());
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &drop);
}

namespace {

// Appends the children of `node` depth first, each parent before its own children, two spaces per
// level. At depth 1 with three columns a line reads "  Madeira|2|MT". Collapsed nodes are
// included, since the items are read and not the view.
void addTreeLines(const QTreeWidgetItem &node, int depth, int columns, QStringList &lines)
{
    for (int i = 0; i < node.childCount(); ++i) {
        const QTreeWidgetItem &member = *node.child(i);
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << member.text(column);
        lines << QString(2 * depth, u' ') + cells.join(u'|');
        addTreeLines(member, depth + 1, columns, lines);
    }
}

} // namespace

QString treeText(const QWidget &window, const QString &treeName, int columns)
{
    QStringList lines;
    addTreeLines(*child<QTreeWidget>(window, treeName).invisibleRootItem(), 0, columns, lines);
    return lines.join(u'\n');
}


void choose(const QWidget &window, const QString &comboName, const QString &text)
{
    auto &combo = child<QComboBox>(window, comboName);
    const int target = combo.findText(text);
    if (target < 0)
        throw std::runtime_error(("the list " + comboName + " has no entry " + text + " (it has: "
                                  + [&] { QStringList all; for (int i = 0; i < combo.count(); ++i) all << combo.itemText(i); return all.join(u','); }()
                                  + ")").toStdString());
    combo.setFocus();
    // An index of -1 (nothing chosen yet) is below any target and so starts with Key_Down. The
    // guard bounds the presses, at most 10 for a list of 5, so a list that ignores the keys cannot
    // hang the test.
    for (int guard = 0; combo.currentIndex() != target && guard < 2 * combo.count(); ++guard)
        QTest::keyClick(&combo, combo.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

void typeInto(const QWidget &window, const QString &editName, const QString &text)
{
    auto &edit = child(window, editName);
    QTest::mouseClick(&edit, Qt::LeftButton);
    if (!edit.hasFocus())
        throw std::runtime_error(("edit box " + editName + " does not take the focus").toStdString());
    // With everything selected, the first typed character replaces the old text. An empty `text`
    // types nothing and leaves the old content in place.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    typeText(edit, text);
    // Leaving the box is what makes an edit act on its new value, for instance by formatting it or
    // looking up a name.
    QTest::keyClick(&edit, Qt::Key_Tab);
}

void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&widget, Qt::Key(key), modifiers);
}

// The value goes to the model through the edit role; no cell editor is opened and the view's
// current cell stays where it is.
void setCell(QAbstractItemView &grid, int row, int column, const QString &text)
{
    QAbstractItemModel *model = grid.model();
    if (!model->setData(model->index(row, column), text, Qt::EditRole))
        throw std::runtime_error(("the grid " + grid.objectName() + " refused a value in column "
                                  + QString::number(column)).toStdString());
}

// Reads the display text, in the order the caller lists the columns: {2, 0, 1} puts column 2
// first. A grid without rows gives an empty string. Separators inside a cell are not escaped.
QString gridText(const QAbstractItemView &grid, const QList<int> &columns)
{
    const QAbstractItemModel *model = grid.model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << model->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

QString checkText(const QAbstractItemView &grid, int column)
{
    const QAbstractItemModel *model = grid.model();
    QStringList marks;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant state = model->index(row, column).data(Qt::CheckStateRole);
        if (!state.isValid())
            throw std::runtime_error(("grid " + grid.objectName() + " has no check box in column "
                                      + QString::number(column)).toStdString());
        // A partially checked box counts as "0".
        marks << (state.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return marks.join(u',');
}

void clickCell(QAbstractItemView &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    if (!index.isValid())
        throw std::runtime_error(("grid " + grid.objectName() + " has no cell " + QString::number(row) + ","
                                  + QString::number(column)).toStdString());
    // visualRect() is relative to the viewport, so the cell must be scrolled into view before its
    // centre is a point that can be clicked.
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(index).center());
}

void clickTitle(QAbstractItemView &grid, int column)
{
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(&grid))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(&grid))
        header = tree->header();
    if (!header)
        throw std::runtime_error(("grid " + grid.objectName() + " has no titles").toStdString());
    // sectionViewportPosition() already allows for horizontal scrolling. A section starting at 100
    // and 80 wide is hit at 140, well away from the borders where a header starts resizing.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace userinput
