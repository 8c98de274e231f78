#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

// Prepared statements kept for reuse; a statement in use is taken out and given back.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3 *db) : m_db(db) {}
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    sqlite3_stmt *take(const QString &text); // throws DatabaseError when it does not prepare
    void give(const QString &text, sqlite3_stmt *statement);
    void clear();

private:
    sqlite3 *m_db;
    QHash<QString, sqlite3_stmt *> m_idle;
};

// Holds a taken statement and gives it back on every way out.
class SqliteStatementLease {
public:
    SqliteStatementLease(SqliteStatementCache &cache, const QString &text)
        : m_cache(&cache), m_text(text), m_statement(cache.take(text)) {}
    ~SqliteStatementLease();
    SqliteStatementLease(const SqliteStatementLease &) = delete;
    SqliteStatementLease &operator=(const SqliteStatementLease &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    SqliteStatementCache *m_cache;
    QString m_text;
    sqlite3_stmt *m_statement;
};

} // namespace korva::db
