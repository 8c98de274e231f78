#include "PostgresCursor.h"

#include "PostgresValues.h"

#include <libpq-fe.h>

namespace korva::db {

namespace {

// PostgreSQL folds plain names to lower case where Oracle folds them to upper case:
// a name without capitals is reported as Oracle reports it ("QTD", not "qtd").
QString oracleColumnName(const char *name)
{
    const QString text = QString::fromUtf8(name);
    for (const QChar c : text)
        if (c.isUpper())
            return text;
    return text.toUpper();
}

} // namespace

PostgresCursor::PostgresCursor(PostgresResult result) : m_result(std::move(result))
{
    const PGresult *r = m_result.get();
    const int count = PQnfields(r);
    m_columns.reserve(size_t(count));
    m_types.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const unsigned int type = PQftype(r, i);
        ColumnInfo info;
        info.name = oracleColumnName(PQfname(r, i));
        info.declaredType = postgresTypeName(type);
        info.kind = fieldKindOfPostgresType(type);
        m_columns.push_back(std::move(info));
        m_types.push_back(type);
    }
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
    if (m_row < 0 || m_row >= m_rows || PQgetisnull(r, m_row, index))
        return QVariant();
    return readPostgresValue(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index), m_types[size_t(index)]);
}

} // namespace korva::db
