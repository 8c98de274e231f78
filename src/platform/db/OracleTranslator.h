#pragma once

#include "Dialect.h"
#include "RoutineCatalog.h"
#include "SqlAst.h"
#include "TextMap.h"
#include "Translation.h"

#include <QHash>
#include <memory>

namespace korva::db {

class SqlGenerator;

// Oracle statement text -> the engine's statement text and parameter order.
// Translations are cached by text (found by the identity of the text's data first); the
// routine catalog must outlive the translator. One thread only.
class OracleTranslator {
public:
    OracleTranslator(Dialect dialect, const RoutineCatalog *catalog);

    TranslationPtr translate(const QString &oracleSql);
    // The block of a procedure kept as Oracle text in the engine's catalog.
    TranslationPtr procedureBody(const RoutineInfo &routine);
    void clearCache();

    Dialect dialect() const { return m_dialect; }

private:
    TranslationPtr compile(const QString &oracleSql) const;
    std::vector<BlockStep> compileBlock(const std::vector<ast::PlStatement> &block) const;
    BlockStep compileIf(const ast::PlStatement &statement, size_t branch) const;
    BlockStep compileCall(const ast::Expr &call) const;
    SqlGenerator generator() const;
    ast::ExprPtr functionBody(const RoutineInfo &routine) const;

    Dialect m_dialect;
    const RoutineCatalog *m_catalog;
    TextMap<TranslationPtr> m_cache;
    QHash<QString, TranslationPtr> m_procedures;
    mutable QHash<QString, ast::ExprPtr> m_functionBodies;
};

} // namespace korva::db
