/*
 * Runs Oracle-dialect SQL on a SQLite or PostgreSQL connection, either one handed in by
 * setHandle() or one opened from the session's parameters. A statement goes through translate(),
 * has its named parameters laid out by bindValues() and is passed to the engine; a block goes to
 * BlockRunner, which runs its steps in turn over shared variables. The engine and the translator
 * exist only between setHandle() and detach(), and the calls that need them throw or connect
 * first. Registered queries are borrowed pointers, which the destructor detaches.
 */
#include "Database.h"

#include "BindCondition.h"
#include "DatabaseError.h"
#include "FaultInjectingEngine.h"
#include "OracleTranslator.h"
#include "PostgresConnection.h"
#include "PostgresEngine.h"
#include "Query.h"
#include "SqliteEngine.h"
#include "Translation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <optional>
#include <sqlite3.h>

namespace korva::db {

namespace {

// Stops runaway recursion: the outer block runs at depth 0 and each call adds one, so 32 nested
// calls run and the 33rd throws.
constexpr int maxCallDepth = 32;

std::unique_ptr<SqlEngine> engineFor(QSqlDatabase &connection)
{
    if (!connection.isOpen())
        throw DatabaseError(QStringLiteral("the database connection is not open"));
    const QString driver = connection.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        const QVariant handle = connection.driver()->handle();
        // The type name is checked before the cast below, because the variant's bytes are read as
        // a sqlite3 pointer.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DatabaseError(QStringLiteral("the SQLite driver gives no connection handle"));
        sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
        if (!db)
            throw DatabaseError(QStringLiteral("the SQLite connection is closed"));
        return std::make_unique<SqliteEngine>(db);
    }
    if (driver == QLatin1String("QPSQL"))
        return PostgresEngine::attach(connection.driver()->handle());
    throw DatabaseError(QStringLiteral("database driver %1 is not supported").arg(driver));
}

// A NULL keeps the type of its kind, as an Oracle bind does: the server can type a
// parameter whose place says nothing ("decode(:x, NULL, ...)").
QVariant typedNull(const QVariant &v, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number:
        return QVariant(QMetaType::fromType<double>());
    case FieldKind::Integer:
        return QVariant(QMetaType::fromType<qlonglong>());
    case FieldKind::Text:
        return QVariant(QMetaType::fromType<QString>());
    case FieldKind::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case FieldKind::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case FieldKind::Unknown:
        break;
    }
    return v.isValid() ? QVariant(v.metaType()) : QVariant();
}

} // namespace

// Brings a value to its field's kind, but passes it on unchanged when it does not convert. For a
// Number, "12.5" becomes 12.5 while "12,5" stays text and is left to the engine.
QVariant bindValue(const QVariant &v, FieldKind kind)
{
    if (v.isNull() || !v.isValid())
        return typedNull(v, kind);
    switch (kind) {
    case FieldKind::Number: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case FieldKind::Integer: {
        bool ok = false;
        const qlonglong i = v.toLongLong(&ok);
        return ok ? QVariant(i) : v;
    }
    case FieldKind::Text:
        return QVariant(v.toString());
    case FieldKind::DateTime:
        return v.canConvert<QDateTime>() && v.toDateTime().isValid() ? QVariant(v.toDateTime()) : v;
    case FieldKind::Blob:
        return QVariant(v.toByteArray());
    case FieldKind::Unknown:
        break;
    }
    return v;
}

namespace {

// The values a block's statements bind: the caller's own until a SELECT INTO sets one,
// then a copy of them (the caller's stay as they were).
class BlockVariables {
public:
    // Keeps a pointer to the caller's parameters, so they must outlive this object.
    explicit BlockVariables(const Params &given) : m_given(&given) {}
    const Params &values() const { return m_own ? *m_own : *m_given; }
    void set(const QString &name, const QVariant &value)
    {
        if (!m_own)
            m_own = *m_given;
        m_own->set(name, value);
    }

private:
    const Params *m_given;
    std::optional<Params> m_own;
};

// Runs the steps of a BEGIN ... END block with its variables.
class BlockRunner {
public:
    BlockRunner(SqlEngine &engine, OracleTranslator &translator) : m_engine(engine), m_translator(translator) {}

