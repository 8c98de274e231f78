#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

// A connection of its own under a name no other connection has, with the database
// layer attached. close() (and destruction) detaches the layer, closes the
// connection and removes it, so that a fixture may connect again under the name.
class AttachedConnection {
public:
    // How a SQLite file treats commits: as SQLite does by default, or without waiting
    // for the disk (a throw-away file only).
    enum class Commits { Durable, NoSync };

    explicit AttachedConnection(const QString &namePrefix);
    ~AttachedConnection();
    AttachedConnection(const AttachedConnection &) = delete;
    AttachedConnection &operator=(const AttachedConnection &) = delete;

    const QString &name() const { return m_name; }
    // Takes a connection already opened under name() and attaches the layer to it.
    void attach(QSqlDatabase connection);
    // Opens a SQLite file under name() and attaches the layer; throws std::runtime_error.
    void attachSqlite(const QString &path, Commits commits = Commits::Durable);
    void close();

    korva::db::Database &db() { return *m_db; }
    QSqlDatabase &connection() { return m_connection; }

private:
    QString m_name;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace korva::test
