/*
 * Queues executions of prepared statements and collects their answers together. The first send()
 * enters pipeline mode and later ones add to the queue; flush() marks the end with a sync, adds up
 * the rows affected and leaves the mode, so the next send() enters it again.
 */
#include "PostgresPipeline.h"

#include "DatabaseError.h"
#include "PostgresParameterTexts.h"
#include "PostgresResult.h"
#include "PostgresValues.h"

#include <libpq-fe.h>
#include <optional>

namespace korva::db {

PostgresPipeline::~PostgresPipeline()
{
    if (!m_entered)
        return;
    // Left by an exception: read what is still coming so that the connection can be used.
    try {
        // An error found here is dropped: a destructor must not throw.
        flush();
    } catch (const DatabaseError &) {
    }
}

void PostgresPipeline::send(const QByteArray &statementName, const std::vector<QVariant> &binds)
{
    if (!m_entered) {
        if (!PQenterPipelineMode(m_connection))
            throw DatabaseError(postgresErrorText(nullptr, postgresConnectionMessage(m_connection)));
        m_entered = true;
    }
    const ParameterTexts parameters(binds);
    if (!PQsendQueryPrepared(m_connection, statementName.constData(), parameters.count(), parameters.values(),
                             nullptr, nullptr, 0))
        throw DatabaseError(postgresErrorText(nullptr, postgresConnectionMessage(m_connection)));
    ++m_pending;
}

qint64 PostgresPipeline::flush()
{
    if (!m_entered)
        return 0;
    qint64 affected = 0;
    std::optional<QString> failure;
    if (PQpipelineSync(m_connection)) {
        // In order: each statement's result followed by a null, then the sync's result.
        int nullsInARow = 0;
        // Two statements answer as result, null, result, null, sync. Each result resets the count,
        // so the single nulls between them do not end the loop, while two in a row mean that
        // nothing more comes.
        while (nullsInARow < 2 && PQstatus(m_connection) == CONNECTION_OK) {
            PostgresResult result(PQgetResult(m_connection));
            if (!result) {
                ++nullsInARow;
                continue;
            }
            nullsInARow = 0;
            const ExecStatusType status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_SYNC)
                break;
            // Statements skipped after an error come back as aborted and are passed over, so the
            // first real error is the one kept.
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                affected += QByteArray(PQcmdTuples(result.get())).toLongLong();
            else if (status != PGRES_PIPELINE_ABORTED && !failure)
                failure = postgresErrorText(result.get(), postgresConnectionMessage(m_connection));
        }
    }
    if (!failure && PQstatus(m_connection) != CONNECTION_OK)
        failure = postgresErrorText(nullptr, postgresConnectionMessage(m_connection));
    // Before the throw, so that the caller can send its rollback on an ordinary connection.
    leave();
    if (failure)
        throw DatabaseError(*failure);
    return affected;
}

void PostgresPipeline::leave()
{
    m_pending = 0;
    m_entered = false;
    PQexitPipelineMode(m_connection);
}

} // namespace korva::db
