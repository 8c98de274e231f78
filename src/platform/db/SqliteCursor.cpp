/*
 * Steps through the rows of a leased SQLite statement and converts its columns. The column
 * descriptions are read once in the constructor, before any step, and their kinds steer the
 * conversion in value() and cell(). Those two read the current row, so next() must have returned
 * true first.
 */
#include "SqliteCursor.h"

#include "DatabaseError.h"
#include "SqliteValues.h"

#include <sqlite3.h>

namespace korva::db {

SqliteCursor::SqliteCursor(std::unique_ptr<SqliteStatementLease> lease) : m_lease(std::move(lease))
{
    sqlite3_stmt *statement = m_lease->get();
    const int count = sqlite3_column_count(statement);
    m_columns.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ColumnInfo info;
        info.name = QString::fromUtf8(sqlite3_column_name(statement, i));
        // SQLite gives null here for an expression such as COUNT(*), which leaves the declared
        // type empty.
        info.declaredType = QString::fromUtf8(sqlite3_column_decltype(statement, i));
        info.kind = fieldKindFromDeclaredType(info.declaredType);
        m_columns.push_back(std::move(info));
    }
}

bool SqliteCursor::next()
{
    if (m_done)
        return false;
    sqlite3_stmt *statement = m_lease->get();
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    // Set before the error check, so a failed cursor stays finished too. Stepping a completed
    // statement again could restart it from the first row.
    m_done = true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))));
}

QVariant SqliteCursor::value(int index) const
{
    return readSqliteColumn(m_lease->get(), index, m_columns[size_t(index)].kind);
}

CellValue SqliteCursor::cell(int index) const
{
    return readSqliteCell(m_lease->get(), index, m_columns[size_t(index)].kind);
}

} // namespace korva::db
