/*
 * Turns the text of one SQL statement, PL/SQL block or standalone expression into a syntax tree by
 * recursive descent. The constructor tokenizes the text, and the parse methods then move one
 * shared position through the tokens, looking one token ahead where a keyword alone does not
 * decide. Statement methods call the query and expression methods, which call back into each other
 * for subqueries. Expression methods are layered by precedence, from OR at the top down to
 * literals and names. Errors leave as exceptions: malformed text as SqlSyntaxError, recognised but
 * untranslated constructs as TranslationError.
 */
#include "SqlParser.h"

#include "DatabaseError.h"

#include <QSet>

namespace korva::db {

using namespace ast;

namespace {

// Words that cannot be an unquoted table name, an alias or the start of a name in an expression.
// This is what ends optional aliases: in "FROM emp WHERE ..." WHERE would otherwise become the
// alias of emp. Entries are upper case, so callers must upper-case the word before the lookup.
// Adding a word here makes statements that use it as a plain table name or alias fail.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT",
        "START", "CONNECT", "INTO", "AND", "OR", "NOT", "ON", "JOIN", "LEFT", "RIGHT", "INNER",
        "OUTER", "FULL", "CROSS", "NATURAL", "SET", "VALUES", "WHEN", "THEN", "ELSE", "END", "AS", "BY",
        "IS", "IN", "LIKE", "BETWEEN", "NULL", "CASE", "EXISTS", "PRIOR", "DISTINCT", "ALL",
        "ESCAPE", "FOR", "MODEL", "PIVOT", "UNPIVOT", "WITH", "NOCYCLE", "ASC", "DESC", "NULLS",
        "FETCH", "OFFSET", "LIMIT", "RETURNING", "USING", "PARTITION", "SAMPLE", "LOOP"};
    return words;
}

ExprPtr makeExpr(Expr::Kind kind, int offset, const QString &text = QString())
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->offset = offset;
    e->text = text;
    return e;
}

// The node takes the offset of its left operand, not of the operator, so a position reported for
// it points at the start of the whole operation. The offset has to be read before left is moved
// into the argument list.
ExprPtr binary(const QString &op, ExprPtr left, ExprPtr right)
{
    auto e = makeExpr(Expr::Kind::Binary, left->offset, op);
    e->args = {std::move(left), std::move(right)};
    return e;
}

} // namespace

// Only unquoted parts are folded, since a quoted name is case-sensitive: a plain part App followed
// by a quoted part Emp gives "app.Emp". It relies on parts and quoted having the same length.
QString Name::lowerJoined() const
{
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i)
        out << (quoted[size_t(i)] ? parts[i] : parts[i].toLower());
    return out.join(u'.');
}

// The name by which the rest of the query refers to this table: the alias if there is one,
// otherwise the last part of the table name. Unquoted names fold to upper case and quoted ones
// keep their case, so "app.emp e" gives "E" and "app.emp" gives "EMP". Unlike lowerJoined, this
// folds upward, so the two results must not be compared with each other.
QString TableRef::key() const
{
    if (!alias.isEmpty())
        return aliasQuoted ? alias : alias.toUpper();
    return table.quoted.empty() || !table.quoted.back() ? table.last().toUpper() : table.last();
}

// The source text is kept beside the tokens because selectItems and setRoleStatement cut pieces
// out of it by token offset.
SqlParser::SqlParser(const QString &text) : m_text(text), m_tokens(tokenizeSql(text)) {}

// Looking past the end yields the last token again, so callers can test peek(1) without a bounds
// check. The token list must not be empty, or the size minus one would wrap around.
const SqlToken &SqlParser::peek(int ahead) const
{
    const size_t i = std::min(m_pos + size_t(ahead), m_tokens.size() - 1);
    return m_tokens[i];
}

// Stays on the last token instead of running off the list, so repeated calls at the end return the
// same token. The returned reference remains usable after further calls, because parsing moves
// only the index and leaves the token list alone; several methods depend on that when they read a
// token after taking it.
const SqlToken &SqlParser::take()
{
    const SqlToken &t = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return t;
}

bool SqlParser::acceptWord(const char *word)
{
    if (!peek().isWord(word))
        return false;
    take();
    return true;
}

