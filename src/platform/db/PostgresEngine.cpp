/*
 * Runs SQL over one libpq connection, mostly through cached prepared statements. run() waits for a
 * whole result, query() hands back a stream whose rows are still arriving, and executeMany() and
 * copyRows() carry many rows at once. An open stream occupies the connection, so m_stream is
 * finished before other work is sent. Statements that may fail run inside a PostgresStatementScope
 * that is released on success; inside a write batch, statements that already succeeded there go
 * without one. refreshCatalog() fills the schema and routine tables that the lookups at the end
 * read.
 */
#include "PostgresEngine.h"

#include "DatabaseError.h"
#include "PostgresCopy.h"
#include "PostgresParameterTexts.h"
#include "PostgresPipeline.h"
#include "PostgresCursor.h"
#include "PostgresRowStream.h"
#include "PostgresStatementScope.h"
#include "PostgresSystemObjects.h"
#include "PostgresValues.h"
#include "Translation.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace korva::db {

namespace {

constexpr int oldestServer = 130000; // trim_scale() and procedures

// The salt goes in front of the password and the UTF-8 bytes of both are hashed together.
// setRolePassword() stores this text and setRole() compares with it, so a change here makes the
// stored hashes useless.
QString passwordHash(const QString &salt, const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// PostgreSQL accepts settings it does not know only with a dotted prefix. Both parts are lowered,
// so USERENV and ROLE give "userenv.role" whatever case the caller uses.
QString settingName(const QString &nameSpace, const QString &attribute)
{
    return nameSpace.toLower() + u'.' + attribute.toLower();
}

// "pkg_korva__get_empresa" of schema korva -> "korva.pkg_korva.get_empresa"
QString oracleRoutineName(const QString &schema, const QString &function)
{
    // A name without a double underscore only gets the schema: "get_empresa" of korva becomes
    // "korva.get_empresa".
    QString name = function;
    name.replace(QStringLiteral("__"), QStringLiteral("."));
    return schema + u'.' + name;
}

// Lower-case names of plain characters pass as they are. Others are quoted to keep their case,
// with inner quotes doubled: a"B becomes "a""B".
QString quotedIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

// The text given to the statement cache holds this object's address in hex, which differs between
// engines alive at the same time on a shared connection.
PostgresEngine::PostgresEngine(pg_conn *connection)
    : m_connection(connection),
      m_statements(connection, "korva_" + QByteArray::number(quintptr(this), 16) + '_')
{
    if (!m_connection || PQstatus(m_connection) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("the PostgreSQL connection is not open"));
    // libpq gives the version as major * 10000 + minor: 12.9 is 120009 and refused, 13.0 is 130000
    // and accepted.
    if (PQserverVersion(m_connection) < oldestServer)
        throw DatabaseError(QStringLiteral("PostgreSQL %1 is too old: version 13 or later is needed")
                                .arg(QString::fromUtf8(PQparameterStatus(m_connection, "server_version"))));
    // SQL is sent through toUtf8(), so under another client encoding the server would misread
    // characters beyond ASCII.
    if (qstrcmp(pg_encoding_to_char(PQclientEncoding(m_connection)), "UTF8") != 0)
        throw DatabaseError(QStringLiteral("the PostgreSQL connection does not use UTF8"));
    // The checks above come first because both of these calls already run SQL. The date style is
    // set before anything else is read.
    enterConnection();
    refreshCatalog();
}

PostgresEngine::~PostgresEngine()
{
    try {
        // Restoring the settings needs the connection free, so an open stream is read out first.
        // Exceptions are caught here and below because a destructor must not let them out.
        finishStreaming();
    } catch (const DatabaseError &) {
        // The connection failed: nothing more comes from it.
    }
    // In a failed transaction the server refuses everything up to the rollback, so the settings
    // are not touched then.
    if (PQstatus(m_connection) == CONNECTION_OK && PQtransactionStatus(m_connection) != PQTRANS_INERROR) {
        try {
            leaveConnection();
        } catch (const DatabaseError &) {
            // A connection that fails now keeps the settings it had.
        }
    }
    m_statements.clear();
}

// The module's dates are "dd/mm/yyyy" text. Engines may share the connection (the
// host's session and the module's): the count of them lives with the connection, and
// the last one to leave gives the connection its own date style back.
void PostgresEngine::enterConnection()
{
    // The second argument makes a missing setting read as NULL instead of an error; toLongLong()
    // turns that into 0, so the first engine finds no others.
    const qlonglong engines = singleValue(QStringLiteral("SELECT current_setting('korva.engines', true)"), {}).toLongLong();
    // Only the first engine saves the style. A second one would save the 'ISO, DMY' of the first,
    // and the host's own style would be lost.
    if (engines <= 0)
        singleValue(QStringLiteral("SELECT set_config('korva.date_style', current_setting('DateStyle'), false)"), {});
    // The last argument false makes the value last beyond the current transaction, for the
    // session.
    singleValue(QStringLiteral("SELECT set_config('korva.engines', $1, false)"), {QString::number(engines + 1)});
    singleValue(QStringLiteral("SELECT set_config('DateStyle', 'ISO, DMY', false)"), {});
}

void PostgresEngine::leaveConnection()
{
    const qlonglong engines = singleValue(QStringLiteral("SELECT current_setting('korva.engines', true)"), {}).toLongLong();
    singleValue(QStringLiteral("SELECT set_config('korva.engines', $1, false)"), {QString::number(qMax(engines - 1, 0LL))});
    // With two engines the first to leave reads 2, stores 1 and keeps the style; the second reads
    // 1, stores 0 and restores it.
    if (engines <= 1)
        singleValue(QStringLiteral("SELECT set_config('DateStyle', current_setting('korva.date_style'), false)"), {});
}

std::unique_ptr<PostgresEngine> PostgresEngine::attach(const QVariant &driverHandle)
{
    // Qt names the type after libpq's struct ("pg_conn*"), older Qt after the typedef.
    if (!driverHandle.isValid()
        || (qstrcmp(driverHandle.typeName(), "pg_conn*") != 0 && qstrcmp(driverHandle.typeName(), "PGconn*") != 0))
        throw DatabaseError(QStringLiteral("the PostgreSQL driver gives no connection handle"));
    // The variant holds the pointer itself, so constData() is the address of a pg_conn * and is
    // read through once. The type name must have been checked before this cast.
    pg_conn *connection = *static_cast<pg_conn *const *>(driverHandle.constData());
    if (!connection)
        throw DatabaseError(QStringLiteral("the PostgreSQL connection is closed"));
    return std::make_unique<PostgresEngine>(connection);
}

PostgresResult PostgresEngine::execPrepared(const PostgresStatement &statement, const std::vector<QVariant> &binds)
{
    // The expected count comes from the prepared statement, so a mismatch is reported with both
    // numbers before anything is sent.
    if (statement.parameterTypes.size() != binds.size())
        throw DatabaseError(QStringLiteral("statement expects %1 parameter(s), %2 given")
                                .arg(statement.parameterTypes.size())
                                .arg(binds.size()));
    // Must live until the call returns: it owns the texts that the pointer array refers to.
    const ParameterTexts parameters(binds);
    return PostgresResult(PQexecPrepared(m_connection, statement.name.constData(), parameters.count(),
                                         parameters.values(), nullptr, nullptr, 0));
}

void PostgresEngine::finishStreaming()
{
    if (PostgresRowStream *stream = m_stream) {
        // Cleared before reading, so that a call arriving here meanwhile finds nothing to finish,
        // and a takeRest() that throws is not tried again by the next statement.
        m_stream = nullptr;
        stream->takeRest();
    }
}

PostgresResult PostgresEngine::run(const QString &text, const std::vector<QVariant> &binds)
{
    finishStreaming();
    if (m_batchDepth > 0) {
        // Ran once in this batch already: its plan fits, and a failure now is undone
        // with the whole batch, so it needs no savepoint of its own.
        const PostgresStatement *proven = m_statements.find(text, binds);
        // The number tells this batch from earlier ones: a mark left by batch 4 does not count in
        // batch 5, where the first run goes through a scope again.
        if (proven && proven->batch == m_batch) {
            PostgresResult result = execPrepared(*proven, binds);
            if (!result.succeeded())
                throw DatabaseError(postgresErrorText(result.get(), postgresConnectionMessage(m_connection)));
            return result;
        }
    }
    PostgresStatementScope scope(m_connection);
    // Two attempts at most: only attempt 0 can reach the retry below, and a second failure is
    // thrown whatever its state.
    for (int attempt = 0;; ++attempt) {
        PostgresStatement &statement = m_statements.statement(text, binds, [&] { scope.undo(); });
        PostgresResult result = execPrepared(statement, binds);
        if (result.succeeded()) {
            scope.release();
            // Marked only after a success inside a batch; this is what lets run() and
            // executeMany() take their short way next time.
            if (m_batchDepth > 0)
                statement.batch = m_batch;
            return result;
        }
        // Both are copied out before the undo, because the connection's error message belongs to
        // its latest operation.
        const QString state = postgresSqlState(result.get());
        const QString message = postgresErrorText(result.get(), postgresConnectionMessage(m_connection));
        // 26000: the statement is gone (DISCARD ALL); 0A000: its plan no longer fits the tables.
        if (attempt == 0 && (state == QLatin1String("26000") || state == QLatin1String("0A000"))) {
            // Undo comes first: a surrounding transaction is in error now and would refuse the new
            // prepare. Forgetting the text then makes the next turn prepare it afresh.
            scope.undo();
            m_statements.forget(text);
            continue;
        }
        throw DatabaseError(message);
    }
}

QVariant PostgresEngine::singleValue(const QString &text, const std::vector<QVariant> &binds)
{
    PostgresCursor cursor(run(text, binds));
    // No row and a NULL in the first column look alike to the caller: both give an invalid
    // QVariant.
    return cursor.next() ? cursor.value(0) : QVariant();
}

void PostgresEngine::command(const QByteArray &sql)
{
    // This way bypasses the statement cache and opens no scope, as transaction commands need.
    // Nothing can be bound, so names must arrive already quoted.
    finishStreaming();
    postgresCommand(m_connection, sql);
}

std::unique_ptr<Cursor> PostgresEngine::query(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    finishStreaming();
    // Taken before the query is sent, since the connection then reports itself as active;
    // inTransaction() answers with this value while the stream is open.
    const bool inTransactionBefore = inTransaction();
    // On the heap because it outlives this call: on success it moves into the stream.
    auto scope = std::make_unique<PostgresStatementScope>(m_connection);
    for (int attempt = 0;; ++attempt) {
        const PostgresStatement &statement = m_statements.statement(sql.text, binds, [&] { scope->undo(); });
        if (statement.parameterTypes.size() != binds.size())
            throw DatabaseError(QStringLiteral("statement expects %1 parameter(s), %2 given")
                                    .arg(statement.parameterTypes.size())
                                    .arg(binds.size()));
        const ParameterTexts parameters(binds);
        if (!PQsendQueryPrepared(m_connection, statement.name.constData(), parameters.count(), parameters.values(),
                                 nullptr, nullptr, 0))
            throw DatabaseError(postgresErrorText(nullptr, postgresConnectionMessage(m_connection)));
        PQsetSingleRowMode(m_connection); // refused: the rows come in one result, which the stream reads as well
        // The first result already shows whether the statement started. An error before the first
        // row can still be retried here; a later one meets the stream.
        PostgresResult first(PQgetResult(m_connection));
        if (first.succeeded()) {
            auto stream = std::make_unique<PostgresRowStream>(m_connection, std::move(first), std::move(scope),
                                                              [this] { m_stream = nullptr; });
            // The caller owns the stream and the engine keeps only this bare pointer, which the
            // callback above clears.
            m_stream = stream.get();
            m_streamInTransaction = inTransactionBefore;
            return stream;
        }
        const QString state = postgresSqlState(first.get());
        const QString message = postgresErrorText(first.get(), postgresConnectionMessage(m_connection));
        // libpq takes no new command until PQgetResult() has returned null, so the rest is read
        // off before the undo or the exception.
        while (PGresult *rest = PQgetResult(m_connection))
            PQclear(rest);
        // 26000: the statement is gone (DISCARD ALL); 0A000: its plan no longer fits the tables.
        if (attempt == 0 && (state == QLatin1String("26000") || state == QLatin1String("0A000"))) {
            scope->undo();
            m_statements.forget(sql.text);
            continue;
        }
        throw DatabaseError(message);
    }
}

qint64 PostgresEngine::execute(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    const PostgresResult result = run(sql.text, binds);
    // As on the other engines, the rows of a query are no rows affected.
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        return 0;
    // The count comes as text: "3" after an update of three rows, and empty for commands that have
    // none, which gives 0.
    return QByteArray(PQcmdTuples(result.get())).toLongLong();
}

// Inside a write batch a statement already proven in it runs pipelined: a failure is
// undone with the whole batch, as when it runs alone. Elsewhere each row keeps the
// savepoint of its own that execute() gives it.
qint64 PostgresEngine::executeMany(const EngineSql &sql, const std::vector<std::vector<QVariant>> &rows)
{
    if (m_batchDepth == 0)
        return SqlEngine::executeMany(sql, rows);
    finishStreaming();
    constexpr int rowsPerFlush = 500; // keeps the answers well inside the socket's buffers
    qint64 affected = 0;
    PostgresPipeline pipeline(m_connection);
    // The first row normally goes through execute(), which proves the statement. Of 1200 rows with
    // values of the same types, one runs alone, two flushes take 500 each and the last takes 199.
    for (const std::vector<QVariant> &binds : rows) {
        // Looked up for each row, because the match depends on the binds too and execute() can
        // change the cache.
        const PostgresStatement *proven = m_statements.find(sql.text, binds);
        if (!proven || proven->batch != m_batch || proven->parameterTypes.size() != binds.size()) {
            // The pipeline is emptied first: execute() waits for its own answer, which libpq does
            // not allow in pipeline mode. It also keeps the rows in order.
            affected += pipeline.flush();
            affected += execute(sql, binds);
            continue;
        }
        pipeline.send(proven->name, binds);
        if (pipeline.pending() >= rowsPerFlush)
            affected += pipeline.flush();
    }
    return affected + pipeline.flush();
}

void PostgresEngine::checkSyntax(const QString &text)
{
    finishStreaming();
    PostgresStatementScope scope(m_connection);
    // Preparing parses the text and resolves its names without running it. The empty name is
    // reused by the next unnamed prepare, so checks leave no pile of statements on the server.
    const PostgresResult result(PQprepare(m_connection, "", text.toUtf8().constData(), 0, nullptr));
    if (!result.succeeded())
        throw DatabaseError(postgresErrorText(result.get(), postgresConnectionMessage(m_connection)));
    scope.release();
}

void PostgresEngine::begin()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("a transaction is already active"));
    command("BEGIN ISOLATION LEVEL READ COMMITTED");
    // With no count, releasing savepoints inside an explicit transaction does not commit it.
    m_implicitSavepoints.reset();
}

