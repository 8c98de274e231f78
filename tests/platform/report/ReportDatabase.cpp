#include "ReportDatabase.h"

#include "Database.h"
#include "Query.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

ReportDatabase::ReportDatabase()
    : m_connectionName(QStringLiteral("report-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(m_dir.filePath(QStringLiteral("report.sqlite")));
    if (!m_connection.open())
        throw std::runtime_error(m_connection.lastError().text().toStdString());
    // A throw-away file: waiting for the disk at every insert only slows the tests.
    QSqlQuery pragma(m_connection);
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")))
        throw std::runtime_error(pragma.lastError().text().toStdString());
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
    m_db->engine().createSystemObjects();
}

ReportDatabase::~ReportDatabase()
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

void ReportDatabase::run(const QString &script)
{
    m_db->engine().runScript(script);
}

std::unique_ptr<korva::db::Query> ReportDatabase::query(const QStringList &sql, const QString &name)
{
    auto query = std::make_unique<korva::db::Query>(m_db.get());
    query->setObjectName(name);
    query->setSql(sql);
    query->open();
    return query;
}

} // namespace korva::test
