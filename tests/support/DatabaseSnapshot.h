#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace korva::test {

// Every table of a SQLite connection, schema and rows, as one text: two snapshots
// differ when any row of any table was inserted, changed or deleted, or any object
// created or dropped.
inline QString databaseSnapshot(const QSqlDatabase &connection)
{
    QStringList out;
    auto dump = [&](const QString &sql) {
        QSqlQuery query(connection);
        if (!query.exec(sql))
            throw std::runtime_error("snapshot failed: " + sql.toStdString());
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            out << cells.join(u'|');
        }
    };
    dump(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    QStringList tables = connection.tables(QSql::Tables);
    tables.sort();
    for (const QString &table : tables) {
        out << QStringLiteral("== ") + table;
        QString quoted = table;
        quoted.replace(u'"', QStringLiteral("\"\""));
        dump(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted));
    }
    return out.join(u'\n');
}

} // namespace korva::test
