/*
 * Opens a named Qt SQL connection to SQLite or PostgreSQL, attaches a korva::db::Database to it
 * and takes both down in the reverse order. The constructor opens first and attaches second. C++
 * runs no destructor for an object whose constructor threw, so the failure paths call close()
 * themselves. holdsTables() reads the engine's own catalogue over the same connection.
 */
#include "ToolConnection.h"

#include "ToolError.h"

#include <Database.h>
#include <DatabaseError.h>
#include <PostgresConnection.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace korva::sqltool {

namespace {

// SQLite creates a missing file when it opens one, so ExistingOnly has to be enforced before the
// open. The folder is tested ahead of the file to let the message name the part of the path that
// is missing.
void checkSqlitePath(const QString &path, ToolConnection::Mode mode)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw ToolError(path + QStringLiteral(" is a folder, not a database file"));
    if (!file.absoluteDir().exists())
        throw ToolError(QStringLiteral("folder ") + QDir::toNativeSeparators(file.absolutePath())
                        + QStringLiteral(" does not exist"));
    if (mode == ToolConnection::Mode::ExistingOnly && !file.exists())
        throw ToolError(QStringLiteral("database file ") + path
                        + QStringLiteral(" does not exist (create it with --create-schema)"));
}

} // namespace

// Qt registers connections by name for the whole process; the object's address keeps the names of
// live ToolConnections apart.
ToolConnection::ToolConnection(const DatabaseUri &uri, Mode mode)
    : m_name(QStringLiteral("korva-sql-%1").arg(quintptr(this)))
{
    m_engine = uri.engine();
    if (m_engine == DatabaseUri::Engine::Postgres)
        openPostgres(uri);
    else
        openSqlite(uri.sqlitePath(), mode);
    try {
        m_database = std::make_unique<korva::db::Database>();
        m_database->setHandle(&m_connection);
    } catch (const korva::db::DatabaseError &error) {
        close();
        // Say which file: "file is not a database" alone does not.
        throw ToolError(uri.displayText() + QStringLiteral(": ") + error.message());
    } catch (...) {
        close();
        throw;
    }
}

ToolConnection::~ToolConnection()
{
    close();
}

void ToolConnection::openSqlite(const QString &path, Mode mode)
{
    checkSqlitePath(path, mode);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ToolError(QStringLiteral("Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)"));
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(path);
    if (!m_connection.open()) {
        // Copied before close(), which replaces m_connection and its last error with an empty
        // object.
        const QString reason = m_connection.lastError().text();
        close();
        throw ToolError(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + reason);
    }
}

void ToolConnection::openPostgres(const DatabaseUri &uri)
{
    try {
        // When this throws, m_connection is still invalid and close() has nothing to do.
        // simplified() folds a message of several lines into one.
        m_connection = korva::db::openPostgresConnection(uri.connectionUri(), m_name);
    } catch (const korva::db::DatabaseError &error) {
        // The message names the server without the password.
        throw ToolError(error.message().simplified());
    }
}

// Detaches the layer while the connection is still open, then closes it. Both members are empty
// afterwards, so a second call does nothing.
void ToolConnection::close()
{
    if (m_database) {
        try {
            m_database->setHandle(nullptr);
        } catch (...) {
            // Closing the connection below removes whatever detaching left behind.
        }
        m_database.reset();
    }
    if (m_connection.isValid()) {
        m_connection.close();
        // removeDatabase() expects no QSqlDatabase object to refer to the connection any more, so
        // the member must let go of it first.
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool ToolConnection::holdsTables() const
{
    // Not QSqlDatabase::tables(): it also lists the session's temporary tables.
    const QString sql = m_engine == DatabaseUri::Engine::Postgres
        ? QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                         "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'v', 'p') "
                         "AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema'")
        : QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type IN ('table', 'view')");
    // In the PostgreSQL pattern the underscore is escaped because LIKE reads a bare one as any
    // character, which would also leave out a schema called "pgdata".
    QSqlQuery query(m_connection);
    if (!query.exec(sql) || !query.next())
        throw ToolError(QStringLiteral("cannot read the tables of the database: ") + query.lastError().text());
    return query.value(0).toLongLong() > 0;
}

} // namespace korva::sqltool
