/*
 * Runs SQL on one SQLite connection and supplies Oracle features on top of it: session context,
 * roles, sequences, stored routines and session tables. query() and execute() lease prepared
 * statements from a cache and bind values by position, while exec() passes raw text straight to
 * SQLite. Schemas, routines and date columns are looked up in memory; refreshCatalog() fills those
 * sets, so it must run again after such objects change in the database. Errors from SQLite are
 * thrown as DatabaseError.
 */
#include "SqliteEngine.h"

#include "DatabaseError.h"
#include "SqliteCursor.h"
#include "SqliteFunctions.h"
#include "SqliteSessionTables.h"
#include "SqliteValues.h"
#include "Translation.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace korva::db {

SqliteEngine::SqliteEngine(sqlite3 *db) : m_db(db), m_statements(db)
{
    attachSqliteFunctions(m_db, this);
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(QStringLiteral("PRAGMA case_sensitive_like = ON")); // Oracle's LIKE minds the case
    exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ora_context (NAMESPACE TEXT NOT NULL, ATTRIBUTE TEXT NOT NULL, "
                        "VALUE TEXT, PRIMARY KEY (NAMESPACE, ATTRIBUTE))"));
    // The temporary table belongs to the connection, so an id that is already there is kept. A new
    // one lies between 1 and 1999999999, as the upper bound is exclusive.
    if (context(QStringLiteral("USERENV"), QStringLiteral("SESSIONID")).isNull())
        setContext(QStringLiteral("USERENV"), QStringLiteral("SESSIONID"),
                   QVariant(qlonglong(QRandomGenerator::system()->bounded(1, 2000000000))));
    refreshCatalog();
}

SqliteEngine::~SqliteEngine()
{
    // The cached statements go first, while the functions they may call are still attached.
    m_statements.clear();
    // The LIKE setting applies to the whole connection, so it is put back only if
    // detachSqliteFunctions() returns true.
    if (detachSqliteFunctions(m_db, this))
        sqlite3_exec(m_db, "PRAGMA case_sensitive_like = OFF", nullptr, nullptr, nullptr);
}

// Runs every statement in the text up to the first error. Outside a transaction, the ones before
// the error stay in effect.
void SqliteEngine::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free() releases SQLite's buffer.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void SqliteEngine::bindAll(sqlite3_stmt *statement, const std::vector<QVariant> &binds)
{
    // This is the highest parameter number, not the number of places: a statement that uses ?1
    // twice expects one value. Parameters count from 1, the vector from 0.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != int(binds.size()))
        throw DatabaseError(QStringLiteral("statement expects %1 parameter(s), %2 given").arg(expected).arg(binds.size()));
    for (int i = 0; i < expected; ++i)
        bindSqliteValue(statement, i + 1, binds[size_t(i)]);
}

std::unique_ptr<Cursor> SqliteEngine::query(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    auto lease = std::make_unique<SqliteStatementLease>(m_statements, sql.text);
    bindAll(lease->get(), binds);
    // The lease moves into the cursor, so the statement remains taken until the caller drops the
    // cursor.
    return std::make_unique<SqliteCursor>(std::move(lease));
}

qint64 SqliteEngine::execute(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    SqliteStatementLease lease(m_statements, sql.text);
    sqlite3_stmt *statement = lease.get();
    bindAll(statement, binds);
    int rc;
    // Rows are thrown away, but the statement must be stepped to its end for all its work to be
    // done.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // After a SELECT, sqlite3_changes() would still show the count of an earlier write, so
    // statements with result columns report 0. That includes writes with RETURNING.
    return sqlite3_column_count(statement) > 0 ? 0 : sqlite3_changes(m_db);
}

