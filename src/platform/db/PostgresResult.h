#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct pg_result;

namespace korva::db {

// Owns one libpq result and clears it on every way out.
class PostgresResult {
public:
    PostgresResult() = default;
    explicit PostgresResult(pg_result *result) : m_result(result) {}

    pg_result *get() const { return m_result.get(); }
    explicit operator bool() const { return m_result != nullptr; }
    // Command finished, with or without rows, or one row of a streamed query.
    bool succeeded() const;

private:
    struct Clear {
        void operator()(pg_result *result) const;
    };
    std::unique_ptr<pg_result, Clear> m_result;
};

} // namespace korva::db

struct pg_conn;

namespace korva::db {

// Runs one command of the simple protocol (no parameters); throws DatabaseError
// with the server's message when it fails.
PostgresResult postgresCommand(pg_conn *connection, const QByteArray &sql);
// The same, giving back the failed result instead of throwing.
PostgresResult postgresTry(pg_conn *connection, const QByteArray &sql);
QString postgresConnectionMessage(const pg_conn *connection);

} // namespace korva::db
