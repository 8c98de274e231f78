/*
 * Runs SQL straight through the sqlite3 C API and sums up what it reads, as a plain measure to set
 * beside the layer. readAll() and updateEach() share one path: Prepared compiles the statement and
 * owns it, bind() fills the parameters, sqlite3_step() runs it. Neither opens a transaction, so a
 * caller that wants one puts begin() and commit() or rollback() around them. A failed prepare,
 * step or exec is thrown as a BenchError with SQLite's own message.
 */
#include "SqliteBaseline.h"

#include "BenchError.h"

#include <sqlite3.h>

namespace korva::bench {

namespace {

// A prepared statement, finalized on every way out.
class Prepared {
public:
    Prepared(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
            // The message is copied first, because a later call on the connection may replace the
            // text sqlite3_errmsg() points to. The destructor does not run when the constructor
            // throws, hence the finalize here.
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(m_statement);
            throw BenchError(QStringLiteral("sqlite3_prepare_v2: %1").arg(message));
        }
    }
    ~Prepared() { sqlite3_finalize(m_statement); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Adds one cell to the totals: 8 bytes for a number, the length for text or a blob, nothing for
// NULL. A row (5, 'abc', NULL) adds 5 to numberSum, 11 to rawBytes and 2 to values.
void readValue(sqlite3_stmt *statement, int column, RowTotals &totals)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        totals.numberSum += double(sqlite3_column_int64(statement, column));
        totals.rawBytes += 8;
        ++totals.values;
        break;
    case SQLITE_FLOAT:
        totals.numberSum += sqlite3_column_double(statement, column);
        totals.rawBytes += 8;
        ++totals.values;
        break;
    case SQLITE_TEXT: {
        // Text before size: sqlite3_column_text() may convert the value to UTF-8, and
        // sqlite3_column_bytes() then gives the length of that form.
        const unsigned char *text = sqlite3_column_text(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        totals.rawBytes += size;
        if (text && size > 0) // empty text reads as null in the layer
            ++totals.values;
        break;
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        totals.rawBytes += size;
        if (blob && size > 0)
            ++totals.values;
        break;
    }
    default:
        break;
    }
}

void bind(sqlite3_stmt *statement, int index, const PlainValue &value)
{
    switch (value.kind) {
    case PlainValue::Kind::Null:
        sqlite3_bind_null(statement, index);
        break;
    case PlainValue::Kind::Integer:
        sqlite3_bind_int64(statement, index, value.integer);
        break;
    case PlainValue::Kind::Real:
        sqlite3_bind_double(statement, index, value.real);
        break;
    case PlainValue::Kind::Text:
        // With SQLITE_STATIC SQLite keeps the pointer and makes no copy, so value.bytes has to
        // stay alive and unchanged until the statement has run.
        sqlite3_bind_text(statement, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_STATIC);
        break;
    case PlainValue::Kind::Blob:
        sqlite3_bind_blob(statement, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_STATIC);
        break;
    }
}

} // namespace

RowTotals SqliteBaseline::readAll(const QString &engineSql, const PlainRow &binds)
{
    const Prepared prepared(m_db, engineSql);
    sqlite3_stmt *statement = prepared.get();
    for (size_t i = 0; i < binds.size(); ++i)
        bind(statement, int(i) + 1, binds[i]);
    const int columns = sqlite3_column_count(statement);
    RowTotals totals;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++totals.rows;
        for (int i = 0; i < columns; ++i)
            readValue(statement, i, totals);
    }
    // The loop ends on every code but SQLITE_ROW; only SQLITE_DONE means that the result was read
    // to its end.
    if (rc != SQLITE_DONE)
        throw BenchError(QStringLiteral("sqlite3_step: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    return totals;
}

void SqliteBaseline::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw BenchError(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void SqliteBaseline::begin()
{
    exec("BEGIN");
}

void SqliteBaseline::commit()
{
    exec("COMMIT");
}

void SqliteBaseline::rollback()
{
    exec("ROLLBACK");
}

void SqliteBaseline::updateEach(const QString &engineSql, const std::vector<PlainRow> &rows)
{
    const Prepared prepared(m_db, engineSql);
    sqlite3_stmt *statement = prepared.get();
    for (const PlainRow &row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            bind(statement, int(i) + 1, row[i]);
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE)
            throw BenchError(QStringLiteral("sqlite3_step: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        // An UPDATE that matches no row still ends in SQLITE_DONE, so only the change count shows
        // that the row was really written.
        if (sqlite3_changes(m_db) != 1)
            throw BenchError(QStringLiteral("the plain UPDATE changed %1 rows, not 1").arg(sqlite3_changes(m_db)));
        // SQLite refuses new bindings on a stepped statement until it is reset. The old bindings
        // survive the reset, so each row has to bring all its parameters.
        sqlite3_reset(statement);
    }
}

} // namespace korva::bench