// Compiles without running. SQLite compiles just the first statement of the text here.
void SqliteEngine::checkSyntax(const QString &text)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    // On failure the pointer is null and finalizing it does nothing, so the error message is still
    // there to be read.
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqliteEngine::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void SqliteEngine::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void SqliteEngine::rollback()
{
    // SQLite rejects ROLLBACK outside a transaction, and some errors make it roll back by itself,
    // so calling this afterwards must do no harm.
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

bool SqliteEngine::inTransaction() const
{
    // Autocommit is off while a transaction is open, including one that was started by an
    // outermost SAVEPOINT.
    return sqlite3_get_autocommit(m_db) == 0;
}

// The name goes into the SQL unquoted here and in the two methods below, so it must be a plain
// identifier.
void SqliteEngine::savepoint(const QString &name)
{
    exec(QStringLiteral("SAVEPOINT ") + name);
}

void SqliteEngine::releaseSavepoint(const QString &name)
{
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

// Undoes the changes but leaves the savepoint open; releaseSavepoint() is still needed to remove
// it.
void SqliteEngine::rollbackToSavepoint(const QString &name)
{
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

void SqliteEngine::setContext(const QString &nameSpace, const QString &attribute, const QVariant &value)
{
    EngineSql sql;
    // Oracle treats an empty string as null, so both delete the entry, and context() then returns
    // a null QVariant.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
        sql.text = QStringLiteral("DELETE FROM temp.ora_context WHERE NAMESPACE = ?1 AND ATTRIBUTE = ?2");
        execute(sql, {nameSpace.toUpper(), attribute.toUpper()});
        return;
    }
    sql.text = QStringLiteral("INSERT OR REPLACE INTO temp.ora_context (NAMESPACE, ATTRIBUTE, VALUE) VALUES (?1, ?2, ?3)");
    execute(sql, {nameSpace.toUpper(), attribute.toUpper(), value});
}

// Both keys are upper-cased here as in setContext(), so callers may use any case. A missing entry
// gives a null QVariant.
QVariant SqliteEngine::context(const QString &nameSpace, const QString &attribute)
{
    EngineSql sql;
    sql.text = QStringLiteral("SELECT VALUE FROM temp.ora_context WHERE NAMESPACE = ?1 AND ATTRIBUTE = ?2");
    auto cursor = query(sql, {nameSpace.toUpper(), attribute.toUpper()});
    return cursor->next() ? cursor->value(0) : QVariant();
}

namespace {

// Stored hashes depend on this exact recipe: salt first, then password, as UTF-8, in lower-case
// hex. Changing it would make setRole() refuse every password already stored.
QString passwordHash(const QString &salt, const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

// A missing roles table, an unknown role, a role without a hash and a wrong password all end in
// the same message. On success the role is just recorded in the session context, in upper case.
void SqliteEngine::setRole(const QString &role, const QString &password)
{
    const QString refusal = QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role.toUpper());
    if (!tableExists(QStringLiteral("sys.roles")))
        throw DatabaseError(refusal);
    EngineSql sql;
    sql.text = QStringLiteral("SELECT SALT, PASSWORD_HASH FROM \"sys.roles\" WHERE NAME = ?1");
    auto cursor = query(sql, {role.toUpper()});
    if (!cursor->next() || cursor->value(1).isNull()
        || passwordHash(cursor->value(0).toString(), password) != cursor->value(1).toString())
        throw DatabaseError(refusal);
    setContext(QStringLiteral("USERENV"), QStringLiteral("ROLE"), role.toUpper());
}

void SqliteEngine::setRolePassword(const QString &role, const QString &password)
{
    const QString salt = QString::number(QRandomGenerator::system()->generate64(), 16);
    EngineSql sql;
    sql.text = QStringLiteral("INSERT OR REPLACE INTO \"sys.roles\" (NAME, SALT, PASSWORD_HASH) VALUES (?1, ?2, ?3)");
    // An empty password is stored as a null hash, which setRole() refuses whatever password it is
    // given. Setting a password again replaces the salt as well.
    execute(sql, {role.toUpper(), salt, password.isEmpty() ? QVariant() : QVariant(passwordHash(salt, password))});
}

// Can be run repeatedly: existing tables are kept, and dual gets its row only while it is empty. A
// name such as "sys.roles" is one table name containing a dot, so it needs the quotes; without
// them SQLite would look for a database called sys.
void SqliteEngine::createSystemObjects()
{
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS dual (DUMMY VARCHAR2(1));"
        "INSERT INTO dual (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM dual);"
        "CREATE TABLE IF NOT EXISTS \"sys.sequences\" (NAME TEXT PRIMARY KEY, "
        "LAST_VALUE INTEGER NOT NULL DEFAULT 0, INCREMENT_BY INTEGER NOT NULL DEFAULT 1 CHECK (INCREMENT_BY <> 0));"
        "CREATE TABLE IF NOT EXISTS \"sys.routines\" (NAME TEXT PRIMARY KEY, "
        "KIND TEXT NOT NULL CHECK (KIND IN ('FUNCTION','PROCEDURE')), PARAMS TEXT NOT NULL DEFAULT '', BODY TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS \"sys.roles\" (NAME TEXT PRIMARY KEY, SALT TEXT, PASSWORD_HASH TEXT);")
         + SqliteSessionTables::catalogDdl());
}

void SqliteEngine::runScript(const QString &script)
{
    exec(script);
}

// Looks in the main database's catalogue, so temporary tables are not found, and the name must
// match in case.
bool SqliteEngine::tableExists(const QString &name)
{
    EngineSql sql;
    sql.text = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1");
    auto cursor = query(sql, {name});
    return cursor->next();
}

// Rebuilds the lookups from the database. The session tables come first, and the parts that need
// the sys tables are skipped when those are absent. The check for sys.routines returns early, so
// anything that must run for every database belongs above it.
void SqliteEngine::refreshCatalog()
{
    m_routines.clear();
    m_schemas.clear();
    m_statements.clear();
    createSessionTables();
    EngineSql names;
    names.text = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND instr(name, '.') > 0");
    // The part before the first dot is the schema: "HR.STAFF" adds "hr".
    for (auto cursor = query(names, {}); cursor->next();)
        m_schemas.insert(cursor->value(0).toString().section(u'.', 0, 0).toLower());
    loadDateColumns();
    if (tableExists(QStringLiteral("sys.sequences"))) {
        EngineSql sequences;
        sequences.text = QStringLiteral("SELECT NAME FROM \"sys.sequences\" WHERE instr(NAME, '.') > 0");
        for (auto cursor = query(sequences, {}); cursor->next();)
            m_schemas.insert(cursor->value(0).toString().section(u'.', 0, 0).toLower());
    }
    if (!tableExists(QStringLiteral("sys.routines")))
        return;
    EngineSql routines;
    routines.text = QStringLiteral("SELECT NAME, KIND, PARAMS, BODY FROM \"sys.routines\"");
    for (auto cursor = query(routines, {}); cursor->next();) {
        RoutineInfo info;
        info.name = cursor->value(0).toString().toLower();
        info.isFunction = cursor->value(1).toString() == QLatin1String("FUNCTION");
        // Skipping empty parts keeps an empty PARAMS from becoming one nameless parameter; "p_id,
        // P_Name" gives p_id and p_name.
        for (const QString &p : cursor->value(2).toString().split(u',', Qt::SkipEmptyParts))
            info.parameters << p.trimmed().toLower();
        info.body = cursor->value(3).toString();
        m_schemas.insert(info.name.section(u'.', 0, 0));
        m_routines.insert(info.name, info);
    }
}

void SqliteEngine::createSessionTables()
{
    if (!tableExists(QStringLiteral("sys.session_tables")))
        return;
    // The table before its indexes; all read before the first is created.
    EngineSql stored;
    // Indexes that SQLite makes itself for PRIMARY KEY or UNIQUE have no SQL text and are left out
    // here.
    stored.text = QStringLiteral("SELECT m.sql FROM \"sys.session_tables\" s JOIN sqlite_master m "
                                 "ON lower(m.tbl_name) = lower(s.NAME) "
                                 "WHERE m.type IN ('table', 'index') AND m.sql IS NOT NULL ORDER BY m.type DESC, m.name");
    QStringList copies;
    for (auto cursor = query(stored, {}); cursor->next();)
        copies << SqliteSessionTables::temporaryCopy(cursor->value(0).toString());
    for (const QString &copy : copies)
        exec(copy);
}

void SqliteEngine::loadDateColumns()
{
    m_dateColumns.clear();
    EngineSql sql;
    // LIKE is case-sensitive on this connection, hence upper() around the declared type. The match
    // is on a part of it, so TIMESTAMP(6) counts too.
    sql.text = QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                              "WHERE m.type = 'table' AND (upper(p.type) LIKE '%DATE%' OR upper(p.type) LIKE '%TIMESTAMP%')");
    for (auto cursor = query(sql, {}); cursor->next();)
        m_dateColumns.insert(cursor->value(0).toString().toLower() + u'|' + cursor->value(1).toString().toUpper());
}

