#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva::db {
class Cursor;
}

namespace korva::test {

// One value as the tests write it: NULL, numbers without trailing zeros (1, 2.5),
// text as is, date-times as "yyyy-MM-dd hh:mm:ss", bytes as 0x<hex>.
QString cellText(const QVariant &value);

// Reads every remaining row of the cursor. columns: names separated by "|",
// looked up without regard to case; "#n" takes the column at position n (from 0).
// Cells are joined by "|", rows by ";". Throws std::runtime_error naming a column
// that the cursor does not have (also when it returns no row).
QString rowsText(korva::db::Cursor &cursor, const QString &columns);

// Rows of a rowsText() result in sorted order, for results whose order is the engine's.
QString sortedRows(const QString &rows);

} // namespace korva::test
