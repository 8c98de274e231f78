#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

// A SQLite database file in a temporary folder, opened on a connection of its own,
// with the database layer attached and the module's schema created. Everything is
// released again (layer detached, connection closed and removed) on destruction.
class SqliteFixture {
public:
    SqliteFixture();
    ~SqliteFixture();
    SqliteFixture(const SqliteFixture &) = delete;
    SqliteFixture &operator=(const SqliteFixture &) = delete;

    // Throws korva::db::DatabaseError (or std::runtime_error) when a step fails.
    // Without the schema the database is empty.
    void open(bool withSchema = true);

    korva::db::Database &db() { return *m_db; }
    QSqlDatabase &connection() { return m_connection; }
    QString filePath() const;

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace korva::test
