#pragma once

#include <QByteArray>
#include <QVariant>
#include <vector>

struct pg_conn;

namespace korva::db {

// Runs prepared statements back to back without waiting for each answer (libpq's
// pipeline mode): the round trip is paid once per flush instead of once a row.
// After a failure the server skips what follows up to the flush; flush() throws the
// first error then. Leaves pipeline mode on every way out.
class PostgresPipeline {
public:
    explicit PostgresPipeline(pg_conn *connection) : m_connection(connection) {}
    ~PostgresPipeline();
    PostgresPipeline(const PostgresPipeline &) = delete;
    PostgresPipeline &operator=(const PostgresPipeline &) = delete;

    // Sends one execution of a statement prepared on this connection.
    void send(const QByteArray &statementName, const std::vector<QVariant> &binds);
    int pending() const { return m_pending; }
    // Waits for every answer sent so far and leaves pipeline mode; the rows affected.
    qint64 flush();

private:
    void leave();

    pg_conn *m_connection;
    int m_pending = 0;
    bool m_entered = false;
};

} // namespace korva::db
