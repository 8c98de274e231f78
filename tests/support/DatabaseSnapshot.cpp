/*
 * Writes the contents of a whole SQLite database as text. take() lists the tables from
 * sqlite_master and has each one read in full by tableText(), which formats its cells with
 * cellText(). A statement that fails throws std::runtime_error with its SQL in front of the
 * reason.
 */
#include "DatabaseSnapshot.h"

#include "CursorText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <stdexcept>

namespace korva::test {

namespace {

QSqlQuery run(QSqlDatabase &connection, const QString &sql)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    return query;
}

QString tableText(QSqlDatabase &connection, const QString &table)
{
    // The double quotes keep a table name with a dot or a keyword in it a single identifier.
    QSqlQuery query = run(connection, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << cellText(query.value(i));
        rows << cells.join(u'|');
    }
    // The SELECT has no ORDER BY; sorting the finished text keeps the storage order from making
    // equal tables look different.
    rows.sort();
    return table + QStringLiteral(": ") + rows.join(u';');
}

} // namespace

QString DatabaseSnapshot::take(QSqlDatabase &connection)
{
    // Leaves out SQLite's own tables, such as sqlite_sequence. The underscore is a LIKE wildcard,
    // so any name that goes on after "sqlite" is left out as well.
    QSqlQuery tables = run(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                      "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    QStringList blocks;
    for (const QString &name : names)
        blocks << tableText(connection, name);
    return blocks.join(u'\n');
}

} // namespace korva::test
