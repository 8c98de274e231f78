#pragma once

#include "TextMap.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct pg_conn;

namespace korva::db {

struct PostgresStatement {
    QByteArray name;
    std::vector<unsigned int> parameterTypes; // as the server took them
    quint64 batch = 0; // the write batch in which it last ran without failing
};

// Statements prepared on the server, by their text. Parameters are sent without a
// type so that the server takes the type the place demands (numeric text compares
// with a number column); a parameter whose place says nothing takes its value's type.
class PostgresStatementCache {
public:
    // prefix: makes the names unique among the engines sharing a connection.
    PostgresStatementCache(pg_conn *connection, QByteArray prefix);
    ~PostgresStatementCache();
    PostgresStatementCache(const PostgresStatementCache &) = delete;
    PostgresStatementCache &operator=(const PostgresStatementCache &) = delete;

    // Prepares on first use; throws DatabaseError with the server's message.
    // afterFailure runs after every failed attempt, before the next one.
    PostgresStatement &statement(const QString &text, const std::vector<QVariant> &binds,
                                 const std::function<void()> &afterFailure);
    // The statement for these binds when it is prepared already; null otherwise.
    PostgresStatement *find(const QString &text, const std::vector<QVariant> &binds);
    // The server no longer has the statement (or it must be planned anew).
    void forget(const QString &text);
    // Drops every statement from the server.
    void clear();

private:
    PostgresStatement &prepare(const QString &key, const QString &text, std::vector<unsigned int> types,
                               const std::vector<QVariant> &binds, const std::function<void()> &afterFailure);
    // The key of a statement whose parameters must be widened to numeric for these binds
    // (":a * 10" with a fraction), with the types to prepare it with; empty key when none.
    static QString widenedKey(const PostgresStatement &base, const QString &text, const std::vector<QVariant> &binds,
                              std::vector<unsigned int> *types);
    void deallocate(const QByteArray &name);

    pg_conn *m_connection;
    QByteArray m_prefix;
    TextMap<PostgresStatement> m_statements;
    quint64 m_counter = 0;
};

} // namespace korva::db
