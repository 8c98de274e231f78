#pragma once

#include "TextMap.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <vector>

struct pg_conn;

namespace korva::db {

struct PostgresStatement {
    QByteArray name;
    std::vector<unsigned int> boundTypes;     // the types of the values it was prepared for
    std::vector<unsigned int> parameterTypes; // as the server took them
    quint64 batch = 0; // the write batch in which it last ran without failing
};

// Statements prepared on the server, by their text and the types of the values bound.
// Each parameter goes with its value's type, as Oracle types a bind by its value (a NULL
// keeps the type of its kind). Where the server refuses that because Oracle would have
// converted the value (numeric text compared with a number column), the statement is
// prepared untyped: each parameter takes the type its place demands, and one whose place
// says nothing takes its value's type.
class PostgresStatementCache {
public:
    // prefix: makes the names unique among the engines sharing a connection.
    PostgresStatementCache(pg_conn *connection, QByteArray prefix);
    ~PostgresStatementCache();
    PostgresStatementCache(const PostgresStatementCache &) = delete;
    PostgresStatementCache &operator=(const PostgresStatementCache &) = delete;

    // Prepares on first use with these binds' types; throws DatabaseError with the
    // server's message. afterFailure runs after every failed attempt, before the next one.
    PostgresStatement &statement(const QString &text, const std::vector<QVariant> &binds,
                                 const std::function<void()> &afterFailure);
    // The statement for the types of these binds when it is prepared already; null otherwise.
    PostgresStatement *find(const QString &text, const std::vector<QVariant> &binds);
    // The server no longer has the statement (or it must be planned anew), for any types.
    void forget(const QString &text);
    // Drops every statement from the server.
    void clear();

private:
    using Variants = std::deque<PostgresStatement>; // one per list of bound types; references stay valid

    PostgresStatement prepare(const QString &text, const std::vector<unsigned int> &boundTypes,
                              const std::function<void()> &afterFailure);
    // One statement prepared with these types (0: the server's choice). A parameter the
    // server cannot type from its place takes its bound type (text when that is 0 too).
    bool tryPrepare(const QByteArray &text, std::vector<unsigned int> &types, PostgresStatement &statement,
                    const std::function<void()> &afterFailure, QString *failure);
    void widenNumbers(const QByteArray &text, std::vector<unsigned int> types, PostgresStatement &statement,
                      const std::function<void()> &afterFailure);
    void deallocate(const QByteArray &name);
    void deallocateAll(Variants &variants);

    pg_conn *m_connection;
    QByteArray m_prefix;
    TextMap<Variants> m_statements;
    quint64 m_counter = 0;
};

} // namespace korva::db
