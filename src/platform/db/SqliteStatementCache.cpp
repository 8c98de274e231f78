#include "SqliteStatementCache.h"

#include "DatabaseError.h"

#include <sqlite3.h>

namespace korva::db {

namespace {
constexpr int cacheLimit = 256;
}

SqliteStatementCache::~SqliteStatementCache()
{
    clear();
}

sqlite3_stmt *SqliteStatementCache::take(const QString &text)
{
    const auto it = m_idle.find(text);
    if (it != m_idle.end()) {
        sqlite3_stmt *statement = it.value();
        m_idle.erase(it);
        return statement;
    }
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

void SqliteStatementCache::give(const QString &text, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (m_idle.contains(text) || m_idle.size() >= cacheLimit) {
        sqlite3_finalize(statement);
        return;
    }
    m_idle.insert(text, statement);
}

void SqliteStatementCache::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    m_idle.clear();
}

SqliteStatementLease::~SqliteStatementLease()
{
    m_cache->give(m_text, m_statement);
}

} // namespace korva::db
