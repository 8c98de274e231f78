/*
 * Walks a query's rows result by result while they arrive on the connection. next() takes a result
 * through fetch(), from the m_ahead queue if takeRest() filled it, otherwise from PQgetResult
 * through receive(), and value() and cell() read the current row of m_block. The null result that
 * ends the query clears m_streaming and calls the released callback; only then can the savepoint
 * commands of endScope() be sent. A failure found while reading ahead stays in the queue and is
 * thrown when next() reaches it.
 */
#include "PostgresRowStream.h"

#include "DatabaseError.h"
#include "PostgresStatementScope.h"
#include "PostgresValues.h"

#include <libpq-fe.h>

namespace korva::db {

namespace {

bool hasRows(const PostgresResult &result)
{
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK;
}

} // namespace

PostgresRowStream::PostgresRowStream(pg_conn *connection, PostgresResult first,
                                     std::unique_ptr<PostgresStatementScope> scope, std::function<void()> released)
    : m_connection(connection), m_scope(std::move(scope)), m_released(std::move(released)), m_block(std::move(first))
{
    postgresColumns(m_block.get(), m_columns, m_types);
    // The closing result of an empty query holds no rows, so the first next() goes on to fetch.
    m_rowsInBlock = hasRows(m_block) ? PQntuples(m_block.get()) : 0;
}

PostgresRowStream::~PostgresRowStream()
{
    // A reader that stops early: the server's rows still have to be read off the wire.
    bool failed = false;
    while (m_streaming) {
        const PostgresResult rest = receive();
        // The null result that ends the stream is not a failure, though succeeded() is false for
        // it.
        failed = failed || (rest && !rest.succeeded());
    }
    for (const PostgresResult &ahead : m_ahead)
        failed = failed || !ahead.succeeded();
    try {
        endScope(failed);
    } catch (const DatabaseError &) {
        // The connection failed meanwhile: it has no savepoint left to end.
    }
}

PostgresResult PostgresRowStream::fetch()
{
    if (!m_ahead.empty()) {
        PostgresResult result = std::move(m_ahead.front());
        m_ahead.pop_front();
        return result;
    }
    return receive();
}

PostgresResult PostgresRowStream::receive()
{
    if (!m_streaming)
        return PostgresResult();
    PostgresResult result(PQgetResult(m_connection));
    if (!result)
        endOnConnection();
    return result;
}

void PostgresRowStream::endOnConnection()
{
    m_streaming = false;
    if (m_released)
        m_released();
}

void PostgresRowStream::endScope(bool failed)
{
    if (!m_scope)
        return;
    // Moved out first, so the scope ends at most once even when release() throws.
    std::unique_ptr<PostgresStatementScope> scope = std::move(m_scope);
    if (!failed)
        scope->release(); // otherwise its end undoes the statement
}

bool PostgresRowStream::next()
{
    if (m_done)
        return false;
    ++m_row;
    // A loop, since the closing result has no rows: after one row m_row is 1 and m_rowsInBlock 1,
    // the closing result gives 0 and 0, and the null after it ends the walk.
    while (m_row >= m_rowsInBlock) {
        PostgresResult block = fetch();
        if (!block) {
            m_done = true;
            m_block = PostgresResult();
            endScope(false);
            return false;
        }
        if (!block.succeeded()) {
            m_done = true;
            // Read before the drain below, which can change the connection's message.
            const QString message = postgresErrorText(block.get(), postgresConnectionMessage(m_connection));
            while (m_streaming) // after an error the connection sends its end
                receive();
            endScope(true);
            throw DatabaseError(message);
        }
        m_block = std::move(block);
        m_rowsInBlock = hasRows(m_block) ? PQntuples(m_block.get()) : 0;
        m_row = 0;
    }
    return true;
}

void PostgresRowStream::takeRest()
{
    bool failed = false;
    while (m_streaming) {
        PostgresResult result = receive();
        if (!result)
            break;
        failed = failed || !result.succeeded();
        m_ahead.push_back(std::move(result));
    }
    endScope(failed);
}

QVariant PostgresRowStream::value(int index) const
{
    const PGresult *r = m_block.get();
    if (m_done || m_row < 0 || m_row >= m_rowsInBlock || PQgetisnull(r, m_row, index))
        return QVariant();
    return readPostgresValue(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index), m_types[size_t(index)]);
}

// For text the cell points into m_block, so it holds only until next() replaces that result.
CellValue PostgresRowStream::cell(int index) const
{
    const PGresult *r = m_block.get();
    if (m_done || m_row < 0 || m_row >= m_rowsInBlock || PQgetisnull(r, m_row, index))
        return {CellValue::Kind::Null};
    return readPostgresCell(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index), m_types[size_t(index)]);
}

} // namespace korva::db
