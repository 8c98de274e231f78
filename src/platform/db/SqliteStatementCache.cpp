/*
 * Lends prepared statements by SQL text and takes them back for reuse. A lease calls take, which
 * hands out the idle cached statement or prepares a new one, and later give, which resets it and
 * either keeps or finalizes it. Each clear raises the generation, so give can tell a live entry
 * pointer from a stale one before touching it.
 */
#include "SqliteStatementCache.h"

#include "DatabaseError.h"

#include <sqlite3.h>

namespace korva::db {

namespace {
constexpr size_t cacheLimit = 256;
}

SqliteStatementCache::~SqliteStatementCache()
{
    clear();
}

sqlite3_stmt *SqliteStatementCache::prepare(const QString &text)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        throw DatabaseError(message);
    }
    if (!statement)
        throw DatabaseError(QStringLiteral("empty statement"));
    return statement;
}

sqlite3_stmt *SqliteStatementCache::take(const QString &text, Entry **entry)
{
    *entry = nullptr;
    Entry *found = m_statements.find(text);
    if (found && !found->busy) {
        found->busy = true;
        *entry = found;
        return found->statement;
    }
    sqlite3_stmt *statement = prepare(text);
    // When the text is cached but busy, the entry stays null and give finalizes the extra
    // statement.
    if (!found) {
        if (m_statements.size() >= cacheLimit)
            clear();
        *entry = &m_statements.insert(text, {statement, true});
    }
    return statement;
}

void SqliteStatementCache::give(Entry *entry, quint64 generation, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (entry && generation == m_generation)
        entry->busy = false;
    else
        sqlite3_finalize(statement);
}

void SqliteStatementCache::clear()
{
    m_statements.clear([](Entry &entry) {
        // A busy statement still belongs to its lease; give finalizes it later.
        if (!entry.busy)
            sqlite3_finalize(entry.statement);
    });
    ++m_generation;
}

} // namespace korva::db
