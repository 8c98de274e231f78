#pragma once

#include "Cursor.h"
#include "FieldKind.h"

#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

namespace korva::db {

// Oracle conventions on SQLite: empty text is NULL, integral numbers are integers,
// dates are text "yyyy-MM-dd HH:mm:ss".
void bindSqliteValue(sqlite3_stmt *statement, int index, const QVariant &value);
QVariant readSqliteColumn(sqlite3_stmt *statement, int index, FieldKind kind);
// The same value unboxed; dates and blobs are left to readSqliteColumn.
CellValue readSqliteCell(sqlite3_stmt *statement, int index, FieldKind kind);
QString sqliteDateText(const QDateTime &value);
QDateTime parseSqliteDate(const QString &text); // invalid when the text is no date
// Numbers as Oracle prints them in text: no trailing zeros.
QString oracleNumberText(double value);

} // namespace korva::db
