#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace korva::db {
class Database;
}

namespace korva::test {

// Every table the sheet windows read or write, each row with every column, read
// through the database layer (so on either engine). Items are kept by key, so that a
// test can state the one change it expects and compare all the rest.
class SheetTablesSnapshot {
public:
    // excludedSheet: the rows of that sheet (and of its items) are left out, as if
    // it did not exist; 0 leaves nothing out.
    static SheetTablesSnapshot take(korva::db::Database &db, double excludedSheet = 0);

    // The expected state after a change of one item's column (named as the table names it).
    void setItem(int item, const QString &column, const QString &value);
    QString item(int item, const QString &column) const;

    // The whole snapshot, one "table: rows" line per table, rows sorted.
    QString text() const;
    bool operator==(const SheetTablesSnapshot &other) const { return text() == other.text(); }

    static const QStringList ItemColumns;

private:
    QMap<QString, QString> m_tables;   // all but the items: sorted rows
    QMap<int, QStringList> m_items;    // items by key: cells in ItemColumns order
};

} // namespace korva::test
