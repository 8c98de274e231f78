#pragma once

#include "Cursor.h"
#include "Params.h"
#include "SqlEngine.h"

#include <QString>
#include <memory>

class QSqlDatabase;

namespace korva::db {

class OracleTranslator;
struct Translation;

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

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

private:
    std::shared_ptr<const Translation> translate(const QString &oracleSql) const;
    void detach();

    QSqlDatabase *m_handle = nullptr;
    std::unique_ptr<SqlEngine> m_engine;
    std::unique_ptr<OracleTranslator> m_translator;
};

// Binds for one translated statement, in the engine's parameter order.
// Throws DatabaseError when a name has no value.
std::vector<QVariant> bindValues(const QStringList &names, const Params &params);

} // namespace korva::db
