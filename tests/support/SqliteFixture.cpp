#include "SqliteFixture.h"

#include "Database.h"
#include "SchemaScripts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

SqliteFixture::SqliteFixture()
    : m_connectionName(QStringLiteral("korva-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

SqliteFixture::~SqliteFixture()
{
    if (m_db)
        m_db->setHandle(nullptr);
    m_db.reset();
    if (m_connection.isValid())
        m_connection.close();
    m_connection = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString SqliteFixture::filePath() const
{
    return m_dir.filePath(QStringLiteral("korva.sqlite"));
}

void SqliteFixture::open(bool withSchema)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(filePath());
    if (!m_connection.open())
        throw std::runtime_error(m_connection.lastError().text().toStdString());
    // A throw-away file: waiting for the disk at every commit only slows the tests.
    QSqlQuery pragma(m_connection);
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")))
        throw std::runtime_error(pragma.lastError().text().toStdString());
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
    if (withSchema)
        korva::schema::createSchema(*m_db);
}

} // namespace korva::test