bool SqlParser::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void SqlParser::expectWord(const char *word)
{
    if (!acceptWord(word))
        fail(QStringLiteral("expected %1").arg(QLatin1String(word)));
}

void SqlParser::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        fail(QStringLiteral("expected '%1'").arg(QLatin1String(symbol)));
}

// Always throws, and describes the token at the current position. Call it before taking the
// offending token, otherwise the message names the one after it.
void SqlParser::fail(const QString &what) const
{
    const SqlToken &t = peek();
    const QString near = t.kind == SqlToken::Kind::End ? QStringLiteral("end of statement")
                                                       : QStringLiteral("'%1'").arg(t.text);
    throw SqlSyntaxError(QStringLiteral("SQL syntax error: %1 near %2 at offset %3").arg(what, near).arg(t.offset));
}

// For SQL that is recognised but has no translation, reported with a different exception type than
// a syntax error. The token is passed in because it may already have been taken. Reaching the end
// of the text here means the statement was cut short, so that case goes to fail instead.
void SqlParser::unsupported(const SqlToken &token) const
{
    if (token.kind == SqlToken::Kind::End)
        fail(QStringLiteral("incomplete statement"));
    throw TranslationError(QStringLiteral("unsupported SQL construct '%1' at offset %2").arg(token.text).arg(token.offset));
}

// Any number of trailing semicolons is accepted. Whatever else remains is a clause that no method
// consumed, such as a JOIN after the table list of a top-level SELECT, and it is reported as
// unsupported rather than silently dropped.
void SqlParser::expectEnd()
{
    while (acceptSymbol(";")) {
    }
    if (peek().kind != SqlToken::Kind::End)
        unsupported(peek());
}

StatementPtr SqlParser::parseStatement()
{
    StatementPtr s = statement();
    expectEnd();
    return s;
}

ExprPtr SqlParser::parseStandaloneExpression()
{
    ExprPtr e = expression();
    expectEnd();
    return e;
}

bool SqlParser::startsQuery() const
{
    return peek().isWord("SELECT");
}

// Chooses the method by the leading keyword without consuming it, as each method expects to take
// its own. It does not check for the end of the text, because plStatement also uses it for
// statements inside a block, where a semicolon and more statements follow.
StatementPtr SqlParser::statement()
{
    const SqlToken &t = peek();
    if (t.isWord("SELECT")) {
        auto s = std::make_shared<Statement>();
        s->kind = Statement::Kind::Select;
        s->query = query();
        return s;
    }
    if (t.isWord("INSERT"))
        return insertStatement();
    if (t.isWord("UPDATE"))
        return updateStatement();
    if (t.isWord("DELETE"))
        return deleteStatement();
    if (t.isWord("BEGIN"))
        return blockStatement();
    if (t.isWord("SET") && peek(1).isWord("ROLE"))
        return setRoleStatement();
    if (t.isWord("WITH") || t.isWord("MERGE") || t.isWord("CREATE") || t.isWord("ALTER") || t.isWord("DROP")
        || t.isWord("DECLARE") || t.isWord("TRUNCATE") || t.isWord("GRANT"))
        unsupported(t);
    fail(QStringLiteral("expected a statement"));
}

// Reads a possibly qualified name such as schema.table. Column lists of INSERT and targets of SET
// use it too. Every unquoted part must be a non-reserved word, which is stricter than nameExpr,
// where a reserved word may follow a dot.
Name SqlParser::tableName()
{
    Name name;
    name.offset = peek().offset;
    for (;;) {
        const SqlToken &t = peek();
        if (t.kind == SqlToken::Kind::Word && !reservedWords().contains(t.text.toUpper())) {
            name.parts << t.text;
            name.quoted.push_back(false);
        } else if (t.kind == SqlToken::Kind::QuotedName) {
            name.parts << t.text;
            name.quoted.push_back(true);
        } else {
            fail(QStringLiteral("expected a table name"));
        }
        take();
        if (peek().isSymbol(".") && (peek(1).kind == SqlToken::Kind::Word || peek(1).kind == SqlToken::Kind::QuotedName)) {
            take();
            continue;
        }
        // An "@" after the name is Oracle's notation for a database link, which is rejected here
        // instead of being left for a less clear error later.
        if (peek().isSymbol("@"))
            unsupported(peek());
        return name;
    }
}

