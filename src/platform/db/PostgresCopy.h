#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct pg_conn;

namespace korva::db {

// Rows into one table through COPY ... FROM STDIN (text format): they travel in large
// chunks, all of them in one round trip, where an INSERT costs one each. The
// connection must be free (no result pending). Values are sent as parameters are
// (empty text is NULL). Throws DatabaseError with the server's message; the caller's
// transaction is then the caller's to undo.
class PostgresCopy {
public:
    // table as "schema.table" or "table", without quotes.
    PostgresCopy(pg_conn *connection, const QString &table, const QStringList &columns);
    // A copy that did not finish is abandoned: the server writes none of its rows.
    ~PostgresCopy();
    PostgresCopy(const PostgresCopy &) = delete;
    PostgresCopy &operator=(const PostgresCopy &) = delete;

    void add(const std::vector<QVariant> &row);
    // Sends what is left and waits for the server's verdict.
    void finish();

private:
    void send();
    void abandon(const char *reason);

    pg_conn *m_connection;
    qsizetype m_columns;
    QByteArray m_buffer;
    bool m_open = false;
};

} // namespace korva::db
