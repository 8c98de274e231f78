#pragma once

#include "SqlEngine.h"
#include "SqliteStatementCache.h"

#include <QHash>
#include <QSet>

struct sqlite3;

namespace korva::db {

// The SQLite engine on a connection that someone else opened. Oracle behaviour that
// SQLite lacks comes from functions registered on the connection, removed again on
// destruction; the session context and the tables whose rows belong to the session
// (SqliteSessionTables) live in temporary tables of the connection.
class SqliteEngine : public SqlEngine {
public:
    explicit SqliteEngine(sqlite3 *db);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine &) = delete;
    SqliteEngine &operator=(const SqliteEngine &) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    std::unique_ptr<Cursor> query(const EngineSql &sql, const std::vector<QVariant> &binds) override;
    qint64 execute(const EngineSql &sql, const std::vector<QVariant> &binds) override;
    void checkSyntax(const QString &text) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void savepoint(const QString &name) override;
    void releaseSavepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;

    void setContext(const QString &nameSpace, const QString &attribute, const QVariant &value) override;
    QVariant context(const QString &nameSpace, const QString &attribute) override;
    void setRole(const QString &role, const QString &password) override;
    void setRolePassword(const QString &role, const QString &password) override;

    void createSystemObjects() override;
    void runScript(const QString &script) override;
    void refreshCatalog() override;

    const RoutineInfo *findRoutine(const QString &lowerCaseName) const override;
    bool isSchema(const QString &lowerCaseName) const override;
    bool isDateColumn(const QString &table, const QString &column) const override;

    // Used by the registered sequence function.
    qint64 nextValue(const QString &sequence);

private:
    void exec(const QString &sql);
    void bindAll(sqlite3_stmt *statement, const std::vector<QVariant> &binds);
    bool tableExists(const QString &name);
    void createSessionTables();

    sqlite3 *m_db;
    SqliteStatementCache m_statements;
    QHash<QString, RoutineInfo> m_routines;
    QSet<QString> m_schemas;
    QSet<QString> m_dateColumns; // "table|COLUMN"
    void loadDateColumns();
};

} // namespace korva::db
