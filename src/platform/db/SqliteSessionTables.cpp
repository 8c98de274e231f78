#include "SqliteSessionTables.h"

#include "DatabaseError.h"

namespace korva::db {

QString SqliteSessionTables::catalogDdl()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"sys.session_tables\" (NAME TEXT PRIMARY KEY);");
}

// SQLite keeps every CREATE statement with its keywords normalised and without
// IF NOT EXISTS, so the prefix is all there is to change.
QString SqliteSessionTables::temporaryCopy(const QString &storedSql)
{
    const struct {
        QLatin1String stored;
        QLatin1String temporary;
    } prefixes[] = {
        {QLatin1String("CREATE TABLE "), QLatin1String("CREATE TEMP TABLE IF NOT EXISTS ")},
        {QLatin1String("CREATE INDEX "), QLatin1String("CREATE INDEX IF NOT EXISTS temp.")},
        {QLatin1String("CREATE UNIQUE INDEX "), QLatin1String("CREATE UNIQUE INDEX IF NOT EXISTS temp.")},
    };
    for (const auto &prefix : prefixes)
        if (storedSql.startsWith(prefix.stored))
            return prefix.temporary + storedSql.mid(prefix.stored.size());
    throw DatabaseError(QStringLiteral("no temporary copy of a session table from: %1").arg(storedSql.left(60)));
}

} // namespace korva::db
