/*
 * Ties one named Qt SQL connection to a database layer object that works through a pointer to it.
 * attachSqlite() opens the file and hands over to attach(); close() undoes both and is also what
 * the destructor runs.
 */
#include "AttachedConnection.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

AttachedConnection::AttachedConnection(const QString &namePrefix)
    : m_name(namePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

AttachedConnection::~AttachedConnection()
{
    close();
}

void AttachedConnection::attach(QSqlDatabase connection)
{
    m_connection = connection;
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
}

void AttachedConnection::attachSqlite(const QString &path, Commits commits)
{
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    connection.setDatabaseName(path);
    if (!connection.open())
        throw std::runtime_error(connection.lastError().text().toStdString());
    if (commits == Commits::NoSync) {
        QSqlQuery pragma(connection);
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")))
            throw std::runtime_error(pragma.lastError().text().toStdString());
    }
    attach(connection);
}

void AttachedConnection::close()
{
    if (m_db)
        m_db->setHandle(nullptr);
    m_db.reset();
    if (m_connection.isValid())
        m_connection.close();
    // Qt wants no QSqlDatabase object left on a connection when removeDatabase() is called, so the
    // member is emptied first.
    m_connection = QSqlDatabase();
    // Also true after an attachSqlite() that threw: m_connection is still invalid then, but the
    // name is already registered.
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

} // namespace korva::test
