#pragma once

struct sqlite3;

namespace korva::db {

// Double quotes name a column or a table, as on Oracle and PostgreSQL. Left to itself
// SQLite reads a quoted name it cannot resolve as text, so ORDER BY "NOPE" or a filter on
// a misspelt field would run and answer rows instead of failing. Turns that fallback off
// on the connection and gives the connection its own setting back when destroyed.
class SqliteStrictQuotes {
public:
    explicit SqliteStrictQuotes(sqlite3 *db);
    ~SqliteStrictQuotes();
    SqliteStrictQuotes(const SqliteStrictQuotes &) = delete;
    SqliteStrictQuotes &operator=(const SqliteStrictQuotes &) = delete;

private:
    sqlite3 *m_db;
    int m_statementsBefore = 1; // quoted text allowed in SELECT, INSERT, UPDATE, DELETE
    int m_definitionsBefore = 1; // ... and in CREATE statements
};

} // namespace korva::db
