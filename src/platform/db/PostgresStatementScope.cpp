/*
 * Wraps one statement in a savepoint when a transaction is open; unless release() was called, the
 * destructor rolls back to it. Scopes may nest under the one name, since PostgreSQL then addresses
 * the newest savepoint.
 */
#include "PostgresStatementScope.h"

#include "DatabaseError.h"
#include "PostgresResult.h"

#include <libpq-fe.h>

namespace korva::db {

namespace {
constexpr char savepoint[] = "korva_statement";
}

PostgresStatementScope::PostgresStatementScope(pg_conn *connection) : m_connection(connection)
{
    if (PQtransactionStatus(m_connection) != PQTRANS_INTRANS)
        return;
    postgresCommand(m_connection, QByteArray("SAVEPOINT ") + savepoint);
    m_active = true;
}

PostgresStatementScope::~PostgresStatementScope()
{
    if (!m_active)
        return;
    // A failure that left the connection unusable leaves nothing to undo either.
    postgresTry(m_connection, QByteArray("ROLLBACK TO SAVEPOINT ") + savepoint);
    // Rolling back to a savepoint keeps it, so it still has to be released.
    postgresTry(m_connection, QByteArray("RELEASE SAVEPOINT ") + savepoint);
}

void PostgresStatementScope::undo()
{
    if (m_active)
        postgresCommand(m_connection, QByteArray("ROLLBACK TO SAVEPOINT ") + savepoint);
}

void PostgresStatementScope::release()
{
    if (!m_active)
        return;
    // Cleared first: if the command throws, the destructor sends nothing more.
    m_active = false;
    postgresCommand(m_connection, QByteArray("RELEASE SAVEPOINT ") + savepoint);
}

} // namespace korva::db
