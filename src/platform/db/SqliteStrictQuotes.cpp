#include "SqliteStrictQuotes.h"

#include <sqlite3.h>

namespace korva::db {

namespace {

// Sets one of the connection's quoting options; a negative value only reads it.
int setOption(sqlite3 *db, int option, int value)
{
    int now = value;
    sqlite3_db_config(db, option, value, &now);
    return now;
}

} // namespace

SqliteStrictQuotes::SqliteStrictQuotes(sqlite3 *db) : m_db(db)
{
    m_statementsBefore = setOption(m_db, SQLITE_DBCONFIG_DQS_DML, -1);
    m_definitionsBefore = setOption(m_db, SQLITE_DBCONFIG_DQS_DDL, -1);
    setOption(m_db, SQLITE_DBCONFIG_DQS_DML, 0);
    setOption(m_db, SQLITE_DBCONFIG_DQS_DDL, 0);
}

SqliteStrictQuotes::~SqliteStrictQuotes()
{
    setOption(m_db, SQLITE_DBCONFIG_DQS_DML, m_statementsBefore);
    setOption(m_db, SQLITE_DBCONFIG_DQS_DDL, m_definitionsBefore);
}

} // namespace korva::db
