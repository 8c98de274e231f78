#include "DbGrid.h"

#include "CheckBoxDelegate.h"
#include "GridFooter.h"
#include "HandlerGuard.h"
#include "Query.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace korva::ui {

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new QueryTableModel(this))
    , m_checkDelegate(new CheckBoxDelegate(this))
    , m_footer(new GridFooter(*this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_footer->hide();

    // The header turns its sort indicator round on a click before it reports the click;
    // the indicator shows the order the grid's owner chose, so that turn is undone.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this] {
        m_indicatorSection = horizontalHeader()->sortIndicatorSection();
        m_indicatorOrder = horizontalHeader()->sortIndicatorOrder();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        horizontalHeader()->setSortIndicator(m_indicatorSection, m_indicatorOrder);
        emit titleClicked(column);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::keepFocusOffEditors);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::applyColumnLayout);
    connect(m_model, &QueryTableModel::currentRowChanged, this, &DbGrid::followQuery);
    connect(m_model, &QueryTableModel::footerChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QueryTableModel::checkToggled, this, &DbGrid::checkToggled);
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(db::DataSource *source)
{
    m_model->setDataSource(source);
}

void DbGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
}

void DbGrid::setColumn(int index, const GridColumn &column)
{
    m_model->setColumn(index, column);
}

void DbGrid::applyColumnLayout()
{
    const QList<GridColumn> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, columns[i].hidden);
        if (columns[i].width >= 0)
            setColumnWidth(i, columns[i].width);
        setItemDelegateForColumn(i, columns[i].checkBox ? m_checkDelegate : nullptr);
    }
    m_footer->setVisible(m_model->hasFooter());
    updateGeometries();
}

QList<int> DbGrid::visibleColumns() const
{
    QList<int> result;
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!isColumnHidden(i))
            result << i;
    return result;
}

int DbGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return current.column();
    const QList<int> visible = visibleColumns();
    if (visible.contains(m_selectedColumn))
        return m_selectedColumn;
    return visible.isEmpty() ? -1 : visible.first();
}

void DbGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_selectedColumn = column;
    const int row = m_model->currentRow();
    if (row >= 0 && row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, column));
}

void DbGrid::selectNextColumn()
{
    const QList<int> visible = visibleColumns();
    if (visible.isEmpty())
        return;
    const qsizetype at = visible.indexOf(selectedIndex());
    setSelectedIndex(at >= 0 && at + 1 < visible.size() ? visible[at + 1] : visible.first());
}

// The query moved: the grid shows its current record, in the selected column.
void DbGrid::followQuery(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int column = selectedIndex();
    if (column < 0)
        return;
    const QModelIndex target = m_model->index(row, column);
    if (currentIndex() == target)
        return;
    m_following = true;
    setCurrentIndex(target);
    m_following = false;
}

// The user moved: the query follows; when it refuses (a post that fails), the grid
// goes back to the query's row. A cell whose typed text was refused keeps the cursor.
void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_refused && !m_following && previous.isValid()) {
        m_following = true;
        setCurrentIndex(previous);
        m_following = false;
        return;
    }
    const bool columnLeftByUser = !m_following && previous.isValid() && current.isValid()
                                  && previous.column() != current.column();
    if (current.isValid())
        m_selectedColumn = current.column();
    if (columnLeftByUser)
        emit columnLeft(previous.column());
    m_footer->update();
    if (m_following || !current.isValid() || current.row() == m_model->currentRow())
        return;
    db::Query *q = m_model->query();
    if (!q)
        return;
    const int row = current.row();
    guarded([q, row] { q->moveTo(row + 1); });
    if (m_model->currentRow() != row)
        followQuery(m_model->currentRow());
}

// The grid's own handlers run inside the guard, so that an error of the query behind
// a key, a click or a cell never crosses Qt's event loop.
bool DbGrid::event(QEvent *event)
{
    return guardedEvent(event, [&] { return QTableView::event(event); });
}

bool DbGrid::viewportEvent(QEvent *event)
{
    return guardedEvent(event, [&] { return QTableView::viewportEvent(event); });
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    guarded([&] { QTableView::keyPressEvent(event); });
    // Enter belongs to the grid: it must not reach the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void DbGrid::commitData(QWidget *editor)
{
    // A commit is running (the editor lost the focus to its message box) or the rows
    // are being dropped: nothing more is written.
    if (m_committing || m_droppingEditors)
        return;
    m_committing = editor;
    m_refused = nullptr;
    guarded([&] { QTableView::commitData(editor); });
    // An editor whose row went away was hidden with it: nothing is left to correct.
    if (m_committing && m_committing->isVisible() && m_model->lastEditRefused())
        m_refused = editor;
    m_committing = nullptr;
}

void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closing waits for the commit, which decides.
    if (editor == m_committing)
        return;
    if (editor == m_refused && hint != QAbstractItemDelegate::RevertModelCache) {
        keepEditing(editor);
        return;
    }
    if (editor == m_refused)
        m_refused = nullptr;
    guarded([&] { QTableView::closeEditor(editor, hint); });
}

void DbGrid::keepEditing(QWidget *editor)
{
    editor->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
}

// The editors go with the rows; the focus stays in the grid instead of passing to the
// window's next control, which would take the keys typed next.
void DbGrid::keepFocusOffEditors()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !viewport()->isAncestorOf(focused))
        return;
    const QScopedValueRollback<bool> dropping(m_droppingEditors, true);
    setFocus(Qt::OtherFocusReason);
}

void DbGrid::updateGeometries()
{
    if (m_placingFooter)
        return;
    m_placingFooter = true;
    QTableView::updateGeometries();
    placeFooter();
    m_placingFooter = false;
}

// The footer sits in a bottom margin of the viewport, under the cells and above the
// horizontal scroll bar.
void DbGrid::placeFooter()
{
    const QMargins margins = viewportMargins();
    const int height = m_footer->isVisibleTo(this) ? m_footer->sizeHint().height() : 0;
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (height == 0)
        return;
    const QRect cells = viewport()->geometry();
    m_footer->setGeometry(cells.left(), cells.bottom() + 1, cells.width(), height);
    m_footer->update();
}

void DbGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_footer->update();
}

} // namespace korva::ui
