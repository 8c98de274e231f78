#include "UiTestDatabase.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

UiTestDatabase::UiTestDatabase()
    : m_name(QStringLiteral("korva-ui-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(m_dir.filePath(QStringLiteral("ui.sqlite")));
    if (!m_connection.open())
        throw std::runtime_error(m_connection.lastError().text().toStdString());
    // A throw-away file: waiting for the disk at every commit only slows the tests.
    QSqlQuery pragma(m_connection);
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")))
        throw std::runtime_error(pragma.lastError().text().toStdString());
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
    m_db->engine().createSystemObjects();
    run(QStringLiteral("CREATE TABLE produto (id INTEGER PRIMARY KEY, nome VARCHAR(40), preco NUMBER(12,4),"
                       " tipo VARCHAR(1), ativo INTEGER, obs VARCHAR(200));"));
}

UiTestDatabase::~UiTestDatabase()
{
    m_db->setHandle(nullptr);
    m_db.reset();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void UiTestDatabase::run(const QString &script)
{
    m_db->engine().runScript(script);
}

QString UiTestDatabase::rows(const QString &sql)
{
    QSqlQuery query(m_connection);
    if (!query.exec(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

} // namespace korva::test
