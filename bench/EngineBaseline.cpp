/*
 * Chooses the baseline by both the dialect and the type name of the driver's handle, and passes it
 * the connection pointer held in that handle.
 */
#include "EngineBaseline.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "PostgresBaseline.h"
#include "SqliteBaseline.h"

namespace korva::bench {

std::unique_ptr<EngineBaseline> EngineBaseline::create(BenchDatabase &database)
{
    const QVariant handle = database.driverHandle();
    // constData() is untyped, so the name must match before the cast.
    if (database.dialect() == korva::db::Dialect::Sqlite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return std::make_unique<SqliteBaseline>(*static_cast<sqlite3 *const *>(handle.constData()));
    // PGconn is a typedef of pg_conn, so either name may be registered.
    const bool libpq = qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
    if (database.dialect() == korva::db::Dialect::Postgres && libpq)
        return std::make_unique<PostgresBaseline>(*static_cast<pg_conn *const *>(handle.constData()));
    throw BenchError(QStringLiteral("no lower bound for the connection's driver handle (%1)")
                         .arg(QString::fromLatin1(handle.typeName())));
}

} // namespace korva::bench