bool SqlParser::isAliasWord(const SqlToken &token) const
{
    if (token.kind == SqlToken::Kind::QuotedName)
        return true;
    return token.kind == SqlToken::Kind::Word && !reservedWords().contains(token.text.toUpper());
}

StatementPtr SqlParser::insertStatement()
{
    auto s = std::make_shared<Statement>();
    s->kind = Statement::Kind::Insert;
    expectWord("INSERT");
    expectWord("INTO");
    s->table = tableName();
    if (isAliasWord(peek()))
        s->alias = take().text;
    if (acceptSymbol("(")) {
        do {
            s->columns.push_back(tableName());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptWord("VALUES")) {
        expectSymbol("(");
        do {
            s->values.push_back(expression());
        } while (acceptSymbol(","));
        expectSymbol(")");
    } else if (startsQuery()) {
        s->query = query();
    } else if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
        take();
        s->query = query();
        expectSymbol(")");
    } else {
        unsupported(peek());
    }
    return s;
}

StatementPtr SqlParser::updateStatement()
{
    auto s = std::make_shared<Statement>();
    s->kind = Statement::Kind::Update;
    expectWord("UPDATE");
    s->table = tableName();
    if (isAliasWord(peek()))
        s->alias = take().text;
    // SET is a reserved word, so the alias test above cannot swallow it in "UPDATE emp SET ...".
    expectWord("SET");
    do {
        Assignment a;
        // The form that assigns several columns at once, "SET (a, b) = (SELECT ...)", is rejected,
        // since an Assignment holds one column and one value.
        if (peek().isSymbol("("))
            unsupported(peek());
        a.column = tableName();
        expectSymbol("=");
        a.value = expression();
        s->assignments.push_back(std::move(a));
    } while (acceptSymbol(","));
    if (acceptWord("WHERE"))
        s->where = expression();
    return s;
}

StatementPtr SqlParser::deleteStatement()
{
    auto s = std::make_shared<Statement>();
    s->kind = Statement::Kind::Delete;
    expectWord("DELETE");
    acceptWord("FROM");
    s->table = tableName();
    if (isAliasWord(peek()))
        s->alias = take().text;
    if (acceptWord("WHERE"))
        s->where = expression();
    return s;
}

// Reads SET ROLE name IDENTIFIED BY password. The password comes from the source text rather than
// from tokens, so it takes up everything to the end of the text and nothing can follow this
// statement.
StatementPtr SqlParser::setRoleStatement()
{
    auto s = std::make_shared<Statement>();
    s->kind = Statement::Kind::SetRole;
    expectWord("SET");
    expectWord("ROLE");
    if (peek().kind != SqlToken::Kind::Word && peek().kind != SqlToken::Kind::QuotedName)
        fail(QStringLiteral("expected a role name"));
    s->roleName = take().text;
    expectWord("IDENTIFIED");
    // BY is tested but not taken, so that peek(1) below is the first token of the password.
    if (!peek().isWord("BY"))
        fail(QStringLiteral("expected BY"));
    // The password is taken as written: it may begin with a digit.
    const int from = peek(1).offset;
    // The order of trimming matters. Semicolons go first, then the blanks that stood before them,
    // and the quotes last, so a semicolon inside quotes survives: "a;"; loses its final semicolon,
    // then its quotes, and leaves a; as the password.
    QString password = m_text.mid(from).trimmed();
    while (password.endsWith(u';'))
        password.chop(1);
    password = password.trimmed();
    if (password.size() >= 2 && password.startsWith(u'"') && password.endsWith(u'"'))
        password = password.mid(1, password.size() - 2);
    if (password.isEmpty())
        fail(QStringLiteral("expected a password"));
    s->rolePassword = password;
    // The password's tokens were never taken, so the position jumps to the last token; otherwise
    // expectEnd would reject them as leftover input.
    m_pos = m_tokens.size() - 1;
    return s;
}

StatementPtr SqlParser::blockStatement()
{
    auto s = std::make_shared<Statement>();
    s->kind = Statement::Kind::Block;
    expectWord("BEGIN");
    s->block = plStatements({"END"});
    expectWord("END");
    return s;
}

