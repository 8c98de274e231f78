#pragma once

#include "DisabledControls.h"
#include "Field.h"
#include "FieldNames.h"
#include "Params.h"
#include "RowValues.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {

class Cursor;
class Database;
class QueryObserver;
class RowStore;
class UpdateSql;

struct QueryRow {
    enum class Status : quint8 { Unchanged, Modified, Inserted, Deleted };
    RowValues values;   // with the "large object changed" flags
    RowValues original; // as read, kept from the first change on (empty until then)
    Status status = Status::Unchanged;
    bool inStore = false; // in the memory of the query's RowStore
    int deletedAt = -1;   // where a deleted row stood, for cancelUpdates

    const RowValues &oldValues() const { return original.isEmpty() ? values : original; }

    struct Deleter {
        void operator()(QueryRow *row) const;
    };
};
using QueryRowPtr = std::unique_ptr<QueryRow, QueryRow::Deleter>;

// A data set over one statement: the rows are read into memory when it opens, a
// current row, browse / edit / insert states, before/after events, and cached
// updates written through an UpdateSql inside the caller's transaction.
class Query {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(Query &)>;

    explicit Query(Database *database = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Database *database() const { return m_database; }
    void setDatabase(Database *database);
    QString objectName() const { return m_name; }
    void setObjectName(const QString &name) { m_name = name; }

    // Statement lines; the framework edits lines and markers in place.
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines) { m_sql = lines; }
    // The lines joined; kept between calls while the lines stay the same.
    QString sqlText() const;

    // Parameters named in the statement; throws when the statement has no such name.
    Param &paramByName(const QString &name);
    Params &params();
    void setParams(const Params &values);

    void open();
    void close();
    void refresh(); // close and open again, keeping the statement and parameters
    bool isActive() const { return m_state != State::Inactive; }
    qint64 execSql(); // a statement without rows
    qint64 rowsAffected() const { return m_rowsAffected; }

    // Fields of the open query, by name without regard to case.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields[size_t(index)]; }
    const Field &field(int index) const { return *m_fields[size_t(index)]; }
    Field &fieldByName(const QString &name); // throws when absent
    const Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name);
    const Field *findField(const QString &name) const;

    // Navigation. recNo counts from 1; 0 when there is no current row.
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int recNo);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_current + 1; }
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool locate(const QString &fieldName, const QVariant &value);
    // A value of any row (counted from 0) without moving, typed as Field::value() gives it.
    QVariant rowValue(int row, int fieldIndex) const;

    State state() const { return m_state; }
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRow();

    // Cached updates.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *update) { m_updateObject = update; }
    bool updatesPending() const;
    // Writes every pending change; the cache stays until commitUpdates. Inside a
    // transaction the changes are written all or nothing: a failure undoes what this
    // call wrote and leaves the transaction usable.
    void applyUpdates();
    void commitUpdates(); // the written changes become the rows as read
    void cancelUpdates(); // every cached change is undone, deleted rows come back

    // Events.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, afterScroll;

    void addObserver(QueryObserver *observer);
    void removeObserver(QueryObserver *observer);
    // The observers hear nothing until the guard goes (work on many rows), then once
    // of what changed meanwhile; the guard must not outlive the query.
    [[nodiscard]] DisabledControls disableControls() { return DisabledControls(*this); }
    bool controlsDisabled() const { return m_quietDepth > 0; }

    // Used by Field.
    QVariant currentValue(int index) const;
    QVariant currentTypedValue(int index, FieldKind kind) const
    {
        const QueryRow *row = currentRow();
        return row ? row->values.typedValue(index, kind) : QVariant();
    }
    bool currentNumber(int index, FieldKind kind, double &out) const
    {
        const QueryRow *row = currentRow();
        if (!row) {
            out = 0;
            return true;
        }
        return row->values.number(index, kind, out);
    }
    QAnyStringView currentTextView(int index) const
    {
        const QueryRow *row = currentRow();
        return row ? row->values.textView(index) : QAnyStringView();
    }
    const QDateTime *currentDateTime(int index) const
    {
        const QueryRow *row = currentRow();
        return row ? row->values.dateTime(index) : nullptr;
    }
    QVariant currentOldValue(int index) const;
    bool currentIsNull(int index) const;
    bool currentBlobModified(int index) const;
    void setCurrentValue(int index, const QVariant &value);

private:
    friend class Database;
    friend class DisabledControls;
    friend class Field;
    // What the observers missed while the controls were disabled.
    enum Missed : quint8 { MissedLayout = 1, MissedRecord = 2, MissedState = 4, MissedData = 8 };
    void quietControls() { ++m_quietDepth; }
    void wakeControls();
    bool missed(Missed what)
    {
        if (m_quietDepth == 0)
            return false;
        m_missed |= what;
        return true;
    }
    void requireActive() const;
    void requireRow() const;
    void checkBrowse();
    void insertAt(int position);
    void scrolled(int previous);
    void fire(const Event &event);
    void notifyLayout();
    void notifyRecord();
    void notifyState();
    void notifyData(int field);
    // The values read the same but show otherwise (a field's display format changed).
    void notifyValues();
    void notifyObservers(void (QueryObserver::*what)());
    void setState(State state);
    void writeNow(QueryRow &row, int kind);
    void readRows(Cursor &cursor);
    void markPending(QueryRow *row);
    void syncParams();
    QueryRow *currentRow() const
    {
        return m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[size_t(m_current)].get() : nullptr;
    }

    Database *m_database = nullptr;
    QString m_name;
    QStringList m_sql;
    Params m_params;
    QString m_paramsFor; // the statement text the parameter list was made for
    mutable QStringList m_joinedFrom; // the lines m_joined was made of
    mutable QString m_joined;
    std::vector<std::unique_ptr<Field>> m_fields;
    FieldNames m_fieldNames; // of m_fields, for the lookups by name
    std::unique_ptr<RowStore> m_store; // the memory of the rows read: outlives them
    std::vector<QueryRowPtr> m_rows;
    std::vector<QueryRowPtr> m_deleted;
    std::vector<QueryRow *> m_pending; // changed rows in the order of their first change
    RowValues m_editBackup;
    QueryRow::Status m_statusBackup = QueryRow::Status::Unchanged;
    // What this edit set: a value written with the row, a memory-only value.
    bool m_storedValueSet = false;
    bool m_memoryValueSet = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    qint64 m_rowsAffected = 0;
    std::vector<QueryObserver *> m_observers;
    int m_quietDepth = 0;
    quint8 m_missed = 0;
};

} // namespace korva::db
