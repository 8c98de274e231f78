#pragma once

struct sqlite3;

namespace korva::db {

class SqliteEngine;

// Registers the ora_* functions on the connection; with no engine, removes them.
void installSqliteFunctions(sqlite3 *db, SqliteEngine *engine);

} // namespace korva::db
