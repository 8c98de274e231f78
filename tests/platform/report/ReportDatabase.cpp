/*
 * Opens a scratch SQLite file and creates the engine's system objects in it, so that a report test
 * can add tables with run and read them with query.
 */
#include "ReportDatabase.h"

#include "Database.h"
#include "Query.h"

namespace korva::test {

ReportDatabase::ReportDatabase() : m_file(QStringLiteral("report-test-"), QStringLiteral("report.sqlite"))
{
    m_file.open();
    db().engine().createSystemObjects();
}

void ReportDatabase::run(const QString &script)
{
    db().engine().runScript(script);
}

std::unique_ptr<korva::db::Query> ReportDatabase::query(const QStringList &sql, const QString &name)
{
    auto query = std::make_unique<korva::db::Query>(&db());
    query->setObjectName(name);
    query->setSql(sql);
    query->open();
    return query;
}

} // namespace korva::test