    // The result is the row count of the last step alone, not a sum: an UPDATE of 5 rows followed
    // by a SELECT INTO gives 0. An empty list also gives 0. IF branches come back here at the same
    // depth.
    qint64 run(const std::vector<BlockStep> &steps, BlockVariables &variables, int depth)
    {
        if (depth > maxCallDepth)
            throw DatabaseError(QStringLiteral("ORA-06550: routine calls nested too deeply"));
        qint64 rows = 0;
        for (const BlockStep &step : steps)
            rows = runStep(step, variables, depth);
        return rows;
    }

private:
    // Enforces SELECT INTO's rule of exactly one row. The values are copied out before the second
    // next(), because moving the cursor leaves the first row behind.
    std::vector<QVariant> oneRow(const EngineSql &sql, const BlockVariables &variables)
    {
        auto cursor = m_engine.query(sql, bindValues(sql.paramNames, variables.values()));
        if (!cursor->next())
            throw DatabaseError(QStringLiteral("ORA-01403: no data found"));
        std::vector<QVariant> values;
        for (int i = 0; i < cursor->columnCount(); ++i)
            values.push_back(cursor->value(i));
        if (cursor->next())
            throw DatabaseError(QStringLiteral("ORA-01422: exact fetch returns more than requested number of rows"));
        return values;
    }

    // Decided on the values bound when it can be, otherwise by the engine.
    bool holds(const BlockStep &step, const BlockVariables &variables)
    {
        if (step.bindCondition) {
            const auto decided =
                step.bindCondition->holds(step.sql.paramNames, bindValues(step.sql.paramNames, variables.values()));
            if (decided)
                return *decided;
        }
        // The translated condition counts as true only when its first column is 1; a NULL converts
        // to 0 and takes the ELSE.
        return oneRow(step.sql, variables).front().toInt() == 1;
    }

    qint64 runStep(const BlockStep &step, BlockVariables &variables, int depth)
    {
        switch (step.kind) {
        case BlockStep::Kind::Exec:
            return m_engine.execute(step.sql, bindValues(step.sql.paramNames, variables.values()));
        case BlockStep::Kind::SelectInto: {
            const auto values = oneRow(step.sql, variables);
            // Names and values pair up by position until the shorter list ends. oneRow() has
            // already checked the row count, so a failed fetch leaves the variables as they were.
            for (qsizetype i = 0; i < step.intoNames.size() && size_t(i) < values.size(); ++i)
                variables.set(step.intoNames[i], values[size_t(i)]);
            return 0;
        }
        case BlockStep::Kind::If:
            return run(holds(step, variables) ? step.thenSteps : step.elseSteps, variables, depth);
        case BlockStep::Kind::Call:
            return call(step, variables, depth);
        case BlockStep::Kind::Raise: {
            const auto values = oneRow(step.sql, variables);
            // The sign is dropped and the code padded to five digits: -20001 gives ORA-20001 and
            // -942 gives ORA-00942.
            const int code = std::abs(values[0].toInt());
            throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(values[1].toString()));
        }
        case BlockStep::Kind::SetContext: {
            const auto values = oneRow(step.sql, variables);
            m_engine.setContext(values[0].toString(), values[1].toString(), values[2]);
            return 0;
        }
        case BlockStep::Kind::Nothing:
            return 0;
        }
        return 0;
    }

    // Evaluates the arguments in the caller's variables, then runs the routine's body with a set
    // of its own, so nothing the body assigns comes back to the caller.
    qint64 call(const BlockStep &step, const BlockVariables &variables, int depth)
    {
        const RoutineInfo *routine = m_engine.findRoutine(step.routine);
        if (!routine)
            throw DatabaseError(QStringLiteral("ORA-06550: routine %1 does not exist").arg(step.routine));
        Params arguments;
        if (!step.sql.text.isEmpty()) {
            const auto values = oneRow(step.sql, variables);
            // A parameter beyond the arguments given stays unset, and a statement that binds it
            // fails with ORA-01008.
            for (qsizetype i = 0; i < routine->parameters.size() && size_t(i) < values.size(); ++i)
                arguments.set(routine->parameters[i], values[size_t(i)]);
        }
        const auto body = m_translator.procedureBody(*routine);
        BlockVariables inside(arguments);
        return run(body->steps, inside, depth + 1);
    }

    SqlEngine &m_engine;
    OracleTranslator &m_translator;
};

