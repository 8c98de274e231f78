#include "ExtraConnection.h"

#include "Database.h"
#include "PostgresConnection.h"

#include <QSqlError>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

ExtraConnection::ExtraConnection(const QString &location)
    : m_name(QStringLiteral("korva-extra-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (korva::db::isPostgresUri(location)) {
        m_connection = korva::db::openPostgresConnection(location, m_name);
    } else {
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_connection.setDatabaseName(location);
        if (!m_connection.open())
            throw std::runtime_error(m_connection.lastError().text().toStdString());
    }
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
}

ExtraConnection::~ExtraConnection()
{
    m_db.reset();
    if (m_connection.isValid())
        m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace korva::test
