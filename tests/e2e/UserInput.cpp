#include "UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace userinput {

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
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        throw std::runtime_error(("window " + window.objectName() + " did not become active").toStdString());
}

void click(const QWidget &window, const QString &buttonName)
{
    auto &button = child<QAbstractButton>(window, buttonName);
    if (!button.isEnabled() || !button.isVisible())
        throw std::runtime_error(("button " + buttonName + " is not available").toStdString());
    QTest::mouseClick(&button, Qt::LeftButton);
}

void trigger(const QWidget &window, const QString &actionName)
{
    auto &action = child<QAction>(window, actionName);
    if (!action.isEnabled())
        throw std::runtime_error(("action " + actionName + " is disabled").toStdString());
    action.trigger();
}

void typeText(QWidget &widget, const QString &text)
{
    // QTest::keyClicks takes Latin-1 only; other characters go as key events with text.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(&widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void clickChoice(const QWidget &window, const QString &groupName, const QString &text)
{
    for (QRadioButton *choice : child(window, groupName).findChildren<QRadioButton *>())
        if (choice->text() == text) {
            choice->click();
            return;
        }
    throw std::runtime_error(("the radio group " + groupName + " has no choice " + text).toStdString());
}

void clickNode(const QWidget &window, const QString &treeName, const QString &text)
{
    auto &tree = child<QTreeWidget>(window, treeName);
    const QList<QTreeWidgetItem *> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.size() != 1)
        throw std::runtime_error(("the tree " + treeName + " has " + QString::number(found.size()) + " nodes " + text).toStdString());
    tree.scrollToItem(found.first());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(found.first()).center());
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
    for (int guard = 0; combo.currentIndex() != target && guard < 2 * combo.count(); ++guard)
        QTest::keyClick(&combo, combo.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

void typeInto(const QWidget &window, const QString &editName, const QString &text)
{
    auto &edit = child(window, editName);
    QTest::mouseClick(&edit, Qt::LeftButton);
    if (!edit.hasFocus())
        throw std::runtime_error(("edit box " + editName + " does not take the focus").toStdString());
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    typeText(edit, text);
    QTest::keyClick(&edit, Qt::Key_Tab);
}

void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&widget, Qt::Key(key), modifiers);
}

void setCell(QAbstractItemView &grid, int row, int column, const QString &text)
{
    QAbstractItemModel *model = grid.model();
    if (!model->setData(model->index(row, column), text, Qt::EditRole))
        throw std::runtime_error(("the grid " + grid.objectName() + " refused a value in column "
                                  + QString::number(column)).toStdString());
}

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

void clickCell(QAbstractItemView &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    if (!index.isValid())
        throw std::runtime_error(("grid " + grid.objectName() + " has no cell " + QString::number(row) + ","
                                  + QString::number(column)).toStdString());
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
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace userinput