void PostgresEngine::commitTransaction()
{
    // Needed here because COMMIT goes straight to postgresCommand(), not through command().
    finishStreaming();
    m_implicitSavepoints.reset();
    const PostgresResult result = postgresCommand(m_connection, "COMMIT");
    // A transaction that had failed ends with ROLLBACK, without an error of its own.
    if (qstrcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw DatabaseError(QStringLiteral("the transaction was rolled back: a statement in it had failed"));
}

void PostgresEngine::commit()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("cannot commit: no transaction is active"));
    commitTransaction();
}

void PostgresEngine::rollback()
{
    // Without a transaction this is all that happens, so a rollback with nothing open is no error.
    m_implicitSavepoints.reset();
    if (inTransaction())
        command("ROLLBACK");
}

bool PostgresEngine::inTransaction() const
{
    if (m_stream)
        return m_streamInTransaction; // the connection says "active" while the rows come in
    const PGTransactionStatusType status = PQtransactionStatus(m_connection);
    // A failed transaction still counts: it stays open until someone rolls it back.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PostgresEngine::savepoint(const QString &name)
{
    if (!inTransaction()) {
        command("BEGIN ISOLATION LEVEL READ COMMITTED");
        // PostgreSQL refuses SAVEPOINT outside a transaction, so one is begun. Zero, unlike no
        // value, marks it as begun here: two nested savepoints count 1 and 2, their releases 1 and
        // 0, and the 0 commits.
        m_implicitSavepoints = 0;
    }
    command("SAVEPOINT " + quotedIdentifier(name).toUtf8());
    if (m_implicitSavepoints)
        ++*m_implicitSavepoints;
}

void PostgresEngine::releaseSavepoint(const QString &name)
{
    command("RELEASE SAVEPOINT " + quotedIdentifier(name).toUtf8());
    if (m_implicitSavepoints && --*m_implicitSavepoints == 0)
        commitTransaction();
}

void PostgresEngine::rollbackToSavepoint(const QString &name)
{
    // The savepoint survives a rollback to it, so the count stays as it is and the release is
    // still due.
    command("ROLLBACK TO SAVEPOINT " + quotedIdentifier(name).toUtf8());
}

void PostgresEngine::beginBatch()
{
    // Only the outermost call takes a new number. Two nested batches go through depths 1, 2, 1, 0
    // while m_batch rises once, so statements proven in the outer one stay proven in the inner
    // one.
    if (m_batchDepth++ == 0)
        ++m_batch;
}

void PostgresEngine::endBatch()
{
    // A surplus call at depth 0 changes nothing.
    if (m_batchDepth > 0)
        --m_batchDepth;
}

bool PostgresEngine::copyRows(const QString &table, const QStringList &columns,
                              const std::vector<std::vector<QVariant>> &rows)
{
    finishStreaming();
    // Declared before the copy so that it is destroyed after it: when a row throws, the copy is
    // abandoned first, and the connection must be out of COPY before it takes other commands.
    PostgresStatementScope scope(m_connection);
    PostgresCopy copy(m_connection, table, columns);
    for (const std::vector<QVariant> &row : rows)
        copy.add(row);
    copy.finish();
    // Only after finish(), which is where the server accepts or refuses the rows.
    scope.release();
    return true;
}

void PostgresEngine::setContext(const QString &nameSpace, const QString &attribute, const QVariant &value)
{
    const auto text = postgresParameterText(value);
    singleValue(QStringLiteral("SELECT set_config($1, $2, false)"),
                {settingName(nameSpace, attribute), text ? QString::fromUtf8(*text) : QString()});
}

QVariant PostgresEngine::context(const QString &nameSpace, const QString &attribute)
{
    // This one attribute is answered by a server function, so a value stored under its name with
    // setContext() is not what comes back.
    if (nameSpace.compare(QLatin1String("USERENV"), Qt::CaseInsensitive) == 0
        && attribute.compare(QLatin1String("SESSIONID"), Qt::CaseInsensitive) == 0)
        return singleValue(QStringLiteral("SELECT ora_session_id()"), {});
    // An attribute never set gives NULL through the true, one holding empty text through nullif,
    // so callers see no difference between them.
    return singleValue(QStringLiteral("SELECT nullif(current_setting($1, true), '')"), {settingName(nameSpace, attribute)});
}

void PostgresEngine::setRole(const QString &role, const QString &password)
{
    const QString refusal = QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role.toUpper());
    // to_regclass() gives NULL for a missing table where a query would fail, so a database without
    // the table gives the same refusal as a wrong password.
    if (singleValue(QStringLiteral("SELECT to_regclass('public.ora_roles') IS NOT NULL"), {}).toLongLong() != 1)
        throw DatabaseError(refusal);
    auto cursor = query({QStringLiteral("SELECT salt, password_hash FROM public.ora_roles WHERE name = $1"), {}, true},
                        {role.toUpper()});
    // A NULL hash, which setRolePassword() stores for an empty password, refuses the role whatever
    // password is given.
    if (!cursor->next() || cursor->value(1).isNull()
        || passwordHash(cursor->value(0).toString(), password) != cursor->value(1).toString())
        throw DatabaseError(refusal);
    // The role is recorded as a session setting that context() can read; the server's own current
    // role stays as it was. The cursor may still be streaming here, and run() finishes it first.
    setContext(QStringLiteral("USERENV"), QStringLiteral("ROLE"), role.toUpper());
}

