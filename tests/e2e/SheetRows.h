#pragma once

#include <QByteArray>
#include <QString>

namespace korva::db {
class Database;
}

// The rows of the sheet tables the planner's day writes, one "table: rows" line per
// table, rows in key order; the documents last, by path and bytes (documentText()).
QString sheetRows(korva::db::Database &db);

// A stored document as sheetRows() shows it: its path, its size and the SHA-256 of
// its bytes, so that two texts are equal only when the bytes are.
QString documentText(const QString &path, const QByteArray &bytes);
