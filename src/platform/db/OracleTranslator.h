#pragma once

#include "Dialect.h"
#include "RoutineCatalog.h"
#include "SqlAst.h"
#include "Translation.h"

#include <QHash>
#include <memory>

namespace korva::db {

class SqlGenerator;

// Oracle statement text -> the engine's statement text and parameter order.
// Translations are cached by text; the routine catalog must outlive the translator.
class OracleTranslator {
public:
    OracleTranslator(Dialect dialect, const RoutineCatalog *catalog);

    std::shared_ptr<const Translation> translate(const QString &oracleSql);
    // The block of a procedure kept as Oracle text in the engine's catalog.
    std::shared_ptr<const Translation> procedureBody(const RoutineInfo &routine);
    void clearCache();

    Dialect dialect() const { return m_dialect; }

private:
    std::shared_ptr<const Translation> compile(const QString &oracleSql) const;
    std::vector<BlockStep> compileBlock(const std::vector<ast::PlStatement> &block) const;
    BlockStep compileIf(const ast::PlStatement &statement, size_t branch) const;
    BlockStep compileCall(const ast::Expr &call) const;
    SqlGenerator generator() const;
    ast::ExprPtr functionBody(const RoutineInfo &routine) const;

    Dialect m_dialect;
    const RoutineCatalog *m_catalog;
    QHash<QString, std::shared_ptr<const Translation>> m_cache;
    mutable QHash<QString, ast::ExprPtr> m_functionBodies;
};

} // namespace korva::db
