#pragma once

struct sqlite3;

namespace korva::db {

class SqliteEngine;

// The ora_* functions live on the connection, which several engines (the host's
// session and the module's) may share: the first attach registers them and makes
// double quotes strict (SqliteStrictQuotes), the last detach undoes both.
// attach/detach return true for that first and last one.
bool attachSqliteFunctions(sqlite3 *db, SqliteEngine *engine);
bool detachSqliteFunctions(sqlite3 *db, SqliteEngine *engine);

} // namespace korva::db
