#pragma once

#include "SqlEngine.h"

#include <memory>

namespace korva::db {

class FaultPlan;

// Puts a FaultPlan between a session and its engine. Only a test installs it, so a
// session without a plan pays nothing.
class FaultInjectingEngine : public SqlEngine {
public:
    FaultInjectingEngine(std::unique_ptr<SqlEngine> inner, std::shared_ptr<FaultPlan> plan);

    // Hands the wrapped engine back.
    std::unique_ptr<SqlEngine> release() { return std::move(m_inner); }

    Dialect dialect() const override { return m_inner->dialect(); }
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
    void beginBatch() override { m_inner->beginBatch(); }
    void endBatch() override { m_inner->endBatch(); }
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

private:
    // The drop of the connection takes effect before the next call reaches the server.
    void reachServer();

    std::unique_ptr<SqlEngine> m_inner;
    std::shared_ptr<FaultPlan> m_plan;
};

} // namespace korva::db
