#pragma once

#include "ScratchSqlite.h"

#include <QSqlDatabase>
#include <QString>

namespace korva::test {

// A SQLite database file in a temporary folder, opened on a connection of its own,
// with the database layer attached and the module's schema created. Everything is
// released again (layer detached, connection closed and removed) on destruction.
class SqliteFixture {
public:
    SqliteFixture();

    // Throws korva::db::DatabaseError (or std::runtime_error) when a step fails.
    // Without the schema the database is empty.
    void open(bool withSchema = true);

    korva::db::Database &db() { return m_file.db(); }
    QSqlDatabase &connection() { return m_file.connection(); }
    QString filePath() const { return m_file.filePath(); }

private:
    ScratchSqlite m_file;
};

} // namespace korva::test
