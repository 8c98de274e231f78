#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva::db {
class Database;
}

namespace korva::test {

// Inserts rows through the layer with one Oracle-dialect INSERT whose values are
// binds named after the columns. Each row lists its values in column order.
void insertRows(korva::db::Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows);

// The small technical-sheet data set of the statement tests (see the .cpp for
// what each row is there to show).
void loadTechnicalSheetData(korva::db::Database &db);

// Draws from each sheet sequence until it is past the highest key of its table, as a
// database whose keys all came from the sequences would be (one transaction).
void advanceSequencesPastKeys(korva::db::Database &db);

} // namespace korva::test