// Whatever a block writes stays only when the whole block succeeds.
class SavepointGuard {
public:
    SavepointGuard(SqlEngine &engine, const QString &name) : m_engine(engine), m_name(name) { m_engine.savepoint(m_name); }
    ~SavepointGuard()
    {
        if (m_released)
            return;
        try {
            // Rolling back keeps the savepoint itself, so it is released as well. A DatabaseError
            // is swallowed because this may run while another exception is on its way, and a
            // second one leaving a destructor would end the program.
            m_engine.rollbackToSavepoint(m_name);
            m_engine.releaseSavepoint(m_name);
        } catch (const DatabaseError &) {
            // The connection already dropped the savepoint (a failed COMMIT, a lost connection).
        }
    }
    void release()
    {
        m_engine.releaseSavepoint(m_name);
        // Set only after the engine accepted the release: if that throws, the destructor still
        // rolls back.
        m_released = true;
    }

private:
    SqlEngine &m_engine;
    QString m_name;
    bool m_released = false;
};

} // namespace

// Lays the values out in the order of names, one for each entry, so a name listed twice gets its
// value twice.
std::vector<QVariant> bindValues(const QStringList &names, const Params &params)
{
    std::vector<QVariant> values;
    values.reserve(size_t(names.size()));
    for (const QString &name : names) {
        const Param *param = params.find(name);
        if (!param)
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name));
        values.push_back(bindValue(param->value, param->kind));
    }
    return values;
}


Database::Database() : m_name(QStringLiteral("Data_Base")) {}

Database::~Database()
{
    for (Query *query : m_queries)
        query->m_database = nullptr;
    m_queries.clear();
    detach();
    dropOwnConnection();
}

// Splits at the first equals sign and returns the rest untrimmed: "PATH = a=b" gives " a=b". The
// first matching line wins. A missing name and an empty value look alike here; hasParam() tells
// them apart.
QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool Database::hasParam(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Database::open()
{
    if (connected())
        return;
    const QString server = paramValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw DatabaseError(QStringLiteral("the session %1 has no SERVER NAME to connect to").arg(m_name));
    // A fresh name for each attempt keeps this connection apart from others in Qt's process-wide
    // list, where adding a name again replaces the old connection.
    m_ownConnection = QStringLiteral("korva-own-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        if (isPostgresUri(server))
            m_ownHandle = std::make_unique<QSqlDatabase>(openPostgresConnection(server, m_ownConnection));
        else
            openSqliteConnection(server);
    } catch (...) {
        // m_ownHandle may not exist yet, in which case dropOwnConnection() returns early and the
        // name has to be cleared here.
        dropOwnConnection();
        m_ownConnection.clear();
        throw;
    }
    try {
        setHandle(m_ownHandle.get());
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        // A failure here, even in afterConnect, undoes the whole opening, so no half-prepared
        // session is left connected.
        close();
        throw;
    }
}

void Database::openSqliteConnection(const QString &server)
{
    const QString path = server.startsWith(QLatin1String("sqlite:")) ? server.mid(7) : server;
    // SQLite would create a missing file and open an empty database, so its absence is reported
    // first.
    if (!QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("database file %1 does not exist").arg(path));
    m_ownHandle = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ownConnection));
    m_ownHandle->setDatabaseName(path);
    if (!m_ownHandle->open()) {
        const QString message = m_ownHandle->lastError().text();
        dropOwnConnection();
        throw DatabaseError(QStringLiteral("cannot open %1: %2").arg(path, message));
    }
}

void Database::close()
{
    // Order matters: the queries close while the engine still exists, and the engine goes before
    // the connection whose handle it uses.
    closeDataSets();
    detach();
    dropOwnConnection();
}

void Database::dropOwnConnection()
{
    if (!m_ownHandle)
        return;
    m_ownHandle->close();
    // Qt wants no QSqlDatabase object left for a name when it is removed, so this one goes first.
    m_ownHandle.reset();
    QSqlDatabase::removeDatabase(m_ownConnection);
    m_ownConnection.clear();
}

void Database::ensureConnected()
{
    if (!m_engine)
        open();
}

