/*
 * Opens one named Qt connection, by the engine of the parsed URI, and owns it until destruction.
 * Both ways of opening report failure as a HostError from the constructor, so an existing object
 * holds an open connection. The name is fixed, so two of these objects must not live at the same
 * time.
 */
#include "HostConnection.h"

#include "HostError.h"

#include <PostgresConnection.h>

#include <QFileInfo>
#include <QSqlError>

namespace korva::host {

HostConnection::HostConnection(const korva::hostcommon::DatabaseUri &database) : m_name(QStringLiteral("korva-host"))
{
    if (database.engine() == korva::hostcommon::DatabaseUri::Engine::Postgres)
        openPostgres(database);
    else
        openSqlite(database.sqlitePath());
}

void HostConnection::openPostgres(const korva::hostcommon::DatabaseUri &database)
{
    try {
        m_connection = korva::db::openPostgresConnection(database.connectionUri(), m_name);
    } catch (const std::exception &error) {
        throw HostError(QString::fromUtf8(error.what())); // names the server without its password
    }
}

void HostConnection::openSqlite(const QString &sqlitePath)
{
    // SQLite would create a missing file and open it empty, so the file is checked first.
    if (!QFileInfo(sqlitePath).isFile())
        throw HostError(QStringLiteral("database file %1 does not exist (./run.sh creates the demo database)").arg(sqlitePath));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw HostError(QStringLiteral("Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)"));
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(sqlitePath);
    if (!m_connection.open()) {
        // The reason is copied before the handle is dropped. The destructor does not run when the
        // constructor throws, so the connection is removed here.
        const QString reason = m_connection.lastError().text();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw HostError(QStringLiteral("cannot open %1: %2").arg(sqlitePath, reason));
    }
}

HostConnection::~HostConnection()
{
    m_connection.close();
    // The member must let go of the connection before removeDatabase(), or Qt warns that it is
    // still in use.
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace korva::host
