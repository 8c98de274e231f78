/*
 * Creates the module's schema from SQL scripts in the Qt resources and sets sequences, choosing
 * scripts and statements by the engine's dialect. createSchema() picks its scripts, runs them
 * through runInOneTransaction() and then refreshes the engine's catalogue. runInOneTransaction()
 * is also usable on its own and adapts to whether the caller already has a transaction open.
 */
#include "SchemaScripts.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlEngine.h"

#include <QFile>
#include <QRegularExpression>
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

// createSchema() runs the list from front to back, so the schema script stays ahead of the
// routines.
QStringList scriptsFor(korva::db::Dialect dialect)
{
    if (dialect == korva::db::Dialect::Sqlite)
        return {QStringLiteral(":/sqlite/schema.sql"), QStringLiteral(":/sqlite/routines.sql")};
    if (dialect == korva::db::Dialect::Postgres)
        return {QStringLiteral(":/postgres/schema.sql"), QStringLiteral(":/postgres/routines.sql")};
    throw korva::db::DatabaseError(
        QStringLiteral("Não há scripts de criação do banco para este tipo de banco de dados."));
}

// The engine's own statement that sets a sequence: SQLite keeps them in a table.
QString sequenceStatement(korva::db::Dialect dialect, const QString &sequence, qint64 lastValue)
{
    // The name is pasted into the statement as text, so only schema and sequence joined by one dot
    // pass, in plain letters, digits and underscores. Upper case is lowered first; a name without
    // a schema is refused.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*\\.[a-z_][a-z0-9_]*$"));
    const QString name = sequence.toLower();
    if (!plain.match(name).hasMatch())
        throw korva::db::DatabaseError(QStringLiteral("'%1' is no sequence name").arg(sequence));
    // arg() fills the lowest placeholder first, so the name goes to %1 although %2 stands ahead of
    // it.
    if (dialect == korva::db::Dialect::Sqlite)
        return QStringLiteral("UPDATE \"sys.sequences\" SET LAST_VALUE = %2 WHERE NAME = '%1'").arg(name).arg(lastValue);
    if (dialect == korva::db::Dialect::Postgres)
        return QStringLiteral("SELECT setval('%1', %2)").arg(name).arg(lastValue);
    throw korva::db::DatabaseError(QStringLiteral("no way to set sequence %1 on this engine").arg(sequence));
}

} // namespace

void createSchema(korva::db::Database &db)
{
    korva::db::SqlEngine &engine = db.engine();
    // Chosen before the transaction starts, so an engine without scripts fails with nothing to
    // undo.
    const QStringList scripts = scriptsFor(engine.dialect());
    runInOneTransaction(db, [&] {
        engine.createSystemObjects();
        for (const QString &script : scripts)
            engine.runScript(readScript(script));
    });
    // Skipped when the work throws. Inside a caller's transaction, that transaction is still open
    // at this point.
    engine.refreshCatalog();
}

// Opens no transaction of its own. On PostgreSQL a later rollback does not take setval() back,
// while the SQLite update is undone with the rest.
void setSequence(korva::db::Database &db, const QString &sequence, qint64 lastValue)
{
    korva::db::SqlEngine &engine = db.engine();
    engine.runScript(sequenceStatement(engine.dialect(), sequence, lastValue));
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
            // Rolling back to a savepoint undoes the work but keeps the savepoint, so it is
            // released as well.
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
        // The transaction may have ended already, for instance in a commit that failed, and then
        // there is nothing to roll back.
        if (db.inTransaction())
            db.rollback();
        throw;
    }
}

} // namespace korva::schema
