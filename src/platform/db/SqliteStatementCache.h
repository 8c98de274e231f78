#pragma once

#include "TextMap.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

class SqliteStatementLease;

// Prepared statements kept for reuse, one per text; a statement in use is marked busy
// and a second user of the same text gets one of its own.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3 *db) : m_db(db) {}
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    // Finalizes the idle statements; those in use are finalized when given back.
    void clear();

private:
    friend class SqliteStatementLease;
    struct Entry {
        sqlite3_stmt *statement = nullptr;
        bool busy = false;
    };

    // Throws DatabaseError when the text does not prepare.
    sqlite3_stmt *take(const QString &text, Entry **entry);
    void give(Entry *entry, quint64 generation, sqlite3_stmt *statement);
    sqlite3_stmt *prepare(const QString &text);

    sqlite3 *m_db;
    TextMap<Entry> m_statements;
    quint64 m_generation = 0; // counts the clears: a lease of an older one has no entry left
};

// Holds a taken statement and gives it back on every way out.
class SqliteStatementLease {
public:
    SqliteStatementLease(SqliteStatementCache &cache, const QString &text) : m_cache(&cache)
    {
        m_statement = cache.take(text, &m_entry);
        m_generation = cache.m_generation; // after take(), which may have cleared the cache
    }
    ~SqliteStatementLease() { m_cache->give(m_entry, m_generation, m_statement); }
    SqliteStatementLease(const SqliteStatementLease &) = delete;
    SqliteStatementLease &operator=(const SqliteStatementLease &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    SqliteStatementCache *m_cache;
    SqliteStatementCache::Entry *m_entry = nullptr;
    quint64 m_generation = 0;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace korva::db
