/*
 * Declares a parser that turns SQL text into the syntax tree types of SqlAst.h. The public calls
 * take either one statement or one bare expression, and the private methods divide the grammar
 * into statements, queries and expressions. They share the token list and a single position in it,
 * so an object carries the state of one parse and the order of calls matters.
 */
#pragma once

#include "SqlAst.h"
#include "SqlToken.h"

namespace korva::db {

// Parses the Oracle-dialect statement shapes the module uses. Anything else is a
// TranslationError that names the construct.
class SqlParser {
public:
    explicit SqlParser(const QString &text);

    ast::StatementPtr parseStatement();
    ast::ExprPtr parseStandaloneExpression();

private:
    const SqlToken &peek(int ahead = 0) const;
    const SqlToken &take();
    bool acceptWord(const char *word);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *word);
    void expectSymbol(const char *symbol);
    // Being noreturn, it has to leave by throwing; a plain return would be undefined behaviour. In
    // exchange, callers need no return value after the call.
    [[noreturn]] void fail(const QString &what) const;
    [[noreturn]] void unsupported(const SqlToken &token) const;
    void expectEnd();

    ast::StatementPtr statement();
    ast::StatementPtr insertStatement();
    ast::StatementPtr updateStatement();
    ast::StatementPtr deleteStatement();
    ast::StatementPtr blockStatement();
    ast::StatementPtr setRoleStatement();
    std::vector<ast::PlStatement> plStatements(const std::initializer_list<const char *> &terminators);
    ast::PlStatement plStatement();
    ast::PlStatement plIf();

    ast::QueryPtr query(QStringList *into = nullptr);
    ast::SelectCore selectCore(QStringList *into);
    void selectItems(ast::SelectCore &core);
    void fromList(ast::SelectCore &core);
    void hierarchy(ast::SelectCore &core);
    std::vector<ast::OrderItem> orderBy();
    ast::Name tableName();
    bool isAliasWord(const SqlToken &token) const;

    ast::ExprPtr expression();
    ast::ExprPtr orExpr();
    ast::ExprPtr andExpr();
    ast::ExprPtr notExpr();
    ast::ExprPtr comparison();
    ast::ExprPtr additive();
    ast::ExprPtr multiplicative();
    ast::ExprPtr unary();
    ast::ExprPtr primary();
    ast::ExprPtr parenthesized(int offset);
    ast::ExprPtr caseExpr(int offset);
    ast::ExprPtr nameExpr();
    std::vector<ast::ExprPtr> arguments(ast::Expr &call);
    bool startsQuery() const;

    QString m_text;
    // tokenizeSql() closes its list with an End token, so even blank text gives one element.
    std::vector<SqlToken> m_tokens;
    size_t m_pos = 0;
};

} // namespace korva::db
