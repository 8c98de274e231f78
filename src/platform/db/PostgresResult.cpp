/*
 * Runs SQL text through PQexec and hands back the outcome as an owned result: postgresCommand goes
 * through postgresTry and turns any outcome that succeeded() refuses into a DatabaseError.
 */
#include "PostgresResult.h"

#include <libpq-fe.h>

namespace korva::db {

void PostgresResult::Clear::operator()(pg_result *result) const
{
    PQclear(result);
}

bool PostgresResult::succeeded() const
{
    // PQexec gives null when it runs out of memory or cannot send the command; that counts as a
    // failure.
    if (!m_result)
        return false;
    const ExecStatusType status = PQresultStatus(m_result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
}

} // namespace korva::db

#include "DatabaseError.h"
#include "PostgresValues.h"

namespace korva::db {

QString postgresConnectionMessage(const pg_conn *connection)
{
    return QString::fromUtf8(PQerrorMessage(connection));
}

PostgresResult postgresTry(pg_conn *connection, const QByteArray &sql)
{
    return PostgresResult(PQexec(connection, sql.constData()));
}

PostgresResult postgresCommand(pg_conn *connection, const QByteArray &sql)
{
    PostgresResult result = postgresTry(connection, sql);
    if (!result.succeeded())
        throw DatabaseError(postgresErrorText(result.get(), postgresConnectionMessage(connection)));
    return result;
}

} // namespace korva::db
