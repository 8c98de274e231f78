/*
 * Holds the choice of statement per kind of change and the check on its result. The apply() for a
 * single row builds a plan and passes it to the static one, which callers with many rows use
 * directly with one plan from plan().
 */
#include "UpdateSql.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "SqlToken.h"
#include "UpdatePlan.h"

namespace korva::db {

const QStringList &UpdateSql::statement(Kind kind) const
{
    switch (kind) {
    case Kind::Insert:
        return m_insert;
    case Kind::Modify:
        return m_modify;
    case Kind::Delete:
        break;
    }
    return m_delete;
}

bool UpdateSql::isCommentOnly(const QString &text)
{
    try {
        return tokenizeSql(text).size() == 1; // only the end
    } catch (const TranslationError &) {
        // Text that cannot be split into tokens counts as a real statement, so it is not silently
        // skipped as empty.
        return false;
    }
}

UpdatePlan UpdateSql::plan(Database &db, const Query &query, Kind kind) const
{
    return UpdatePlan(db, query, statement(kind));
}

void UpdateSql::apply(Database &db, const Query &query, const QueryRow &row, Kind kind) const
{
    UpdatePlan ready = plan(db, query, kind);
    apply(ready, query, row, kind);
}

void UpdateSql::apply(UpdatePlan &plan, const Query &query, const QueryRow &row, Kind kind)
{
    if (plan.writesNothing())
        return;
    const qint64 rows = plan.apply(row);
    // Only modify and delete must hit a row; an insert that reports 0 rows passes.
    if (kind != Kind::Insert && rows == 0)
        throw DatabaseError(QStringLiteral("%1: o registro foi alterado ou excluído por outro usuário (nenhuma linha atingida)")
                                .arg(query.objectName().isEmpty() ? QStringLiteral("Query") : query.objectName()));
}

} // namespace korva::db
