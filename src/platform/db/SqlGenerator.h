#pragma once

#include "Dialect.h"
#include "RoutineCatalog.h"
#include "SqlAst.h"
#include "Translation.h"

#include <QHash>
#include <functional>

namespace korva::db {

// Writes one parsed statement in an engine's dialect, numbering its bind variables.
class SqlGenerator {
public:
    using FunctionBodyLookup = std::function<ast::ExprPtr(const RoutineInfo &)>;

    SqlGenerator(Dialect dialect, const RoutineCatalog *catalog, FunctionBodyLookup functionBody);

    EngineSql statement(const ast::Statement &statement);
    EngineSql query(const ast::Query &query);
    // SELECT e1, e2, ... FROM dual
    EngineSql values(const std::vector<ast::ExprPtr> &expressions);
    // SELECT CASE WHEN condition THEN 1 ELSE 0 END FROM dual
    EngineSql condition(const ast::ExprPtr &condition);
    // CALL name(args), for engines with stored procedures
    EngineSql call(const QString &nativeName, const std::vector<ast::ExprPtr> &arguments);

private:
    struct Hierarchy {
        QString levelExpr;
        QHash<QString, QString> priorColumns; // upper-case column -> key column of the walk
        bool inConnectBy = false;
    };

    EngineSql finish(QString text, bool returnsRows);
    QString queryText(const ast::Query &query);
    QString coreText(const ast::SelectCore &core);
    QString hierarchicalText(const ast::SelectCore &core, const std::vector<ast::OrderItem> &orderBy);
    // starSource: what a bare "*" stands for (the source of a walk), empty for every table.
    QString selectList(const ast::SelectCore &core, const QString &starSource = QString());
    QString fromClause(const ast::SelectCore &core, QString *remainingWhere);
    QString groupAndHaving(const ast::SelectCore &core);
    QString walkJoinedToSource(const QString &cte, const QString &source, const QString &joinBack, bool loopsFail) const;
    QString orderByText(const std::vector<ast::OrderItem> &items);
    QString tableName(const ast::Name &name) const;
    QString columnName(const ast::Name &name) const;
    QString quoteName(const QString &name) const;
    QString identifier(const QString &name, bool quoted) const;
    QString expr(const ast::ExprPtr &e);
    QString exprList(const std::vector<ast::ExprPtr> &list, int from = 0);
    QString binaryExpr(const ast::Expr &e);
    QString concatExpr(const ast::Expr &e);
    QString functionExpr(const ast::Expr &e);
    QString builtinFunction(const QString &name, const ast::Expr &e);
    QString routineExpr(const RoutineInfo &routine, const ast::Expr &e);
    QString decodeExpr(const ast::Expr &e);
    QString caseExpr(const ast::Expr &e);
    QString bindExpr(const ast::Expr &e);
    QString nullSafeEquals(const QString &a, const QString &b) const;
    // Null-safe equality of a join's keys.
    QString joinKeyEquals(const QString &a, const QString &b) const;
    QString stringLiteral(const QString &value) const;
    QString columnAlias(const ast::SelectItem &item) const;
    bool isDateColumn(const ast::Name &table, const ast::Name &column) const;
    QString dateValue(const ast::ExprPtr &value);

    Dialect m_dialect;
    const RoutineCatalog *m_catalog;
    FunctionBodyLookup m_functionBody;
    QStringList m_params;
    std::vector<QHash<QString, ast::ExprPtr>> m_substitutions;
    std::vector<Hierarchy> m_hierarchies;
    int m_cteCounter = 0;
    int m_routineDepth = 0;
};

} // namespace korva::db
