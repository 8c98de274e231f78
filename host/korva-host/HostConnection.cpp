#include "HostConnection.h"

#include "HostError.h"

#include <QFileInfo>
#include <QSqlError>

namespace korva::host {

HostConnection::HostConnection(const QString &sqlitePath) : m_name(QStringLiteral("korva-host"))
{
    if (!QFileInfo(sqlitePath).isFile())
        throw HostError(QStringLiteral("database file %1 does not exist (./run.sh creates the demo database)").arg(sqlitePath));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw HostError(QStringLiteral("Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)"));
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(sqlitePath);
    if (!m_connection.open()) {
        const QString reason = m_connection.lastError().text();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw HostError(QStringLiteral("cannot open %1: %2").arg(sqlitePath, reason));
    }
}

HostConnection::~HostConnection()
{
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace korva::host
