#include "SchemaScripts.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlEngine.h"

#include <QFile>
#include <QString>

namespace korva::schema {

namespace {

QString readScript(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw korva::db::DatabaseError(QStringLiteral("Script %1 não encontrado.").arg(resource));
    return QString::fromUtf8(file.readAll());
}

QStringList scriptsFor(korva::db::Dialect dialect)
{
    if (dialect == korva::db::Dialect::Sqlite)
        return {QStringLiteral(":/sqlite/schema.sql"), QStringLiteral(":/sqlite/routines.sql")};
    if (dialect == korva::db::Dialect::Postgres)
        return {QStringLiteral(":/postgres/schema.sql"), QStringLiteral(":/postgres/routines.sql")};
    throw korva::db::DatabaseError(
        QStringLiteral("Não há scripts de criação do banco para este tipo de banco de dados."));
}

} // namespace

void createSchema(korva::db::Database &db)
{
    korva::db::SqlEngine &engine = db.engine();
    const QStringList scripts = scriptsFor(engine.dialect());
    runInOneTransaction(db, [&] {
        engine.createSystemObjects();
        for (const QString &script : scripts)
            engine.runScript(readScript(script));
    });
    engine.refreshCatalog();
}

void runInOneTransaction(korva::db::Database &db, const std::function<void()> &work)
{
    if (db.inTransaction()) {
        const QString savepoint = QStringLiteral("korva_schema_work");
        korva::db::SqlEngine &engine = db.engine();
        engine.savepoint(savepoint);
        try {
            work();
        } catch (...) {
            engine.rollbackToSavepoint(savepoint);
            engine.releaseSavepoint(savepoint);
            throw;
        }
        engine.releaseSavepoint(savepoint);
        return;
    }
    db.startTransaction();
    try {
        work();
        db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        throw;
    }
}

} // namespace korva::schema
