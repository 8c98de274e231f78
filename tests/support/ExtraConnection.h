#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

// One more connection to a test database, with the database layer of its own
// attached: a second database session, as a second host would have.
class ExtraConnection {
public:
    // location: a SQLite file path or a PostgreSQL URI. Throws on failure.
    explicit ExtraConnection(const QString &location);
    ~ExtraConnection();
    ExtraConnection(const ExtraConnection &) = delete;
    ExtraConnection &operator=(const ExtraConnection &) = delete;

    korva::db::Database &db() { return *m_db; }

private:
    QString m_name;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace korva::test
