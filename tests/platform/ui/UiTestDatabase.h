#pragma once

#include "ScratchSqlite.h"

#include <QString>

namespace korva::test {

// A SQLite file in a temporary folder with the database layer attached and a small
// table of products; everything is released again on destruction.
class UiTestDatabase {
public:
    UiTestDatabase(); // throws std::runtime_error or DatabaseError when a step fails

    korva::db::Database &db() { return m_file.db(); }
    // Runs a script in SQLite's own dialect.
    void run(const QString &script);
    // Rows of a statement read straight from the connection, "a|b;c|d".
    QString rows(const QString &sql);

private:
    ScratchSqlite m_file;
};

} // namespace korva::test