void PostgresEngine::setRolePassword(const QString &role, const QString &password)
{
    // A fresh salt on each call gives equal passwords different hashes, also when the same role
    // sets the same one again.
    const QString salt = QString::number(QRandomGenerator::system()->generate64(), 16);
    const QVariant hash = password.isEmpty() ? QVariant() : QVariant(passwordHash(salt, password));
    run(QStringLiteral("INSERT INTO public.ora_roles (name, salt, password_hash) VALUES ($1, $2, $3) "
                       "ON CONFLICT (name) DO UPDATE SET salt = excluded.salt, password_hash = excluded.password_hash"),
        {role.toUpper(), salt, hash});
}

void PostgresEngine::createSystemObjects()
{
    runScript(postgresSystemObjects());
}

void PostgresEngine::runScript(const QString &script)
{
    finishStreaming();
    // A transaction of its own when the caller has none: the script is all or nothing.
    const bool own = !inTransaction();
    if (own)
        begin();
    try {
        PostgresStatementScope scope(m_connection);
        // "already exists, skipping" notices are no news to anyone.
        const QVariant level = singleValue(QStringLiteral("SELECT current_setting('client_min_messages')"), {});
        // The last argument true ties the level to the transaction, so a rollback takes it back
        // too. On success it is put back by hand, for a caller whose transaction goes on.
        singleValue(QStringLiteral("SELECT set_config('client_min_messages', 'warning', true)"), {});
        // A prepared statement holds a single command, so a script of several cannot go through
        // run().
        command(script.toUtf8());
        singleValue(QStringLiteral("SELECT set_config('client_min_messages', $1, true)"), {level});
        // Released before the commit, since savepoints end with their transaction.
        scope.release();
        if (own)
            commitTransaction();
    } catch (...) {
        // The scope is local to the try block and already destroyed here. A transaction of the
        // caller's is left open for the caller to decide.
        if (own)
            rollback();
        throw;
    }
}

