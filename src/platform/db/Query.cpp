/*
 * Runs a statement through a Database, holds the result rows in memory and lets a caller scroll,
 * edit, insert and delete them. open() reads a cursor into m_rows, whose read cells live in
 * m_store, and m_current is the row that fields and edits act on. edit() or insertAt() starts a
 * change; post() or deleteRow() then either writes it at once through m_updateObject or lists the
 * row in m_pending. Listed rows go out with applyUpdates(), after which commitUpdates() forgets
 * the changes, or cancelUpdates() undoes them. Handlers run through fire(), and observers are told
 * through the notify methods, which can be held back.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "QueryObserver.h"
#include "RowStore.h"
#include "SqlToken.h"
#include "UpdatePlan.h"
#include "UpdateSql.h"
#include "WriteBatch.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace korva::db {

// A row that lives in a RowStore must be destroyed while that store still exists, so owners drop
// their rows first and the store after them. Rows made with plain new, as in insertAt(), take the
// other branch.
void QueryRow::Deleter::operator()(QueryRow *row) const
{
    if (row->inStore)
        row->~QueryRow(); // the store frees the memory
    else
        delete row;
}

namespace {

// The first value that is not NULL decides: NULL, NULL, 5 gives Number, whatever the later rows
// hold. A column with nothing but NULLs, or no rows at all, counts as Text.
FieldKind inferKind(const std::vector<QueryRowPtr> &rows, int column)
{
    for (const auto &row : rows) {
        const RowValues &values = row->values;
        switch (values.kind(column)) {
        case RowValues::Kind::Null:
            continue;
        case RowValues::Kind::Integer:
        case RowValues::Kind::Real:
            return FieldKind::Number;
        case RowValues::Kind::SharedText:
        case RowValues::Kind::Utf8Text:
            return FieldKind::Text;
        case RowValues::Kind::DateTime:
            return FieldKind::DateTime;
        case RowValues::Kind::Bytes:
            return FieldKind::Blob;
        // A boxed value says nothing about its type here, so it leaves the switch and is judged by
        // its QVariant type below.
        case RowValues::Kind::Boxed:
            break;
        }
        const QVariant v = values.value(column);
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            return FieldKind::Number;
        case QMetaType::QDateTime:
            return FieldKind::DateTime;
        case QMetaType::QByteArray:
            return FieldKind::Blob;
        default:
            return FieldKind::Text;
        }
    }
    return FieldKind::Text;
}

// Brings a value to the form its field's kind stores. Empty text, empty bytes and an invalid date
// all become NULL, in line with the rule that empty text is NULL.
QVariant convertForKind(FieldKind kind, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (kind) {
    case FieldKind::Number: {
        // Text is trimmed before it is parsed: " 12.5 " gives 12.5, blanks alone give NULL, and
        // "abc" throws instead of being stored as 0.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok)
                throw DatabaseError(QStringLiteral("'%1' is not a valid number").arg(text));
            return d;
        }
        return value.toDouble();
    }
    case FieldKind::Integer:
        return value.toLongLong();
    case FieldKind::Text: {
        // A double goes through Field::textOf, the same text form locate() compares with, not
        // through QVariant's own conversion.
        const QString text = value.typeId() == QMetaType::Double ? Field::textOf(value) : value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldKind::DateTime: {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Blob: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    case FieldKind::Unknown:
        break;
    }
    return value;
}

} // namespace

Query::Query(Database *database)
{
    setDatabase(database);
}

Query::~Query()
{
    // The database must not keep a pointer to a query that is gone. The observers are walked in a
    // copy, because one may call removeObserver() from queryDestroyed().
    if (m_database)
        m_database->unregisterQuery(this);
    const auto observers = m_observers;
    for (QueryObserver *o : observers)
        o->queryDestroyed();
}

// Moves the registration from the old database to the new one. Null is accepted and leaves the
// query without a database; open() and execSql() then throw.
void Query::setDatabase(Database *database)
{
    if (m_database == database)
        return;
    if (m_database)
        m_database->unregisterQuery(this);
    m_database = database;
    if (m_database)
        m_database->registerQuery(this);
}

QString Query::sqlText() const
{
    // The lines are shared with m_joinedFrom, so any edit of them detaches: the
    // usual case costs a pointer comparison.
    if (m_sql.constData() != m_joinedFrom.constData() || m_sql.size() != m_joinedFrom.size()) {
        // Different storage can still hold equal lines, and then the joined text is kept as it is.
        if (m_sql != m_joinedFrom || m_sql.isEmpty())
            m_joined = m_sql.join(u'\n');
        // Sharing the lines again makes the next call take the cheap path, even when the text did
        // not change.
        m_joinedFrom = m_sql;
    }
    return m_joined;
}

// Rebuilds m_params when the SQL text has changed since the last call. A name still in the text
// keeps its value and kind, a new one starts as NULL, and one no longer used is dropped. As the
// whole set is replaced, a Param reference should not be held across a change of the SQL.
void Query::syncParams()
{
    const QString text = sqlText();
    if (text == m_paramsFor)
        return;
    Params fresh;
    QSet<QString> seen;
    for (const QString &name : bindVariableNames(text)) {
        const QString key = Params::normalized(name);
        // A variable that occurs several times in the text becomes one parameter; names are
        // compared in their normalized form.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (const Param *old = m_params.find(name))
            fresh.set(name, old->value, old->kind);
        else
            fresh.set(name, QVariant());
    }
    m_params = fresh;
    m_paramsFor = text;
}

Param &Query::paramByName(const QString &name)
{
    syncParams();
    Param *p = m_params.find(name);
    if (!p)
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

Params &Query::params()
{
    syncParams();
    return m_params;
}

// Copies values by name into the parameters this SQL has. Names the SQL lacks are ignored, and
// parameters that are absent from the given set keep what they had.
void Query::setParams(const Params &values)
{
    syncParams();
    for (int i = 0; i < values.count(); ++i)
        if (Param *p = m_params.find(values.at(i).name)) {
            p->value = values.at(i).value;
            p->kind = values.at(i).kind;
        }
}

void Query::open()
{
    if (isActive())
        return;
    if (!m_database)
        throw DatabaseError(QStringLiteral("query %1 has no database").arg(m_name));
    // Fired before the text and parameters are taken, so a handler can still change both for this
    // run.
    fire(beforeOpen);
    syncParams();
    auto cursor = m_database->openQuery(sqlText(), m_params);
    // If the statement or the reading throws, m_state has not been touched yet and the query stays
    // inactive.
    readRows(*cursor);
    m_deleted.clear();
    m_pending.clear();
    m_current = m_rows.empty() ? -1 : 0;
    // At the start m_bof is set although the first row is current; with no rows m_eof is set as
    // well, so a loop that runs until the end does not start.
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = State::Browse;
    notifyLayout();
    notifyState();
    fire(afterOpen);
    fire(afterScroll);
}

// Reads the whole cursor into a new store and row list, and replaces the members only after the
// last row has arrived. The local store is declared ahead of the rows, so on an exception the rows
// are destroyed first.
void Query::readRows(Cursor &cursor)
{
    const int columns = cursor.columnCount();
    auto store = std::make_unique<RowStore>(columns, m_database->rowMemory());
    std::vector<QueryRowPtr> rows;
    while (cursor.next()) {
        QueryRowPtr row(store->newRow());
        RowValues &values = row->values;
        for (int i = 0; i < columns; ++i) {
            const CellValue cell = cursor.cell(i);
            switch (cell.kind) {
            case CellValue::Kind::Null:
                break;
            case CellValue::Kind::Integer:
                values.initialize(i, RowValues::Kind::Integer, cell.integer);
                break;
            case CellValue::Kind::Real:
                values.initialize(i, RowValues::Kind::Real, cell.real);
                break;
            case CellValue::Kind::Text:
                store->put(values, i, cell.data, cell.size);
                break;
            case CellValue::Kind::Bytes:
                store->putBytes(values, i, cell.data, cell.size);
                break;
            case CellValue::Kind::Other:
                // Kinds without a plain form are fetched a second time as a QVariant.
                values.set(i, cursor.value(i));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    m_fields.clear();
    m_fieldNames.clear();
    for (int i = 0; i < columns; ++i) {
        FieldKind kind = cursor.column(i).kind;
        // Inference needs the values, which is why the fields are built after all rows have been
        // read.
        if (kind == FieldKind::Unknown)
            kind = inferKind(rows, i);
        m_fields.push_back(std::make_unique<Field>(*this, i, cursor.column(i).name, kind));
        m_fieldNames.add(cursor.column(i).name);
    }
    // The order matters: assigning m_rows destroys the old rows, whose memory belongs to the store
    // that the next assignment frees.
    m_rows = std::move(rows);
    m_store = std::move(store);
}

// Drops everything read, together with an edit under way and changes not yet applied; nothing is
// written. The Field objects go too, so pointers from findField() end here, also when refresh()
// opens the query again.
void Query::close()
{
    if (!isActive())
        return;
    fire(beforeClose);
    // The rows, in m_rows and m_deleted alike, have to go before m_store. m_pending only points to
    // rows and owns none.
    m_rows.clear();
    m_deleted.clear();
    m_pending.clear();
    m_editBackup = RowValues();
    m_store.reset();
    m_fields.clear();
    m_fieldNames.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    notifyLayout();
    notifyState();
    fire(afterClose);
}

void Query::refresh()
{
    close();
    open();
}

// Runs the statement without touching rows or state, so it works on an inactive query as well. The
// count is also kept in m_rowsAffected.
qint64 Query::execSql()
{
    if (!m_database)
        throw DatabaseError(QStringLiteral("query %1 has no database").arg(m_name));
    syncParams();
    m_rowsAffected = m_database->execSql(sqlText(), m_params);
    return m_rowsAffected;
}

Field *Query::findField(const QString &name)
{
    const int index = m_fieldNames.find(name);
    return index < 0 ? nullptr : m_fields[size_t(index)].get();
}

const Field *Query::findField(const QString &name) const
{
    return const_cast<Query *>(this)->findField(name);
}

// For callers that need the column to exist: an unknown name throws, where findField() returns
// null.
Field &Query::fieldByName(const QString &name)
{
    Field *f = findField(name);
    if (!f)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name.isEmpty() ? QStringLiteral("Query") : m_name, name));
    return *f;
}

const Field &Query::fieldByName(const QString &name) const
{
    return const_cast<Query *>(this)->fieldByName(name);
}

void Query::requireActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

// m_current is -1 when there is no row to work on.
void Query::requireRow() const
{
    requireActive();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
}

// Posts an open edit or insert before the cursor moves. Scrolling can therefore write to the
// database, and if that throws, the caller has not moved yet.
void Query::checkBrowse()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

// Tells of a move only when the index has changed, so next() on the last row sets m_eof without an
// afterScroll.
void Query::scrolled(int previous)
{
    if (m_current == previous)
        return;
    notifyRecord();
    fire(afterScroll);
}

void Query::first()
{
    checkBrowse();
    const int previous = m_current;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    scrolled(previous);
}

void Query::last()
{
    checkBrowse();
    const int previous = m_current;
    m_current = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    scrolled(previous);
}

// The end is reached by trying to pass the last row, not by arriving on it. With 3 rows and
// m_current at 2, next() leaves it at 2 and sets m_eof, so a loop until the end handles the last
// row too.
void Query::next()
{
    checkBrowse();
    const int previous = m_current;
    if (m_current + 1 < int(m_rows.size())) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
    scrolled(previous);
}

// Mirrors next(): m_bof is set by trying to go above the first row, while m_current stays at 0.
void Query::prior()
{
    checkBrowse();
    const int previous = m_current;
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
    scrolled(previous);
}

// recNo counts from 1 and is clamped to the rows present: with 5 rows, 9 leads to index 4 and 0 to
// index 0.
void Query::moveTo(int recNo)
{
    // Staying on the row being edited keeps the edit (nothing to post yet).
    if (recNo - 1 == m_current && (m_state == State::Edit || m_state == State::Insert))
        return;
    checkBrowse();
    if (m_rows.empty())
        return;
    const int previous = m_current;
    m_current = std::clamp(recNo - 1, 0, int(m_rows.size()) - 1);
    m_bof = m_current == 0;
    m_eof = false;
    scrolled(previous);
}

// Searches from the first row and stops at the first match. Values are compared as text, so their
// types may differ. If nothing matches, the current row stays, though an open edit has been posted
// by then.
bool Query::locate(const QString &fieldName, const QVariant &value)
{
    checkBrowse();
    const Field &f = fieldByName(fieldName);
    const QString wanted = Field::textOf(value);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QVariant v = m_rows[size_t(i)]->values.value(f.index());
        // The second test keeps a NULL apart from a value whose text happens to be the same.
        if (Field::textOf(v) == wanted && v.isNull() == (!value.isValid() || value.isNull())) {
            moveTo(i + 1);
            return true;
        }
    }
    return false;
}

void Query::insert()
{
    checkBrowse();
    fire(beforeInsert);
    // The new row takes the index of the current one and pushes it down; in an empty set it goes
    // to index 0.
    insertAt(m_current < 0 ? 0 : m_current);
}

void Query::append()
{
    checkBrowse();
    fire(beforeInsert);
    insertAt(int(m_rows.size()));
}

void Query::insertAt(int position)
{
    // This row comes from the heap, not from m_store, and is freed by the delete branch of the
    // Deleter.
    QueryRowPtr row(new QueryRow);
    row->values = RowValues(int(m_fields.size()));
    row->status = QueryRow::Status::Inserted;
    m_rows.insert(m_rows.begin() + position, std::move(row));
    const int previous = m_current;
    m_current = position;
    m_bof = m_eof = false;
    // Set directly, not with setState(), so that observers told of the new layout already find the
    // Insert state; the state is told after it.
    m_state = State::Insert;
    notifyLayout();
    notifyState();
    fire(afterInsert);
    if (previous != m_current)
        fire(afterScroll);
}

void Query::edit()
{
    requireRow();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    fire(beforeEdit);
    QueryRow *row = currentRow();
    // The backup serves cancel() and covers this edit only, while row->original covers all edits
    // since the row was last in step with the database.
    m_editBackup = row->values;
    m_statusBackup = row->status;
    m_storedValueSet = false;
    m_memoryValueSet = false;
    // Only the first edit takes the original. If a value goes from 1 to 2 and is posted, then to
    // 3, the original still holds 1 while the backup holds 2.
    if (row->original.isEmpty())
        row->original = row->values;
    setState(State::Edit);
    fire(afterEdit);
}

void Query::post()
{
    requireActive();
    if (m_state == State::Browse)
        return;
    // The state is still Edit or Insert here, so the handler can set values that go out with this
    // post.
    fire(beforePost);
    QueryRow *row = currentRow();
    const bool inserting = m_state == State::Insert;
    if (!inserting && row->status == QueryRow::Status::Unchanged && m_memoryValueSet
        && !m_storedValueSet) {
        // Only memory-only values changed: the row stays as read, nothing to write.
        row->original = RowValues();
        setState(State::Browse);
        fire(afterPost);
        return;
    }
    if (!inserting && row->status == QueryRow::Status::Unchanged)
        row->status = QueryRow::Status::Modified;
    // With cached updates, or without an update object, the row only joins the waiting list and
    // keeps its status and original for later.
    if (m_cachedUpdates || !m_updateObject) {
        markPending(row);
    } else {
        try {
            writeNow(*row, inserting ? int(UpdateSql::Kind::Insert) : int(UpdateSql::Kind::Modify));
        } catch (...) {
            // After a failed write the state stays Edit or Insert, with the values entered intact,
            // so the caller can correct them and post again or cancel.
            if (!inserting)
                row->status = m_statusBackup;
            throw;
        }
        row->status = QueryRow::Status::Unchanged;
        row->original = RowValues();
        row->values.clearBlobModified();
    }
    setState(State::Browse);
    fire(afterPost);
}

void Query::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(beforeCancel);
    if (m_state == State::Insert) {
        // Removing the new row lets the one it pushed down become current at the same index. Only
        // if the new row was the last one does m_current step back, to -1 when nothing is left.
        m_rows.erase(m_rows.begin() + m_current);
        if (m_current >= int(m_rows.size()))
            m_current = int(m_rows.size()) - 1;
        m_eof = m_rows.empty();
        m_state = State::Browse;
        notifyLayout();
    } else {
        QueryRow *row = currentRow();
        row->values = m_editBackup;
        row->status = m_statusBackup;
        // An unchanged row took its original in this very edit, so it is dropped. A row with an
        // earlier change still waiting needs its original for the update and for cancelUpdates().
        if (row->status == QueryRow::Status::Unchanged)
            row->original = RowValues();
        m_state = State::Browse;
        notifyData(-1);
    }
    notifyState();
    fire(afterCancel);
}

void Query::deleteRow()
{
    // A row still being inserted has not been posted, so dropping it is enough; the delete events
    // are not fired.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // The row goes back to its values before the edit, and the delete works with those.
    if (m_state == State::Edit)
        cancel();
    requireRow();
    fire(beforeDelete);
    // Taken out of its slot so that it survives the erase below; a failed write puts it back in
    // the same place.
    QueryRowPtr row = std::move(m_rows[size_t(m_current)]);
    if (!m_cachedUpdates && m_updateObject) {
        try {
            writeNow(*row, int(UpdateSql::Kind::Delete));
        } catch (...) {
            m_rows[size_t(m_current)] = std::move(row);
            throw;
        }
    }
    m_rows.erase(m_rows.begin() + m_current);
    if (m_cachedUpdates || !m_updateObject) {
        const auto pending = std::find(m_pending.begin(), m_pending.end(), row.get());
        // An inserted row that was never applied needs no delete statement. Its pointer must leave
        // m_pending, because the row is freed when this method returns.
        if (row->status == QueryRow::Status::Inserted) {
            if (pending != m_pending.end())
                m_pending.erase(pending);
        } else {
            row->status = QueryRow::Status::Deleted;
            // The position among the rows at this moment, which cancelUpdates() uses to put the
            // row back.
            row->deletedAt = m_current;
            markPending(row.get());
            // m_deleted now owns the row, which keeps the pointer in m_pending valid.
            m_deleted.push_back(std::move(row));
        }
    }
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    notifyLayout();
    fire(afterDelete);
    notifyRecord();
    fire(afterScroll);
}

// Lists a row once, at the place of its first change. A row modified and then deleted is thus
// applied once, by its last status.
void Query::markPending(QueryRow *row)
{
    if (std::find(m_pending.begin(), m_pending.end(), row) == m_pending.end())
        m_pending.push_back(row);
}

void Query::writeNow(QueryRow &row, int kind)
{
    if (!m_database)
        throw DatabaseError(QStringLiteral("query %1 has no database").arg(m_name));
    m_updateObject->apply(*m_database, *this, row, UpdateSql::Kind(kind));
}

bool Query::updatesPending() const
{
    return !m_pending.empty();
}

// Writes the waiting changes in the order of m_pending but leaves the list and the row statuses
// alone. A success is followed by commitUpdates(); after a failure the changes are still there to
// be applied again or cancelled.
void Query::applyUpdates()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_pending.empty())
        return;
    if (!m_updateObject)
        throw DatabaseError(QStringLiteral("%1: no update statements to apply the changes").arg(m_name));
    if (!m_database)
        throw DatabaseError(QStringLiteral("query %1 has no database").arg(m_name));
    // One plan for each kind, made when the first row of that kind comes up and reused for the
    // rest: 100 modified rows need one plan. The kind is the index, so its values must stay within
    // 0 to 2.
    std::optional<UpdatePlan> plans[3];
    WriteBatch batch(m_database->engine());
    for (QueryRow *row : m_pending) {
        UpdateSql::Kind kind;
        switch (row->status) {
        case QueryRow::Status::Inserted:
            kind = UpdateSql::Kind::Insert;
            break;
        case QueryRow::Status::Modified:
            kind = UpdateSql::Kind::Modify;
            break;
        case QueryRow::Status::Deleted:
            kind = UpdateSql::Kind::Delete;
            break;
        case QueryRow::Status::Unchanged:
        default:
            continue;
        }
        std::optional<UpdatePlan> &plan = plans[int(kind)];
        if (!plan)
            plan.emplace(m_updateObject->plan(*m_database, *this, kind));
        UpdateSql::apply(*plan, *this, *row, kind);
    }
    // Reached only when every row has been written; an exception leaves the method before it.
    batch.keep();
}

// Takes the present values as the stored ones. It writes nothing itself, so it belongs after a
// successful applyUpdates().
void Query::commitUpdates()
{
    for (QueryRow *row : m_pending) {
        // Deleted rows need no reset, as clearing m_deleted frees them.
        if (row->status == QueryRow::Status::Deleted)
            continue;
        row->status = QueryRow::Status::Unchanged;
        row->original = RowValues();
        row->values.clearBlobModified();
    }
    m_pending.clear();
    m_deleted.clear();
}

void Query::cancelUpdates()
{
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    if (m_pending.empty())
        return;
    // Goes backwards so that positions fit again. From A B C, deleting B and then C records 1 for
    // both; putting C back at 1 and then B at 1 gives A B C.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        QueryRow *row = *it;
        switch (row->status) {
        case QueryRow::Status::Inserted: {
            const auto pos = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto &r) { return r.get() == row; });
            if (pos != m_rows.end())
                m_rows.erase(pos); // frees the row: nothing below may touch it
            continue;
        }
        case QueryRow::Status::Modified:
            if (!row->original.isEmpty())
                row->values = row->original;
            break;
        case QueryRow::Status::Deleted: {
            const auto pos = std::find_if(m_deleted.begin(), m_deleted.end(), [row](const auto &r) { return r.get() == row; });
            if (pos == m_deleted.end())
                break;
            QueryRowPtr back = std::move(*pos);
            m_deleted.erase(pos);
            // Clamped because the list may be shorter or longer now than when the row was deleted.
            const int at = std::clamp(back->deletedAt, 0, int(m_rows.size()));
            // A row that was modified before it was deleted returns with the values it had before
            // the first change.
            if (!back->original.isEmpty())
                back->values = back->original;
            back->status = QueryRow::Status::Unchanged;
            m_rows.insert(m_rows.begin() + at, std::move(back));
            continue;
        }
        case QueryRow::Status::Unchanged:
            break;
        }
        row->status = QueryRow::Status::Unchanged;
        row->original = RowValues();
        row->values.clearBlobModified();
    }
    // Rows brought back from m_deleted skip the reset at the end of the loop above, so their
    // originals and blob marks are cleared here.
    for (auto &row : m_rows) {
        row->original = RowValues();
        row->values.clearBlobModified();
    }
    m_pending.clear();
    m_deleted.clear();
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    // Covers the case where all rows had been deleted: m_current was -1 and there are rows again.
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    notifyLayout();
    notifyRecord();
}

// Reads any row without moving the cursor. Both indexes count from 0, and one out of range gives
// an invalid QVariant.
QVariant Query::rowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_rows.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    return m_rows[size_t(row)]->values.typedValue(fieldIndex, m_fields[size_t(fieldIndex)]->kind());
}

QVariant Query::currentValue(int index) const
{
    const QueryRow *row = currentRow();
    return row ? row->values.value(index) : QVariant();
}

QVariant Query::currentOldValue(int index) const
{
    const QueryRow *row = currentRow();
    // An inserted row has no earlier values, so its old value is NULL.
    if (!row || row->status == QueryRow::Status::Inserted)
        return QVariant();
    return row->oldValues().value(index);
}

bool Query::currentIsNull(int index) const
{
    const QueryRow *row = currentRow();
    return !row || row->values.isNull(index);
}

bool Query::currentBlobModified(int index) const
{
    const QueryRow *row = currentRow();
    return row && row->values.blobModified(index);
}

// Stores a value in the current row, for which edit() or insert() must have been called. The index
// is used unchecked and has to be that of an existing field.
void Query::setCurrentValue(int index, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    QueryRow *row = currentRow();
    const Field &f = *m_fields[size_t(index)];
    // Converted before anything is stored, so text that is no number throws and leaves the row as
    // it was.
    QVariant converted = convertForKind(f.kind(), value);
    // The two flags let post() tell an edit of memory-only fields from one that has to be written.
    // Setting a blob counts as a change without comparing the contents.
    if (f.isMemoryOnly())
        m_memoryValueSet = true;
    else if (!m_storedValueSet && (f.isBlob() || row->values.value(index) != converted))
        m_storedValueSet = true; // the same value again changes nothing
    row->values.set(index, converted);
    if (f.isBlob())
        row->values.setBlobModified(index, true);
    notifyData(index);
}

void Query::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

void Query::fire(const Event &event)
{
    if (event)
        event(*this);
}

void Query::addObserver(QueryObserver *observer)
{
    // Adding an observer twice has no effect, so it is told once and one removal is enough.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Query::removeObserver(QueryObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Ends one level of quiet; with two levels open, the first call only lowers the depth. The last
// one tells what was missed, each sort of change once however often it happened. Event handlers
// run by fire() are not held back.
void Query::wakeControls()
{
    if (--m_quietDepth > 0)
        return;
    // Emptied before the observers are told, so what is told now does not come up again at the
    // next wake.
    const quint8 missed = std::exchange(m_missed, quint8(0));
    // A new layout tells of the values too.
    if (missed & MissedLayout)
        notifyLayout();
    else if (missed & MissedData)
        notifyObservers(&QueryObserver::queryValuesChanged);
    if (missed & MissedRecord)
        notifyRecord();
    if (missed & MissedState)
        notifyState();
}

void Query::notifyLayout()
{
    if (!missed(MissedLayout))
        notifyObservers(&QueryObserver::queryLayoutChanged);
}

void Query::notifyValues()
{
    if (!missed(MissedData))
        notifyObservers(&QueryObserver::queryValuesChanged);
}

void Query::notifyRecord()
{
    if (!missed(MissedRecord))
        notifyObservers(&QueryObserver::queryRecordChanged);
}

void Query::notifyState()
{
    if (!missed(MissedState))
        notifyObservers(&QueryObserver::queryStateChanged);
}

// Tells of one field, or of the whole row with -1, as cancel() does. While quiet, the field number
// is not kept: the wake reports changed values in general.
void Query::notifyData(int field)
{
    if (missed(MissedData))
        return;
    const auto observers = m_observers;
    for (QueryObserver *o : observers)
        o->queryDataChanged(field);
}

void Query::notifyObservers(void (QueryObserver::*what)())
{
    // An observer may go away or add another while it is told.
    const auto observers = m_observers;
    for (QueryObserver *o : observers)
        (o->*what)();
}

} // namespace korva::db
