/*
 * Presents a query's records as a flat Qt table and writes cell edits and check marks back to it.
 * Signals of the data source drive it: a layout change either announces one inserted row or
 * rebuilds everything through reload(), while value changes only repaint. Reading goes from column
 * to field index, and from model row through queryRow() to the query's record. m_rowCount is the
 * count the views have been told, not the query's live count, and changes only between a begin and
 * an end call. Edits enter through setData(), whose guard keeps exceptions from reaching the view.
 */
#include "QueryTableModel.h"

#include "DataSource.h"
#include "Field.h"
#include "FieldText.h"
#include "HandlerGuard.h"
#include "NumberFormat.h"
#include "Query.h"

#include <QLocale>
#include <stdexcept>

namespace korva::ui {

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

QueryTableModel::~QueryTableModel() = default;

void QueryTableModel::setDataSource(db::DataSource *source)
{
    if (!m_link.setSource(source))
        return;
    if (source) {
        m_link.add(connect(source, &db::DataSource::layoutChanged, this, &QueryTableModel::sourceLayoutChanged));
        m_link.add(connect(source, &db::DataSource::recordChanged, this, &QueryTableModel::sourceRecordChanged));
        m_link.add(connect(source, &db::DataSource::dataChanged, this, &QueryTableModel::sourceDataChanged));
        m_link.add(connect(source, &db::DataSource::valuesChanged, this, &QueryTableModel::sourceValuesChanged));
    }
    reload();
}

void QueryTableModel::setColumns(const QList<GridColumn> &columns)
{
    m_configured = columns;
    reload();
}

// The index refers to the configured columns. When none are configured and the columns shown were
// made from the query's fields, every index is out of range.
void QueryTableModel::setColumn(int index, const GridColumn &column)
{
    if (index < 0 || index >= m_configured.size())
        throw std::out_of_range("no grid column " + std::to_string(index));
    m_configured[index] = column;
    reload();
}

// Ignores case and returns the first match, or -1 when no column shows the field.
int QueryTableModel::columnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryTableModel::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // The cell values are the same, but flags() now answers differently, so the views are told to
    // look again. The test above avoids building indexes from -1 in an empty table.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void QueryTableModel::setRowTextColor(RowColor color)
{
    m_rowColor = std::move(color);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void QueryTableModel::setRowBackgroundColor(RowColor color)
{
    m_rowBackground = std::move(color);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// Looks the field up in the query rather than in the columns, so a row colour callback can read
// fields the grid does not show. A closed query or an unknown name gives an invalid QVariant.
QVariant QueryTableModel::value(int row, const QString &fieldName) const
{
    const db::Query *q = query();
    const db::Field *f = q && q->isActive() ? q->findField(fieldName) : nullptr;
    return f ? cell(row, f->index()) : QVariant();
}

int QueryTableModel::currentRow() const
{
    const db::Query *q = query();
    // Record numbers start at 1 and model rows at 0, so record 1 is row 0; a record number of 0
    // gives -1, meaning no row.
    return q && q->isActive() ? q->recNo() - 1 : -1;
}

// --- following the query -------------------------------------------------------

void QueryTableModel::sourceLayoutChanged()
{
    const db::Query *q = query();
    // A row added in memory (insert / append): the only layout change that happens
    // while the query is in insert state.
    if (q && q->state() == db::Query::State::Insert && q->fieldCount() == m_fieldCount
        && q->recordCount() == m_rowCount + 1) {
        // With 5 known rows, 6 records and record number 3, row 2 is announced as new. Announcing
        // one row instead of resetting lets the views keep their selection and scroll position.
        rowInserted(q->recNo() - 1);
        return;
    }
    reload();
}

void QueryTableModel::rowInserted(int at)
{
    beginInsertRows({}, at, at);
    // Must stay between the begin and end calls. Until it runs, queryRow() steps over the new
    // record; afterwards the counts agree and rows map one to one.
    ++m_rowCount;
    endInsertRows();
    forgetFooter();
    emit currentRowChanged(at);
}

void QueryTableModel::sourceRecordChanged()
{
    emit currentRowChanged(currentRow());
}

// A value of the current row changed; the row's colours may follow any of its
// fields, so the whole row is repainted.
void QueryTableModel::sourceDataChanged()
{
    const int row = currentRow();
    // The current record may be an insert at the end that the views have not heard of yet; its row
    // would lie past the last one they know.
    if (row < 0 || row >= m_rowCount)
        return;
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    forgetFooter();
}

// Values of any rows changed with the controls disabled: every cell is repainted.
void QueryTableModel::sourceValuesChanged()
{
    if (m_rowCount > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
    forgetFooter();
}

// Columns, field indexes and row count are all replaced inside the reset, so no view sees new
// columns with old rows. The footer and current row signals follow the end of the reset, when
// listeners can read the new state.
void QueryTableModel::reload()
{
    beginResetModel();
    rebuildColumns();
    const db::Query *q = query();
    m_rowCount = q && q->isActive() ? q->recordCount() : 0;
    endResetModel();
    forgetFooter();
    emit currentRowChanged(currentRow());
}

// Fills m_columns and m_fieldIndex in parallel, one index per column. Configured columns win;
// without any, an open query gives one column per field, captioned with the field name. A column
// whose field is missing, or a closed query, keeps -1 and shows empty cells.
void QueryTableModel::rebuildColumns()
{
    const db::Query *q = query();
    const bool open = q && q->isActive();
    m_columns = m_configured;
    if (m_columns.isEmpty() && open)
        for (int i = 0; i < q->fieldCount(); ++i) {
            GridColumn column;
            column.fieldName = q->field(i).fieldName();
            column.caption = column.fieldName;
            m_columns << column;
        }
    m_fieldIndex.assign(size_t(m_columns.size()), -1);
    for (int i = 0; open && i < m_columns.size(); ++i)
        if (const db::Field *f = q->findField(m_columns[i].fieldName))
            m_fieldIndex[size_t(i)] = f->index();
    // Kept so that sourceLayoutChanged() can tell an added row from a query that reopened with
    // other fields.
    m_fieldCount = open ? q->fieldCount() : 0;
}

void QueryTableModel::forgetFooter()
{
    // -1 marks a count as not yet taken, since 0 is a real result; footerCount() fills it in when
    // next asked.
    m_footerCounts.assign(size_t(m_columns.size()), -1);
    emit footerChanged();
}

// --- cells ------------------------------------------------------------------------

// The query's row behind a row of the model, -1 for none. A row the query has
// inserted before the views heard of it is skipped, so the rows after it keep the
// places the views know until the insert is announced.
int QueryTableModel::queryRow(int row) const
{
    const db::Query *q = query();
    if (!q || !q->isActive() || row < 0 || row >= m_rowCount)
        return -1;
    // With 3 known rows and a new record at number 2, model row 0 reads record index 0, row 1
    // reads index 2 and row 2 reads index 3. Index 1 stays hidden until rowInserted() runs.
    const bool unseenInsert = q->state() == db::Query::State::Insert && q->recordCount() == m_rowCount + 1;
    return unseenInsert && row >= q->recNo() - 1 ? row + 1 : row;
}

// A value as the query holds it: the row being edited or inserted shows its edit
// buffer. Empty for a row the query no longer has or a closed query.
QVariant QueryTableModel::cell(int row, int fieldIndex) const
{
    const int at = queryRow(row);
    return at < 0 || fieldIndex < 0 ? QVariant() : query()->rowValue(at, fieldIndex);
}

int QueryTableModel::fieldIndexOf(int column) const
{
    return column >= 0 && column < int(m_fieldIndex.size()) ? m_fieldIndex[size_t(column)] : -1;
}

const db::Field *QueryTableModel::fieldOf(int column) const
{
    const int f = fieldIndexOf(column);
    const db::Query *q = query();
    // The stored index dates from the last rebuild, so it is checked against the fields the query
    // has now before it is used.
    return f >= 0 && q && q->isActive() && f < q->fieldCount() ? &q->field(f) : nullptr;
}

db::FieldKind QueryTableModel::kindOf(int column) const
{
    const db::Field *f = fieldOf(column);
    return f ? f->kind() : db::FieldKind::Unknown;
}

// Does not check the column; the caller must pass one that exists.
QString QueryTableModel::displayFormatOf(int column) const
{
    if (!m_columns[column].displayFormat.isEmpty())
        return m_columns[column].displayFormat;
    const db::Field *f = fieldOf(column);
    return f ? f->displayFormat() : QString();
}

QString QueryTableModel::cellText(int row, int column) const
{
    const int f = fieldIndexOf(column);
    if (f < 0)
        return QString();
    return displayText(cell(row, f), kindOf(column), displayFormatOf(column));
}

bool QueryTableModel::isChecked(int row, int column) const
{
    const int f = fieldIndexOf(column);
    if (f < 0)
        return false;
    const QVariant v = cell(row, f);
    // The comparison is on text, so the field's type does not matter. Null is unchecked even if
    // the configured checked value is an empty text.
    return !v.isNull() && db::Field::textOf(v) == m_columns[column].checkedValue;
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks for the children of cells too; a table has none, so any valid parent gets 0.
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const GridColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column gives no text, so that the raw mark value is not drawn beside the
        // box.
        return column.checkBox ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole: {
        const int f = fieldIndexOf(index.column());
        // Plain text without the display format, because an editor starts from this and its text
        // comes back through valueFromText().
        return f < 0 ? QVariant() : QVariant(db::Field::textOf(cell(index.row(), f)));
    }
    case Qt::CheckStateRole:
        if (column.checkBox)
            return isChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(column.checkBox ? Qt::Alignment(Qt::AlignCenter) : column.alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The callback runs each time a view asks for this role, so it should be cheap. An invalid
        // colour leaves the view's own one in place.
        if (m_rowColor) {
            const QColor color = m_rowColor(*this, index.row());
            if (color.isValid())
                return color;
        }
        return QVariant();
    case Qt::BackgroundRole:
        if (m_rowBackground) {
            const QColor color = m_rowBackground(*this, index.row());
            if (color.isValid())
                return color;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 && section < rowCount() ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn &column = m_columns[index.column()];
    // A column without a field has nowhere to write to, so it is treated as read-only.
    if (m_readOnly || column.readOnly || fieldIndexOf(index.column()) < 0)
        return result;
    return result | (column.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row();
    const int column = index.column();
    bool done = false;
    if (role == Qt::CheckStateRole && m_columns[column].checkBox) {
        // The view sends the wanted state, while toggleCheck() only flips. Asking for the state
        // the row already has changes nothing and still counts as success.
        const bool wanted = value.toInt() == Qt::Checked;
        guarded([&] {
            if (wanted != isChecked(row, column))
                toggleCheck(row, column);
            done = true;
        });
    } else if (role == Qt::EditRole && !m_columns[column].checkBox) {
        guarded([&] {
            setCellText(row, column, value.toString());
            done = true;
        });
        // done stays false when anything in the guard threw, so this also covers a refused post,
        // where the typed value is already in the row's edit buffer.
        m_lastEditRefused = !done;
    }
    return done;
}

db::Query &QueryTableModel::activeQuery() const
{
    db::Query *q = query();
    if (!q || !q->isActive())
        throw std::logic_error("the grid has no open data set");
    return *q;
}

void QueryTableModel::requireCell(int row, int column) const
{
    // The range test comes first because the read-only test indexes m_columns.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw std::out_of_range("no grid cell " + std::to_string(row) + "," + std::to_string(column));
    if (m_readOnly || m_columns[column].readOnly)
        throw std::logic_error("the grid column " + m_columns[column].fieldName.toStdString() + " is read-only");
}

// Flips one mark as a complete edit and post of its row. The checks come before the query moves,
// so a refusal leaves the current record alone.
void QueryTableModel::toggleCheck(int row, int column)
{
    requireCell(row, column);
    const GridColumn &c = m_columns[column];
    if (!c.checkBox)
        throw std::logic_error("the grid column " + c.fieldName.toStdString() + " is no check box");
    db::Query &q = activeQuery();
    if (!q.cachedUpdates() && q.updateObject())
        throw std::logic_error("marks live only in memory: the query of a check-box column needs cached updates");
    // A row that has no mark yet (a row added since the query opened) counts as unchecked.
    const bool wasChecked = isChecked(row, column);
    q.moveTo(row + 1);
    q.edit();
    try {
        db::Field &f = q.fieldByName(c.fieldName);
        f.setValue(wasChecked ? c.uncheckedValue : c.checkedValue);
        // Posting at once completes the mark, so the row does not stay in edit. On failure the
        // edit is cancelled and the error passed on, and checkToggled() is not emitted.
        q.post();
    } catch (...) {
        q.cancel();
        throw;
    }
    emit checkToggled(row, column);
}

// Converts first, then moves, edits, sets and perhaps posts. The conversion needs only the field's
// kind, which is the same in every row, so it can run before the move.
void QueryTableModel::setCellText(int row, int column, const QString &text)
{
    requireCell(row, column);
    db::Query &q = activeQuery();
    db::Field &f = q.fieldByName(m_columns[column].fieldName);
    // Text that is no value changes nothing, so the row stays as it was.
    const QVariant value = valueFromText(text, f.kind());
    q.moveTo(row + 1);
    // Read after the move and before edit(), which would itself put the query into edit. It tells
    // whether this call began the edit: if setting the value fails, only an edit begun here is
    // cancelled, and an earlier one keeps its other values.
    const bool wasEditing = q.state() == db::Query::State::Edit || q.state() == db::Query::State::Insert;
    q.edit();
    try {
        f.setValue(value);
    } catch (...) {
        if (!wasEditing)
            q.cancel();
        throw;
    }
    // A refused post keeps the row in its edit, with the typed value, for correction:
    // cancelling would drop a new row and what the user typed in its other cells.
    if (!m_postsRowWhen || m_postsRowWhen(q))
        q.post();
}

// Goes by the format alone; a column with a format but no matching field still has a footer and
// shows a count of 0.
bool QueryTableModel::hasFooter() const
{
    for (const GridColumn &c : m_columns)
        if (!c.footerFormat.isEmpty())
            return true;
    return false;
}

QString QueryTableModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].footerFormat.isEmpty())
        return QString();
    return db::formatNumber(footerCount(column), m_columns[column].footerFormat, QLocale());
}

// The footer is painted at every move of the current row: the count is kept until a
// value or the rows change.
int QueryTableModel::footerCount(int column) const
{
    // A listener to the model reset can ask for a footer before reload() reaches forgetFooter(),
    // when the list may still have the old number of columns.
    if (m_footerCounts.size() != size_t(m_columns.size()))
        m_footerCounts.assign(size_t(m_columns.size()), -1);
    int &count = m_footerCounts[size_t(column)];
    if (count >= 0)
        return count;
    count = 0;
    const int f = fieldIndexOf(column);
    // The first request reads every row once for this column: 4 rows with one null give 3. Without
    // a field the loop does not start and 0 is kept.
    for (int row = 0; f >= 0 && row < m_rowCount; ++row)
        if (!cell(row, f).isNull())
            ++count;
    return count;
}

} // namespace korva::ui