void Database::registerQuery(Query *query)
{
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Database::unregisterQuery(Query *query)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

void Database::closeDataSets()
{
    // Works on a copy, so a query that registers or unregisters itself while closing cannot upset
    // the loop.
    const auto queries = m_queries;
    for (Query *query : queries)
        query->close();
}

void Database::detach()
{
    // The translator was given a pointer to the engine, so it goes first.
    m_translator.reset();
    m_engine.reset();
    m_handle = nullptr;
}

void Database::setHandle(QSqlDatabase *connection)
{
    detach();
    // Switching to another connection, or to none, also closes the one opened by open(). Passing
    // that same connection keeps it.
    if (m_ownHandle && connection != m_ownHandle.get())
        dropOwnConnection();
    if (!connection)
        return;
    m_engine = engineFor(*connection);
    m_translator = std::make_unique<OracleTranslator>(m_engine->dialect(), m_engine.get());
    m_handle = connection;
}

void Database::setFaultPlan(std::shared_ptr<FaultPlan> plan)
{
    // An existing wrapper is taken off first, so plans do not stack and a null plan restores the
    // plain engine. With no engine the plan is dropped, and a later setHandle() starts without
    // one.
    if (auto *wrapper = dynamic_cast<FaultInjectingEngine *>(m_engine.get()))
        m_engine = wrapper->release();
    if (plan && m_engine)
        m_engine = std::make_unique<FaultInjectingEngine>(std::move(m_engine), std::move(plan));
}

SqlEngine &Database::engine() const
{
    if (!m_engine)
        throw DatabaseError(QStringLiteral("the database session is not connected"));
    return *m_engine;
}

OracleTranslator &Database::translator() const
{
    engine();
    return *m_translator;
}

TranslationPtr Database::translate(const QString &oracleSql) const
{
    try {
        return translator().translate(oracleSql);
    } catch (const SqlSyntaxError &) {
        // Malformed text: report what the engine itself says of it, when it says anything.
        engine().checkSyntax(oracleSql);
        throw;
    }
}

std::unique_ptr<Cursor> Database::openQuery(const QString &oracleSql, const Params &params)
{
    ensureConnected();
    const auto translation = translate(oracleSql);
    if (translation->kind != Translation::Kind::Statement || !translation->sql.returnsRows)
        throw DatabaseError(QStringLiteral("the statement is not a query"));
    return engine().query(translation->sql, bindValues(translation->sql.paramNames, params));
}

qint64 Database::execSql(const QString &oracleSql, const Params &params)
{
    ensureConnected();
    const auto translation = translate(oracleSql);
    switch (translation->kind) {
    case Translation::Kind::Statement:
        return engine().execute(translation->sql, bindValues(translation->sql.paramNames, params));
    case Translation::Kind::SetRole:
        engine().setRole(translation->roleName, translation->rolePassword);
        return 0;
    case Translation::Kind::Block: {
        BlockVariables variables(params);
        BlockRunner runner(engine(), translator());
        if (!translation->undoAsWhole)
            return runner.run(translation->steps, variables, 0);
        // If a step throws, leaving this scope without release() rolls back what the earlier steps
        // wrote.
        SavepointGuard guard(engine(), QStringLiteral("ora_block"));
        const qint64 rows = runner.run(translation->steps, variables, 0);
        guard.release();
        return rows;
    }
    }
    return 0;
}

TranslationPtr Database::prepare(const QString &oracleSql)
{
    ensureConnected();
    return translate(oracleSql);
}

// The values must already be in the order of the translation's paramNames, as bindValues() gives
// them; no conversion is done here.
qint64 Database::execPrepared(const TranslationPtr &translation, const std::vector<QVariant> &binds)
{
    if (translation->kind != Translation::Kind::Statement)
        throw DatabaseError(QStringLiteral("a block takes its values by name (execSql)"));
    return engine().execute(translation->sql, binds);
}

qint64 Database::execPreparedRows(const TranslationPtr &translation, const std::vector<std::vector<QVariant>> &rows)
{
    if (translation->kind != Translation::Kind::Statement)
        throw DatabaseError(QStringLiteral("a block takes its values by name (execSql)"));
    return engine().executeMany(translation->sql, rows);
}

// Connects first if need be, unlike commit() and rollback(), which throw when there is no session.
void Database::startTransaction()
{
    ensureConnected();
    if (engine().inTransaction())
        throw DatabaseError(QStringLiteral("a transaction is already active"));
    engine().begin();
}

void Database::commit()
{
    engine().commit();
}

void Database::rollback()
{
    engine().rollback();
}

// False without a session, where engine() would throw.
bool Database::inTransaction() const
{
    return m_engine && m_engine->inTransaction();
}

} // namespace korva::db
