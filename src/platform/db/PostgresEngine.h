#pragma once

#include "PostgresResult.h"
#include "PostgresStatementCache.h"
#include "SqlEngine.h"

#include <QHash>
#include <QSet>
#include <optional>

struct pg_conn;

namespace korva::db {

// The PostgreSQL engine on a connection that someone else opened (Qt's QPSQL driver).
// Statements run as prepared statements with their parameters bound by the server.
// The session context (company, user) is made of session settings of the connection
// ("korva.empresa"), so it belongs to the database session as on Oracle. Server
// routines are PL/pgSQL functions and procedures; a package routine pkg.name of a
// schema is the function schema.pkg__name. A query's rows stream in as the server sends
// them (PostgresRowStream); any other use of the connection first reads the rest of
// an unfinished stream into memory.
class PostgresRowStream;

class PostgresEngine : public SqlEngine {
public:
    explicit PostgresEngine(pg_conn *connection);
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine &) = delete;
    PostgresEngine &operator=(const PostgresEngine &) = delete;

    // The engine on the connection behind QSqlDriver::handle() ("PGconn*").
    static std::unique_ptr<PostgresEngine> attach(const QVariant &driverHandle);

    Dialect dialect() const override { return Dialect::Postgres; }
    std::unique_ptr<Cursor> query(const EngineSql &sql, const std::vector<QVariant> &binds) override;
    qint64 execute(const EngineSql &sql, const std::vector<QVariant> &binds) override;
    qint64 executeMany(const EngineSql &sql, const std::vector<std::vector<QVariant>> &rows) override;
    void checkSyntax(const QString &text) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void savepoint(const QString &name) override;
    void releaseSavepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;
    void beginBatch() override;
    void endBatch() override;
    bool copyRows(const QString &table, const QStringList &columns, const std::vector<std::vector<QVariant>> &rows) override;

    void setContext(const QString &nameSpace, const QString &attribute, const QVariant &value) override;
    QVariant context(const QString &nameSpace, const QString &attribute) override;
    void setRole(const QString &role, const QString &password) override;
    void setRolePassword(const QString &role, const QString &password) override;

    void createSystemObjects() override;
    void runScript(const QString &script) override;
    void refreshCatalog() override;

    const RoutineInfo *findRoutine(const QString &lowerCaseName) const override;
    bool isSchema(const QString &lowerCaseName) const override;

private:
    PostgresResult run(const QString &text, const std::vector<QVariant> &binds);
    // The connection is needed for something else: an unfinished stream reads its rest.
    void finishStreaming();
    PostgresResult execPrepared(const PostgresStatement &statement, const std::vector<QVariant> &binds);
    QVariant singleValue(const QString &text, const std::vector<QVariant> &binds);
    void command(const QByteArray &sql);
    void enterConnection();
    void leaveConnection();
    void commitTransaction();
    void loadSchemas();
    void loadRoutines();

    pg_conn *m_connection;
    PostgresStatementCache m_statements;
    QHash<QString, RoutineInfo> m_routines;
    QSet<QString> m_schemas;
    // Savepoints opened since a savepoint began the transaction itself; the release
    // of the last of them commits (SQLite's and Oracle's blocks behave so).
    std::optional<int> m_implicitSavepoints;
    PostgresRowStream *m_stream = nullptr; // the query whose rows are still coming in
    bool m_streamInTransaction = false;    // the connection's state before that query
    int m_batchDepth = 0;
    quint64 m_batch = 0; // numbers the write batches
};

} // namespace korva::db
