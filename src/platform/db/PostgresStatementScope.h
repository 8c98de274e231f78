#pragma once

struct pg_conn;

namespace korva::db {

// Oracle undoes a failed statement alone and keeps the transaction going; PostgreSQL
// aborts the whole transaction. Inside a transaction each statement therefore runs
// behind a savepoint of its own. Outside one, every statement is its own transaction
// and the scope does nothing.
class PostgresStatementScope {
public:
    explicit PostgresStatementScope(pg_conn *connection);
    ~PostgresStatementScope();
    PostgresStatementScope(const PostgresStatementScope &) = delete;
    PostgresStatementScope &operator=(const PostgresStatementScope &) = delete;

    // After a failure inside the scope: back to where it began, ready for a retry.
    void undo();
    // The statement succeeded: keep its work.
    void release();

private:
    pg_conn *m_connection;
    bool m_active = false;
};

} // namespace korva::db
