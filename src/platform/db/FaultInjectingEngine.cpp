/*
 * Forwards engine calls to the wrapped engine after giving the plan a chance to fail them. Calls
 * that count as reaching the server pass reachServer first, which carries out a requested drop and
 * then throws while the connection is lost. Queries, executions and commits are also shown to the
 * plan's check. Syntax checks, catalog calls, batch brackets and createSystemObjects go straight
 * through, so a drop does not stop them here.
 */
#include "FaultInjectingEngine.h"

#include "DatabaseError.h"
#include "FaultPlan.h"
#include "Translation.h"

namespace korva::db {

FaultInjectingEngine::FaultInjectingEngine(std::unique_ptr<SqlEngine> inner, std::shared_ptr<FaultPlan> plan)
    : m_inner(std::move(inner)), m_plan(std::move(plan))
{
}

// takeDrop stands first in the condition because it also marks the connection as dropped, whether
// or not a transaction is open. The rollback goes to the inner engine directly: this object's own
// rollback would meet the drop and throw.
void FaultInjectingEngine::reachServer()
{
    // The server drops the connection and with it the open transaction.
    if (m_plan->takeDrop() && m_inner->inTransaction())
        m_inner->rollback();
    // The call that carried out the drop fails here too, after its transaction is gone.
    if (m_plan->connectionDropped())
        throw DatabaseError(FaultPlan::lostConnectionText(dialect()));
}

std::unique_ptr<Cursor> FaultInjectingEngine::query(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    reachServer();
    // Checked before the inner engine is called, so an injected failure leaves nothing executed.
    m_plan->check(FaultPlan::Operation::Query, sql.text, dialect());
    return m_inner->query(sql, binds);
}

qint64 FaultInjectingEngine::execute(const EngineSql &sql, const std::vector<QVariant> &binds)
{
    reachServer();
    m_plan->check(FaultPlan::Operation::Execute, sql.text, dialect());
    return m_inner->execute(sql, binds);
}

void FaultInjectingEngine::checkSyntax(const QString &text)
{
    m_inner->checkSyntax(text);
}

void FaultInjectingEngine::begin()
{
    reachServer();
    m_inner->begin();
}

void FaultInjectingEngine::commit()
{
    reachServer();
    // A failure here throws before the inner commit, so the inner transaction stays open and can
    // still be rolled back.
    m_plan->check(FaultPlan::Operation::Commit, QStringLiteral("COMMIT"), dialect());
    m_inner->commit();
}

void FaultInjectingEngine::rollback()
{
    reachServer();
    m_inner->rollback();
}

bool FaultInjectingEngine::inTransaction() const
{
    // False once a drop has taken effect. A drop that is merely requested does not count yet:
    // until the next reachServer the inner engine's answer stands.
    return !m_plan->connectionDropped() && m_inner->inTransaction();
}

void FaultInjectingEngine::savepoint(const QString &name)
{
    reachServer();
    m_inner->savepoint(name);
}

void FaultInjectingEngine::releaseSavepoint(const QString &name)
{
    reachServer();
    m_inner->releaseSavepoint(name);
}

void FaultInjectingEngine::rollbackToSavepoint(const QString &name)
{
    reachServer();
    m_inner->rollbackToSavepoint(name);
}

void FaultInjectingEngine::setContext(const QString &nameSpace, const QString &attribute, const QVariant &value)
{
    reachServer();
    m_inner->setContext(nameSpace, attribute, value);
}

QVariant FaultInjectingEngine::context(const QString &nameSpace, const QString &attribute)
{
    reachServer();
    return m_inner->context(nameSpace, attribute);
}

void FaultInjectingEngine::setRole(const QString &role, const QString &password)
{
    reachServer();
    m_inner->setRole(role, password);
}

void FaultInjectingEngine::setRolePassword(const QString &role, const QString &password)
{
    reachServer();
    m_inner->setRolePassword(role, password);
}

void FaultInjectingEngine::createSystemObjects()
{
    m_inner->createSystemObjects();
}

void FaultInjectingEngine::runScript(const QString &script)
{
    // The script is not shown to check, so it adds nothing to the statement count and is not
    // matched against the patterns.
    reachServer();
    m_inner->runScript(script);
}

void FaultInjectingEngine::refreshCatalog()
{
    m_inner->refreshCatalog();
}

const RoutineInfo *FaultInjectingEngine::findRoutine(const QString &lowerCaseName) const
{
    return m_inner->findRoutine(lowerCaseName);
}

bool FaultInjectingEngine::isSchema(const QString &lowerCaseName) const
{
    return m_inner->isSchema(lowerCaseName);
}

bool FaultInjectingEngine::isDateColumn(const QString &table, const QString &column) const
{
    return m_inner->isDateColumn(table, column);
}

} // namespace korva::db
