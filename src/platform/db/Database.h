#pragma once

#include "Cursor.h"
#include "Params.h"
#include "SlabPool.h"
#include "SqlEngine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;

namespace korva::db {

class FaultPlan;
class OracleTranslator;
class Query;
class TranslationPtr;

// A session over one physical connection. Statements are written in the Oracle
// dialect and translated for the engine behind the connection. Outside an explicit
// transaction every statement commits on its own, and a failing statement leaves
// nothing of itself written.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The name every query of the module uses ("Data_Base"); compared without case.
    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString &name) { m_name = name; }
    bool hasName(const QString &name) const { return m_name.compare(name, Qt::CaseInsensitive) == 0; }

    // Connection parameters as "NAME=value" lines; names compare without case.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines) { m_params = lines; }
    QString paramValue(const QString &name) const;
    bool hasParam(const QString &name) const;

    // A connection of our own, made from the parameter "SERVER NAME" (sqlite:PATH or
    // a PostgreSQL URI), after which afterConnect runs. Errors go to the caller.
    void open();
    // Closes the data sets and drops the connection (a borrowed one stays open).
    void close();
    bool connected() const { return m_engine != nullptr; }
    std::function<void(Database &)> afterConnect;

    // Every query on this session; closeDataSets closes them all.
    void registerQuery(Query *query);
    void unregisterQuery(Query *query);
    void closeDataSets();

    // Attaches to a connection opened by someone else; nullptr detaches.
    // Whatever was installed on the connection is removed again on detach.
    void setHandle(QSqlDatabase *connection);
    QSqlDatabase *handle() const { return m_handle; }
    bool isAttached() const { return m_engine != nullptr; }

    SqlEngine &engine() const;
    OracleTranslator &translator() const;

    // Opens a query; the cursor must not outlive the attachment.
    std::unique_ptr<Cursor> openQuery(const QString &oracleSql, const Params &params = {});
    // Executes a statement or a BEGIN ... END block; returns the rows affected
    // (for a block, those of its last statement).
    qint64 execSql(const QString &oracleSql, const Params &params = {});
    // The same in two steps, for a statement run many times: its translation (cached),
    // then runs of it with binds in the translation's parameter order.
    TranslationPtr prepare(const QString &oracleSql);
    qint64 execPrepared(const TranslationPtr &translation, const std::vector<QVariant> &binds);
    // The same prepared statement once per row of binds; inside a WriteBatch the engine
    // may send the rows without waiting for each answer.
    qint64 execPreparedRows(const TranslationPtr &translation, const std::vector<std::vector<QVariant>> &rows);

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Row memory of the session's closed queries, kept for the next ones (SlabPool): as
    // much as a large list held, so that it finds all of its memory when opened again
    // (memory the pool lacks comes in page by page, each page zeroed by the system: at a
    // million rows that was a tenth of the opening).
    static constexpr size_t keptRowMemory = 512 * SlabPool::slabSize;
    const std::shared_ptr<SlabPool> &rowMemory() const { return m_rowMemory; }
    // Frees what closed queries left for reuse.
    void releaseRowMemory() { m_rowMemory->release(); }

    // Tests only: failures injected between this session and its engine until the plan
    // is removed again (nullptr). Lasts as long as the attachment.
    void setFaultPlan(std::shared_ptr<FaultPlan> plan);

private:
    TranslationPtr translate(const QString &oracleSql) const;
    void detach();

    void openSqliteConnection(const QString &server);
    void ensureConnected();
    void dropOwnConnection();

    QString m_name;
    QStringList m_params;
    std::vector<Query *> m_queries;
    QString m_ownConnection; // name of the Qt connection we opened ourselves
    QSqlDatabase *m_handle = nullptr;
    std::unique_ptr<QSqlDatabase> m_ownHandle;
    std::unique_ptr<SqlEngine> m_engine;
    std::unique_ptr<OracleTranslator> m_translator;
    std::shared_ptr<SlabPool> m_rowMemory = std::make_shared<SlabPool>(keptRowMemory);
};

// Binds for one translated statement, in the engine's parameter order.
// Throws DatabaseError when a name has no value.
std::vector<QVariant> bindValues(const QStringList &names, const Params &params);
// A value as it is bound for a parameter of the given kind (Unknown: as it is); a NULL
// keeps the type of the kind.
QVariant bindValue(const QVariant &value, FieldKind kind);

} // namespace korva::db
