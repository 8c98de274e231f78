/*
 * Stores each record as one row of compact JSON text in a table that lookup and storage both
 * create on demand, so callers need no setup step. The table is created through the engine in the
 * engine's own dialect, while the rows are read and written through the database layer with named
 * parameters.
 */
#include "BenchRecord.h"

#include "Database.h"
#include "SqlEngine.h"
#include "Translation.h"

#include <QJsonDocument>

namespace korva::bench {

namespace {

void createTable(korva::db::Database &db)
{
    const bool sqlite = db.engine().dialect() == korva::db::Dialect::Sqlite;
    korva::db::EngineSql create;
    // In SQLite the dot belongs to one quoted table name; in PostgreSQL it separates schema from
    // table.
    create.text = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NAME VARCHAR(100) PRIMARY KEY, KEYS TEXT NOT NULL)")
                      .arg(BenchRecord::table(sqlite));
    db.engine().execute(create, {});
}

} // namespace

QString BenchRecord::table(bool sqlite)
{
    return sqlite ? QStringLiteral("\"korva_pcp.bench_record\"") : QStringLiteral("korva_pcp.bench_record");
}

std::optional<QJsonObject> BenchRecord::find(korva::db::Database &db, const QString &name)
{
    createTable(db);
    auto cursor = db.openQuery(QStringLiteral("select keys from korva_pcp.bench_record where name = :name"),
                               {{QStringLiteral("name"), name}});
    if (!cursor->next())
        return std::nullopt;
    // Text that is not a JSON object yields an empty object, not nullopt.
    return QJsonDocument::fromJson(cursor->value(0).toString().toUtf8()).object();
}

void BenchRecord::put(korva::db::Database &db, const QString &name, const QJsonObject &keys)
{
    createTable(db);
    const korva::db::Params row{{QStringLiteral("name"), name},
                                {QStringLiteral("keys"), QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact))}};
    // Deleting first frees the primary key for the insert; a name not yet kept deletes nothing.
    db.execSql(QStringLiteral("delete from korva_pcp.bench_record where name = :name"), {{QStringLiteral("name"), name}});
    db.execSql(QStringLiteral("insert into korva_pcp.bench_record (name, keys) values (:name, :keys)"), row);
}

} // namespace korva::bench
