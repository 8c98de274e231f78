/*
 * Prepares a scratch database file holding the produto table, and flattens query results into one
 * string that tests can compare. The file has to be open before its engine can create the system
 * objects and the table.
 */
#include "UiTestDatabase.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace korva::test {

UiTestDatabase::UiTestDatabase() : m_file(QStringLiteral("korva-ui-"), QStringLiteral("ui.sqlite"))
{
    m_file.open();
    db().engine().createSystemObjects();
    run(QStringLiteral("CREATE TABLE produto (id INTEGER PRIMARY KEY, nome VARCHAR(40), preco NUMBER(12,4),"
                       " tipo VARCHAR(1), ativo INTEGER, obs VARCHAR(200));"));
}

void UiTestDatabase::run(const QString &script)
{
    db().engine().runScript(script);
}

// Joins cells with "|" and rows with ";", as in "1|Caneta;2|<null>". No rows give an empty string,
// and a failed statement throws.
QString UiTestDatabase::rows(const QString &sql)
{
    QSqlQuery query(m_file.connection());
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