void PostgresEngine::refreshCatalog()
{
    finishStreaming();
    // Changed tables can leave prepared plans outdated, so they are dropped before the catalog
    // queries prepare theirs.
    m_statements.clear();
    loadSchemas();
    loadRoutines();
}

void PostgresEngine::loadSchemas()
{
    m_schemas.clear();
    // The underscore is escaped because it stands for any character in LIKE: unescaped, the
    // pattern would also drop a schema named "pgdata".
    auto cursor = query({QStringLiteral("SELECT nspname::text FROM pg_catalog.pg_namespace "
                                        "WHERE nspname NOT LIKE 'pg\\_%' AND nspname <> 'information_schema'"),
                         {}, true},
                        {});
    while (cursor->next())
        m_schemas.insert(cursor->value(0).toString().toLower());
}

void PostgresEngine::loadRoutines()
{
    m_routines.clear();
    // Routines of public are left out here, though loadSchemas() keeps that schema. The order by
    // oid makes the choice among overloads repeatable: the lowest oid wins.
    auto cursor = query(
        {QStringLiteral("SELECT n.nspname::text, p.proname::text, p.prokind::text, p.pronargs, "
                        "array_to_string(p.proargnames[1:p.pronargs], ',') "
                        "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                        "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname NOT IN ('information_schema', 'public') "
                        "AND p.prokind IN ('f', 'p') ORDER BY p.oid"),
         {}, true},
        {});
    while (cursor->next()) {
        const QString schema = cursor->value(0).toString();
        const QString function = cursor->value(1).toString();
        RoutineInfo info;
        info.name = oracleRoutineName(schema, function).toLower();
        if (m_routines.contains(info.name))
            continue; // an overload: the first one answers for the name
        info.isFunction = cursor->value(2).toString() == QLatin1String("f");
        const int count = int(cursor->value(3).toLongLong());
        const QStringList names = cursor->value(4).toString().split(u',', Qt::SkipEmptyParts);
        // Parameters without a name get one from their position: two parameters and an empty name
        // list give p1 and p2.
        for (int i = 0; i < count; ++i)
            info.parameters << (i < names.size() ? names.at(i).toLower() : QStringLiteral("p%1").arg(i + 1));
        // Keeps the catalog's spelling for calls, while info.name is the lower-case key:
        // korva.pkg_korva__get_empresa is found as korva.pkg_korva.get_empresa.
        info.nativeName = quotedIdentifier(schema) + u'.' + quotedIdentifier(function);
        m_routines.insert(info.name, info);
    }
}

const RoutineInfo *PostgresEngine::findRoutine(const QString &lowerCaseName) const
{
    // The pointer leads into m_routines, so it must not be kept across refreshCatalog(), which
    // clears the table.
    const auto it = m_routines.constFind(lowerCaseName);
    return it == m_routines.constEnd() ? nullptr : &it.value();
}

bool PostgresEngine::isSchema(const QString &lowerCaseName) const
{
    // The names were lowered when loaded and the comparison is exact, so one with capitals is not
    // found.
    return m_schemas.contains(lowerCaseName);
}

} // namespace korva::db