// Collects statements until one of the terminator words comes up and leaves that word for the
// caller to take. The terminators have to be tested before plStatement runs, because ELSIF is not
// a reserved word and would be read as a routine call. An empty body gives an empty list.
std::vector<PlStatement> SqlParser::plStatements(const std::initializer_list<const char *> &terminators)
{
    std::vector<PlStatement> out;
    for (;;) {
        const SqlToken &t = peek();
        for (const char *word : terminators) {
            if (t.isWord(word))
                return out;
        }
        if (t.kind == SqlToken::Kind::End)
            fail(QStringLiteral("expected END"));
        if (t.isWord("EXCEPTION") || t.isWord("DECLARE") || t.isWord("LOOP") || t.isWord("FOR") || t.isWord("WHILE"))
            unsupported(t);
        out.push_back(plStatement());
    }
}

// Reads one statement of a block with its closing semicolon. IF returns early because plIf takes
// its own semicolon.
PlStatement SqlParser::plStatement()
{
    PlStatement p;
    const SqlToken &t = peek();
    if (t.isWord("IF")) {
        return plIf();
    } else if (t.isWord("NULL")) {
        take();
        p.kind = PlStatement::Kind::Null;
    } else if (t.isWord("SELECT")) {
        p.kind = PlStatement::Kind::SelectInto;
        // This is the one place that passes a list for INTO, so INTO in any other query is
        // rejected by selectCore.
        p.query = query(&p.into);
        if (p.into.isEmpty())
            fail(QStringLiteral("a query inside a block needs INTO"));
    } else if (t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE")) {
        p.kind = PlStatement::Kind::Sql;
        p.sql = statement();
    } else if (t.kind == SqlToken::Kind::Word && !reservedWords().contains(t.text.toUpper())) {
        // A call may be written with or without parentheses. Without them nameExpr cannot tell a
        // routine from a column, so a Column node is accepted here as a call with no arguments.
        p.kind = PlStatement::Kind::Call;
        p.call = nameExpr();
        if (p.call->kind != Expr::Kind::Function && p.call->kind != Expr::Kind::Column)
            fail(QStringLiteral("expected a routine call"));
    } else {
        unsupported(t);
    }
    expectSymbol(";");
    return p;
}

// Condition i belongs to branch i, and an ELSE adds one more branch without a condition. "IF a
// THEN x; ELSIF b THEN y; ELSE z; END IF;" gives two conditions and three branches, so a reader
// detects ELSE by comparing the two sizes.
PlStatement SqlParser::plIf()
{
    PlStatement p;
    p.kind = PlStatement::Kind::If;
    expectWord("IF");
    p.conditions.push_back(expression());
    expectWord("THEN");
    p.branches.push_back(plStatements({"ELSIF", "ELSE", "END"}));
    while (acceptWord("ELSIF")) {
        p.conditions.push_back(expression());
        expectWord("THEN");
        p.branches.push_back(plStatements({"ELSIF", "ELSE", "END"}));
    }
    if (acceptWord("ELSE"))
        p.branches.push_back(plStatements({"END"}));
    expectWord("END");
    expectWord("IF");
    expectSymbol(";");
    return p;
}

