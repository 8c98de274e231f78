/*
 * Hands out the rows of a complete libpq result: the constructor reads the columns and the row
 * count, next() moves the position, and value() and cell() decode the field under it.
 */
#include "PostgresCursor.h"

#include "PostgresValues.h"

#include <libpq-fe.h>

namespace korva::db {

PostgresCursor::PostgresCursor(PostgresResult result) : m_result(std::move(result))
{
    const PGresult *r = m_result.get();
    postgresColumns(r, m_columns, m_types);
    m_rows = PQntuples(r);
}

bool PostgresCursor::next()
{
    if (m_row >= m_rows)
        return false;
    ++m_row;
    return m_row < m_rows;
}

QVariant PostgresCursor::value(int index) const
{
    const PGresult *r = m_result.get();
    // Before the first next() and after the last row, reads give null, as a NULL field does.
    if (m_row < 0 || m_row >= m_rows || PQgetisnull(r, m_row, index))
        return QVariant();
    return readPostgresValue(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index), m_types[size_t(index)]);
}

CellValue PostgresCursor::cell(int index) const
{
    const PGresult *r = m_result.get();
    if (m_row < 0 || m_row >= m_rows || PQgetisnull(r, m_row, index))
        return {CellValue::Kind::Null};
    return readPostgresCell(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index), m_types[size_t(index)]);
}

} // namespace korva::db