// The table must arrive in lower case, because only the column is converted here.
bool SqliteEngine::isDateColumn(const QString &table, const QString &column) const
{
    return m_dateColumns.contains(table + u'|' + column.toUpper());
}

// The pointer leads into m_routines, so it must not be kept across refreshCatalog(), which clears
// that container. An unknown name gives null.
const RoutineInfo *SqliteEngine::findRoutine(const QString &lowerCaseName) const
{
    const auto it = m_routines.constFind(lowerCaseName);
    return it == m_routines.constEnd() ? nullptr : &it.value();
}

bool SqliteEngine::isSchema(const QString &lowerCaseName) const
{
    return m_schemas.contains(lowerCaseName);
}

// Raises and reads the sequence in one statement, so no other write can come between. With
// LAST_VALUE 0 and INCREMENT_BY 1 the first call returns 1. The name is lower-cased, so rows must
// be stored in lower case to be found.
qint64 SqliteEngine::nextValue(const QString &sequence)
{
    // Runs for every new key: straight on the prepared statement, without cursors.
    static const QString text = QStringLiteral(
        "UPDATE \"sys.sequences\" SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE");
    SqliteStatementLease lease(m_statements, text);
    sqlite3_stmt *statement = lease.get();
    const QByteArray name = sequence.toLower().toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    // Finishing without a row means that the UPDATE matched nothing, so there is no such sequence.
    if (rc == SQLITE_DONE)
        throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(sequence));
    if (rc != SQLITE_ROW)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    const qint64 value = sqlite3_column_int64(statement, 0);
    // The value is already read, but the statement has to run to its end; outside a transaction
    // the update is committed when it completes.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return value;
}


} // namespace korva::db