// Set operations are stored flat: operator i stands between core i and core i + 1, so there is
// always one operator fewer than cores and no grouping by precedence. ORDER BY is read after the
// last core and belongs to the combined result.
QueryPtr SqlParser::query(QStringList *into)
{
    auto q = std::make_shared<Query>();
    q->cores.push_back(selectCore(into));
    for (;;) {
        if (acceptWord("UNION")) {
            q->setOperators << (acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
        } else if (acceptWord("MINUS")) {
            q->setOperators << QStringLiteral("MINUS");
        } else if (acceptWord("INTERSECT")) {
            q->setOperators << QStringLiteral("INTERSECT");
        } else {
            break;
        }
        // Only the first core may carry INTO; a null list makes selectCore reject it in the
        // others.
        q->cores.push_back(selectCore(nullptr));
    }
    if (peek().isWord("ORDER"))
        q->orderBy = orderBy();
    if (peek().isWord("FOR") || peek().isWord("FETCH") || peek().isWord("OFFSET"))
        unsupported(peek());
    return q;
}

SelectCore SqlParser::selectCore(QStringList *into)
{
    SelectCore core;
    expectWord("SELECT");
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        core.distinct = true;
    else
        acceptWord("ALL");
    selectItems(core);
    if (acceptWord("INTO")) {
        // INTO has already been taken by now, so the error has to name the previous token.
        if (!into)
            unsupported(m_tokens[m_pos - 1]);
        do {
            const SqlToken &t = take();
            if (t.kind != SqlToken::Kind::Bind && t.kind != SqlToken::Kind::Word)
                fail(QStringLiteral("expected a variable after INTO"));
            into->append(t.text.toUpper());
        } while (acceptSymbol(","));
    }
    expectWord("FROM");
    fromList(core);
    if (acceptWord("WHERE"))
        core.where = expression();
    // The hierarchy clauses are accepted before GROUP BY here and after HAVING below. Both calls
    // fill the same core, so a clause given in both places is caught as a duplicate.
    hierarchy(core);
    if (acceptWord("GROUP")) {
        expectWord("BY");
        do {
            core.groupBy.push_back(expression());
        } while (acceptSymbol(","));
    }
    if (acceptWord("HAVING"))
        core.having = expression();
    hierarchy(core);
    return core;
}

void SqlParser::selectItems(SelectCore &core)
{
    do {
        SelectItem item;
        const int start = peek().offset;
        if (peek().isSymbol("*")) {
            item.expr = makeExpr(Expr::Kind::Star, take().offset);
        } else {
            item.expr = expression();
        }
        // The next token's offset marks the end of the expression, so the slice is the item
        // exactly as written: for "a + 1 AS x" it is "a + 1". It has to be measured before AS and
        // the alias are taken.
        const int end = peek().offset;
        item.sourceText = m_text.mid(start, end - start).trimmed();
        if (acceptWord("AS")) {
            if (!isAliasWord(peek()))
                fail(QStringLiteral("expected an alias"));
        }
        if (isAliasWord(peek())) {
            item.aliasQuoted = peek().kind == SqlToken::Kind::QuotedName;
            item.alias = take().text;
        }
        core.items.push_back(std::move(item));
    } while (acceptSymbol(","));
}

// Tables are separated by commas only. The JOIN keywords are reserved, so they are not mistaken
// for aliases, and the loop stops in front of them. A parenthesis must open a subquery.
void SqlParser::fromList(SelectCore &core)
{
    do {
        TableRef ref;
        if (peek().isSymbol("(")) {
            take();
            if (!startsQuery())
                unsupported(peek());
            ref.subquery = query();
            expectSymbol(")");
        } else {
            ref.table = tableName();
        }
        acceptWord("AS");
        if (isAliasWord(peek())) {
            ref.aliasQuoted = peek().kind == SqlToken::Kind::QuotedName;
            ref.alias = take().text;
        }
        core.from.push_back(std::move(ref));
    } while (acceptSymbol(","));
}

// START WITH and CONNECT BY may come in either order, each at most once. Two words are checked
// before anything is taken, so the method does nothing when neither clause is present.
void SqlParser::hierarchy(SelectCore &core)
{
    for (;;) {
        if (peek().isWord("START") && peek(1).isWord("WITH")) {
            if (core.startWith)
                unsupported(peek());
            take();
            take();
            core.startWith = expression();
        } else if (peek().isWord("CONNECT") && peek(1).isWord("BY")) {
            if (core.connectBy)
                unsupported(peek());
            take();
            take();
            core.noCycle = acceptWord("NOCYCLE");
            core.connectBy = expression();
        } else {
            return;
        }
    }
}

std::vector<OrderItem> SqlParser::orderBy()
{
    expectWord("ORDER");
    if (peek().isWord("SIBLINGS"))
        unsupported(peek());
    expectWord("BY");
    std::vector<OrderItem> items;
    do {
        OrderItem item;
        item.expr = expression();
        if (acceptWord("DESC"))
            item.descending = true;
        else
            acceptWord("ASC");
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                item.nulls = OrderItem::Nulls::First;
            else if (acceptWord("LAST"))
                item.nulls = OrderItem::Nulls::Last;
            else
                fail(QStringLiteral("expected FIRST or LAST"));
        }
        items.push_back(std::move(item));
    } while (acceptSymbol(","));
    return items;
}

