#pragma once

#include <QString>

namespace korva::db {
class Database;
}

// The rows of the sheet tables the planner's day writes, one "table: rows" line per
// table, rows in key order, the document's bytes by their length.
QString sheetRows(korva::db::Database &db);
