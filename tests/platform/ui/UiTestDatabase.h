#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

// A SQLite file in a temporary folder with the database layer attached and a small
// table of products; everything is released again on destruction.
class UiTestDatabase {
public:
    UiTestDatabase(); // throws std::runtime_error or DatabaseError when a step fails
    ~UiTestDatabase();
    UiTestDatabase(const UiTestDatabase &) = delete;
    UiTestDatabase &operator=(const UiTestDatabase &) = delete;

    korva::db::Database &db() { return *m_db; }
    // Runs a script in SQLite's own dialect.
    void run(const QString &script);
    // Rows of a statement read straight from the connection, "a|b;c|d".
    QString rows(const QString &sql);

private:
    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace korva::test