ExprPtr SqlParser::expression()
{
    return orExpr();
}

// Loops instead of recursing on the left, which makes the tree left-associative: "a OR b OR c"
// becomes (a OR b) OR c. The AND and arithmetic levels work the same way.
ExprPtr SqlParser::orExpr()
{
    ExprPtr left = andExpr();
    while (acceptWord("OR"))
        left = binary(QStringLiteral("OR"), left, andExpr());
    return left;
}

ExprPtr SqlParser::andExpr()
{
    ExprPtr left = notExpr();
    while (acceptWord("AND"))
        left = binary(QStringLiteral("AND"), left, notExpr());
    return left;
}

// NOT sits above comparison, so "NOT a = b" negates the whole comparison. It calls itself to allow
// a repeated NOT.
ExprPtr SqlParser::notExpr()
{
    if (peek().isWord("NOT")) {
        const int offset = take().offset;
        auto e = makeExpr(Expr::Kind::Unary, offset, QStringLiteral("NOT"));
        e->args = {notExpr()};
        return e;
    }
    return comparison();
}

// Reads at most one comparison or predicate, with operands from the additive level. Input that is
// no comparison returns the operand alone and leaves the next token to the caller.
ExprPtr SqlParser::comparison()
{
    ExprPtr left = additive();
    const SqlToken &t = peek();
    if (t.kind == SqlToken::Kind::Symbol) {
        static const QStringList ops = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        if (ops.contains(t.text)) {
            QString op = take().text;
            // The three spellings of "not equal" are reduced to one, so later stages need to know
            // only "<>".
            if (op == QLatin1String("!=") || op == QLatin1String("^="))
                op = QStringLiteral("<>");
            // ANY and SOME are not reserved and would otherwise be read as function names, so
            // quantified comparisons are stopped here.
            if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
                unsupported(peek());
            return binary(op, left, additive());
        }
        return left;
    }
    if (t.isWord("IS")) {
        take();
        auto e = makeExpr(Expr::Kind::IsNull, left->offset);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args = {left};
        return e;
    }
    bool negated = false;
    // NOT is taken only when IN, BETWEEN or LIKE follows, as it is part of those predicates; the
    // result is kept in the node's negated flag instead of a separate NOT node.
    if (t.isWord("NOT") && (peek(1).isWord("IN") || peek(1).isWord("BETWEEN") || peek(1).isWord("LIKE"))) {
        take();
        negated = true;
    }
    if (acceptWord("IN")) {
        expectSymbol("(");
        ExprPtr e;
        if (startsQuery()) {
            e = makeExpr(Expr::Kind::InQuery, left->offset);
            e->query = query();
            e->args = {left};
        } else {
            e = makeExpr(Expr::Kind::InList, left->offset);
            // The first argument is the tested value and the list follows it: "x IN (1, 2)" gives
            // x, 1, 2. The subquery form above holds just the tested value, with the list in
            // query.
            e->args = {left};
            do {
                e->args.push_back(expression());
            } while (acceptSymbol(","));
        }
        expectSymbol(")");
        e->negated = negated;
        return e;
    }
    if (acceptWord("BETWEEN")) {
        auto e = makeExpr(Expr::Kind::Between, left->offset);
        // The bounds are read at the additive level so that they stop before AND. In "x BETWEEN 1
        // AND 2 AND y = 3" the first AND separates the bounds and the second is left for andExpr.
        ExprPtr low = additive();
        expectWord("AND");
        e->args = {left, low, additive()};
        e->negated = negated;
        return e;
    }
    if (acceptWord("LIKE")) {
        auto e = makeExpr(Expr::Kind::Like, left->offset);
        e->args = {left, additive()};
        if (acceptWord("ESCAPE"))
            e->args.push_back(additive());
        e->negated = negated;
        return e;
    }
    if (negated)
        unsupported(t);
    return left;
}

// Concatenation shares its precedence with plus and minus, and all three group from the left: "10
// - 4 - 3" is (10 - 4) - 3 = 3, where grouping from the right would give 9.
ExprPtr SqlParser::additive()
{
    ExprPtr left = multiplicative();
    for (;;) {
        if (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
            const QString op = take().text;
            left = binary(op, left, multiplicative());
        } else {
            return left;
        }
    }
}

ExprPtr SqlParser::multiplicative()
{
    ExprPtr left = unary();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        left = binary(op, left, unary());
    }
    return left;
}

// PRIOR is treated as a sign-like prefix, so it binds tighter than arithmetic and comparison:
// "PRIOR id = parent_id" applies it to id alone. Its use is not checked against CONNECT BY here.
ExprPtr SqlParser::unary()
{
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        const SqlToken &t = take();
        auto e = makeExpr(Expr::Kind::Unary, t.offset, t.text);
        e->args = {unary()};
        return e;
    }
    if (peek().isWord("PRIOR")) {
        const int offset = take().offset;
        auto e = makeExpr(Expr::Kind::Unary, offset, QStringLiteral("PRIOR"));
        e->args = {unary()};
        return e;
    }
    return primary();
}

// Reads a literal, a bind variable, a parenthesis, CASE, EXISTS or a name. Reserved words and the
// end of the text fall out of the switch into the error.
ExprPtr SqlParser::primary()
{
    const SqlToken &t = peek();
    switch (t.kind) {
    case SqlToken::Kind::Number:
        return makeExpr(Expr::Kind::Number, take().offset, t.text);
    case SqlToken::Kind::String:
        return makeExpr(Expr::Kind::String, take().offset, t.text);
    case SqlToken::Kind::Bind:
        return makeExpr(Expr::Kind::Bind, take().offset, t.text);
    case SqlToken::Kind::Symbol:
        if (t.isSymbol("(")) {
            const int offset = take().offset;
            return parenthesized(offset);
        }
        break;
    case SqlToken::Kind::Word:
        if (t.isWord("NULL"))
            return makeExpr(Expr::Kind::Null, take().offset);
        if (t.isWord("CASE"))
            return caseExpr(take().offset);
        if (t.isWord("EXISTS")) {
            const int offset = take().offset;
            expectSymbol("(");
            auto e = makeExpr(Expr::Kind::Exists, offset);
            e->query = query();
            expectSymbol(")");
            return e;
        }
        if (!reservedWords().contains(t.text.toUpper()))
            return nameExpr();
        break;
    case SqlToken::Kind::QuotedName:
        return nameExpr();
    default:
        break;
    }
    fail(QStringLiteral("expected an expression"));
}

// The opening parenthesis is already taken. A single expression in parentheses stays a List node
// with the text "()", which keeps the written grouping and tells "(a)" from a row such as "(a,
// b)", whose text is empty.
ExprPtr SqlParser::parenthesized(int offset)
{
    if (startsQuery()) {
        auto e = makeExpr(Expr::Kind::Subquery, offset);
        e->query = query();
        expectSymbol(")");
        return e;
    }
    ExprPtr first = expression();
    if (!peek().isSymbol(",")) {
        expectSymbol(")");
        auto e = makeExpr(Expr::Kind::List, offset);
        e->args = {first};
        e->text = QStringLiteral("()");
        return e;
    }
    auto e = makeExpr(Expr::Kind::List, offset);
    e->args = {first};
    while (acceptSymbol(","))
        e->args.push_back(expression());
    expectSymbol(")");
    return e;
}

// The arguments alternate between condition and result. "CASE x WHEN 1 THEN 'a' ELSE 'b' END" has
// the subject x, the arguments 1 and 'a', and 'b' as elseExpr. With no subject the WHEN parts are
// conditions in their own right; with no ELSE elseExpr stays unset.
ExprPtr SqlParser::caseExpr(int offset)
{
    auto e = makeExpr(Expr::Kind::Case, offset);
    if (!peek().isWord("WHEN"))
        e->subject = expression();
    while (acceptWord("WHEN")) {
        e->args.push_back(expression());
        expectWord("THEN");
        e->args.push_back(expression());
    }
    if (e->args.empty())
        fail(QStringLiteral("expected WHEN"));
    if (acceptWord("ELSE"))
        e->elseExpr = expression();
    expectWord("END");
    return e;
}

// Reads a dotted name and decides from its spelling and the next token what it stands for: a
// special value, a sequence, a function call or a column. The first token is taken unchecked, so
// callers must make sure that it is a name.
ExprPtr SqlParser::nameExpr()
{
    const int offset = peek().offset;
    Name name;
    name.offset = offset;
    for (;;) {
        const SqlToken &t = take();
        name.parts << t.text;
        name.quoted.push_back(t.kind == SqlToken::Kind::QuotedName);
        if (!peek().isSymbol("."))
            break;
        take();
        if (peek().isSymbol("*")) {
            take();
            auto star = makeExpr(Expr::Kind::Star, offset);
            star->name = name;
            return star;
        }
        if (peek().kind != SqlToken::Kind::Word && peek().kind != SqlToken::Kind::QuotedName)
            fail(QStringLiteral("expected a name after '.'"));
    }
    // Special words count only when unquoted, and LEVEL, SYSDATE and the rejected pseudo-columns
    // only when unqualified as well, so t.LEVEL or a quoted "LEVEL" remains an ordinary column.
    const bool plain = !name.quoted.back();
    const QString last = name.last().toUpper();
    if (name.parts.size() == 1 && plain && last == QLatin1String("LEVEL") && !peek().isSymbol("("))
        return makeExpr(Expr::Kind::Level, offset);
    if (name.parts.size() == 1 && plain && last == QLatin1String("SYSDATE"))
        return makeExpr(Expr::Kind::SysDate, offset);
    if (name.parts.size() == 1 && plain && (last == QLatin1String("ROWNUM") || last == QLatin1String("ROWID")
                                            || last == QLatin1String("SYSTIMESTAMP")))
        unsupported(m_tokens[m_pos - 1]);
    // The last part becomes the operation and the rest names the sequence: app.seq.NEXTVAL gives
    // the text NEXTVAL and the name app.seq.
    if (name.parts.size() >= 2 && plain && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
        auto e = makeExpr(Expr::Kind::Sequence, offset, last);
        name.parts.removeLast();
        name.quoted.pop_back();
        e->name = name;
        return e;
    }
    if (peek().isSymbol("(")) {
        take();
        auto e = makeExpr(Expr::Kind::Function, offset);
        e->name = name;
        e->args = arguments(*e);
        if (name.parts.size() == 1 && plain && last == QLatin1String("SYS_CONTEXT")) {
            if (e->args.size() != 2)
                fail(QStringLiteral("SYS_CONTEXT takes a namespace and an attribute"));
            e->kind = Expr::Kind::SysContext;
        }
        // None of these words is reserved, so without this check "COUNT(*) OVER (...)" in a select
        // list would take OVER as the column's alias.
        if (peek().isWord("OVER") || peek().isWord("KEEP") || peek().isWord("WITHIN"))
            unsupported(peek());
        return e;
    }
    auto e = makeExpr(Expr::Kind::Column, offset);
    e->name = name;
    // Oracle's outer join mark "(+)" arrives as a single token and is recorded on the column it
    // follows.
    if (peek().kind == SqlToken::Kind::OuterJoin) {
        take();
        e->outerJoin = true;
    }
    return e;
}

// Expects the opening parenthesis to be taken and takes the closing one. The arguments are
// returned, while DISTINCT and a lone "*" are recorded as flags on the call; "*" needs its own
// test because expression cannot read it. ALL is the default and is dropped.
std::vector<ExprPtr> SqlParser::arguments(Expr &call)
{
    std::vector<ExprPtr> args;
    if (acceptSymbol(")"))
        return args;
    if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
        take();
        take();
        call.star = true;
        return args;
    }
    if (acceptWord("DISTINCT"))
        call.distinct = true;
    else
        acceptWord("ALL");
    do {
        // Named arguments, "name => value", are rejected, because the list keeps arguments by
        // position only.
        if (peek(1).isSymbol("=>"))
            unsupported(peek(1));
        args.push_back(expression());
    } while (acceptSymbol(","));
    expectSymbol(")");
    return args;
}

} // namespace korva::db
