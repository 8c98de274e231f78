/*
 * Turns a parsed Oracle statement tree into SQL text for SQLite or PostgreSQL, together with the
 * bind names in placeholder order. The public entries build text by recursion through queryText
 * and expr and end in finish, which hands the collected names over and empties the list. State is
 * shared across that recursion: m_params numbers the binds, m_hierarchies tells LEVEL and PRIOR
 * what they mean in the clause being written, and m_substitutions maps parameters while a routine
 * body is inlined. Both stacks must be pushed before the text that needs them is generated and
 * popped right after it. What has no translation ends in a TranslationError instead of text with
 * another meaning.
 */
#include "SqlGenerator.h"

#include "DatabaseError.h"

#include <QSet>

namespace korva::db {

using namespace ast;

namespace {

// Being noreturn, it can end a check or a function without a return after it: fromClause
// dereferences its target right after the null test that calls this.
[[noreturn]] void unsupported(const QString &what, int offset)
{
    throw TranslationError(QStringLiteral("unsupported SQL construct '%1' at offset %2").arg(what).arg(offset));
}

// Conjuncts of an AND tree, in order.
void splitAnd(const ExprPtr &e, std::vector<ExprPtr> &out)
{
    // An OR stays whole as one conjunct. For a AND (b AND c) the result is a, b, c; a null
    // expression adds nothing, so a query without WHERE gives an empty list.
    if (e && e->kind == Expr::Kind::Binary && e->text == QLatin1String("AND")) {
        splitAnd(e->args[0], out);
        splitAnd(e->args[1], out);
    } else if (e) {
        out.push_back(e);
    }
}

// Walks an expression without entering subqueries.
void visit(const ExprPtr &e, const std::function<void(const Expr &)> &f)
{
    // The null test covers the absent subject and ELSE of expressions that are not a CASE. The
    // query member is left alone, so a (+) or PRIOR inside a subquery does not count for the query
    // around it.
    if (!e)
        return;
    f(*e);
    for (const ExprPtr &a : e->args)
        visit(a, f);
    visit(e->subject, f);
    visit(e->elseExpr, f);
}

// A null expression has no mark, so absent clauses can be passed as they are.
bool hasOuterJoinMark(const ExprPtr &e)
{
    bool found = false;
    visit(e, [&](const Expr &x) { found = found || (x.kind == Expr::Kind::Column && x.outerJoin); });
    return found;
}

QString qualifierKey(const Name &name)
{
    if (name.parts.size() < 2)
        return QString();
    const qsizetype i = name.parts.size() - 2;
    return name.quoted[size_t(i)] ? name.parts[i] : name.parts[i].toUpper();
}

// Blanks and case change outside quotes and stay as written inside them: nvl(a, 'x y') becomes
// NVL(A,'x y'). A doubled quote closes and reopens the literal at once, so the text after it is
// still kept.
QString upperWithoutBlanks(const QString &text)
{
    QString out;
    // A null character means outside quotes; otherwise it is the quote that has to close, so a "
    // inside '...' changes nothing.
    QChar quote;
    for (const QChar c : text) {
        if (quote.isNull() && (c == u'\'' || c == u'"'))
            quote = c;
        else if (c == quote)
            quote = QChar();
        if (quote.isNull() && c.isSpace())
            continue;
        out += quote.isNull() ? c.toUpper() : c;
    }
    return out;
}

// Oracle folds unquoted names to upper case, PostgreSQL to lower case: a quoted
// name without lower-case letters is the plain name and takes PostgreSQL's case
// (ASCII letters only, as PostgreSQL folds).
QString postgresFolded(const QString &name)
{
    // COD_ITEM becomes cod_item, while Total keeps its case because one lower-case letter shows
    // that the case was chosen.
    for (const QChar c : name)
        if (c.isLower())
            return name;
    QString folded = name;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

} // namespace

// The catalog may be null: then no column counts as a date, no prefix counts as a schema and a
// dotted function call fails as unknown. The lookup is called for routines that carry a body of
// their own.
SqlGenerator::SqlGenerator(Dialect dialect, const RoutineCatalog *catalog, FunctionBodyLookup functionBody)
    : m_dialect(dialect), m_catalog(catalog), m_functionBody(std::move(functionBody))
{
}

// The text argument is complete before this body runs, so m_params already holds its names.
// Clearing them makes the next statement number its placeholders from 1 again.
EngineSql SqlGenerator::finish(QString text, bool returnsRows)
{
    EngineSql out;
    out.text = std::move(text);
    out.paramNames = m_params;
    out.returnsRows = returnsRows;
    m_params.clear();
    return out;
}

// Select and INSERT ... SELECT share queryText, so a query reads the same in both places.
EngineSql SqlGenerator::statement(const Statement &s)
{
    switch (s.kind) {
    case Statement::Kind::Select:
        return finish(queryText(*s.query), true);
    case Statement::Kind::Insert: {
        QString text = QStringLiteral("INSERT INTO ") + tableName(s.table);
        if (!s.columns.empty()) {
            QStringList cols;
            // A plain name is put in upper case and then quoted, which quoteName folds back for
            // PostgreSQL: cod_item becomes "COD_ITEM" for SQLite and "cod_item" for PostgreSQL.
            for (const Name &c : s.columns)
                cols << quoteName(c.quoted.back() ? c.last() : c.last().toUpper());
            text += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
        }
        if (s.query) {
            text += u' ' + queryText(*s.query);
        } else {
            QStringList values;
            for (size_t i = 0; i < s.values.size(); ++i) {
                // Values meet their columns by position. Without a column list there is no name to
                // look up, so the values are written without date conversion.
                const bool date = i < s.columns.size() && isDateColumn(s.table, s.columns[i]);
                values << (date ? dateValue(s.values[i]) : expr(s.values[i]));
            }
            text += QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
        }
        return finish(text, false);
    }
    case Statement::Kind::Update: {
        QString text = QStringLiteral("UPDATE ") + tableName(s.table);
        if (!s.alias.isEmpty())
            text += QStringLiteral(" AS ") + s.alias;
        QStringList sets;
        // The target column is written without a table or alias in front, as both engines require
        // in SET.
        for (const Assignment &a : s.assignments)
            sets << quoteName(a.column.quoted.back() ? a.column.last() : a.column.last().toUpper()) + QStringLiteral(" = ")
                        + (isDateColumn(s.table, a.column) ? dateValue(a.value) : expr(a.value));
        text += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (s.where)
            text += QStringLiteral(" WHERE ") + expr(s.where);
        return finish(text, false);
    }
    case Statement::Kind::Delete: {
        QString text = QStringLiteral("DELETE FROM ") + tableName(s.table);
        if (!s.alias.isEmpty())
            text += QStringLiteral(" AS ") + s.alias;
        if (s.where)
            text += QStringLiteral(" WHERE ") + expr(s.where);
        return finish(text, false);
    }
    // Block and SetRole arrive here: they do not map to one SQL text, so the caller has to take
    // them apart first.
    default:
        throw TranslationError(QStringLiteral("a block or role statement is not a single statement"));
    }
}

EngineSql SqlGenerator::query(const Query &q)
{
    return finish(queryText(q), true);
}

// The result columns are named v1, v2 and so on in the order of the expressions, which lets the
// caller read them by position or by name.
EngineSql SqlGenerator::values(const std::vector<ExprPtr> &expressions)
{
    QStringList items;
    int i = 0;
    for (const ExprPtr &e : expressions)
        items << expr(e) + QStringLiteral(" AS v") + QString::number(++i);
    return finish(QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM dual"), true);
}

// CASE turns an unknown condition into 0, so NULL counts as false, as in a PL/SQL IF. The caller
// reads one number whatever the engine's boolean type is.
EngineSql SqlGenerator::condition(const ExprPtr &c)
{
    return finish(QStringLiteral("SELECT CASE WHEN ") + expr(c) + QStringLiteral(" THEN 1 ELSE 0 END AS v1 FROM dual"), true);
}

// The catalog is asked with the table in lower case and a plain column in upper case; a quoted
// column keeps its case.
bool SqlGenerator::isDateColumn(const Name &table, const Name &column) const
{
    if (!m_catalog)
        return false;
    const QString name = column.quoted.back() ? column.last() : column.last().toUpper();
    return m_catalog->isDateColumn(table.lowerJoined(), name);
}

// SQLite has no date type of its own, so a value bound for a date column goes through ora_to_date
// first. PostgreSQL receives the expression unchanged.
QString SqlGenerator::dateValue(const ExprPtr &value)
{
    if (m_dialect != Dialect::Sqlite)
        return expr(value);
    return QStringLiteral("ora_to_date(") + expr(value) + u')';
}

// The native name goes into the text as given, without quoting. The arguments pass through expr,
// so binds among them are numbered like those of a query.
EngineSql SqlGenerator::call(const QString &nativeName, const std::vector<ExprPtr> &arguments)
{
    return finish(QStringLiteral("CALL ") + nativeName + u'(' + exprList(arguments) + u')', false);
}

QString SqlGenerator::queryText(const Query &q)
{
    // A lone hierarchical query takes its ORDER BY along, because LEVEL in it can be translated
    // only while the hierarchy is still on the stack.
    if (q.cores.size() == 1 && q.cores[0].connectBy)
        return hierarchicalText(q.cores[0], q.orderBy);
    QString text;
    for (size_t i = 0; i < q.cores.size(); ++i) {
        if (i > 0) {
            // Operator i - 1 stands between core i - 1 and core i, so three cores need two
            // operators. MINUS is Oracle's word for EXCEPT.
            QString op = q.setOperators[qsizetype(i - 1)];
            if (op == QLatin1String("MINUS"))
                op = QStringLiteral("EXCEPT");
            text += u' ' + op + u' ';
        }
        if (q.cores[i].connectBy)
            text += QStringLiteral("SELECT * FROM (") + hierarchicalText(q.cores[i], {}) + u')';
        else
            text += coreText(q.cores[i]);
    }
    // The order belongs to the whole set, so the members were written without one and it follows
    // the last of them.
    return text + orderByText(q.orderBy);
}

// starSource qualifies a bare * in a hierarchical query: its FROM also holds the walk, and a plain
// * would add the key, level and path columns to the result.
QString SqlGenerator::selectList(const SelectCore &core, const QString &starSource)
{
    QStringList items;
    for (const SelectItem &item : core.items) {
        const bool bareStar = item.expr->kind == Expr::Kind::Star && item.expr->name.isEmpty();
        QString text = bareStar && !starSource.isEmpty() ? starSource + QStringLiteral(".*") : expr(item.expr);
        const QString alias = columnAlias(item);
        if (!alias.isEmpty())
            text += QStringLiteral(" AS ") + alias;
        items << text;
    }
    return items.join(QStringLiteral(", "));
}

// A plain column or star needs no alias, since the engine names it itself. For count( * ) the
// alias becomes "COUNT(*)" on SQLite and "count(*)" on PostgreSQL.
QString SqlGenerator::columnAlias(const SelectItem &item) const
{
    if (!item.alias.isEmpty())
        return identifier(item.alias, item.aliasQuoted);
    const Expr::Kind kind = item.expr->kind;
    if (kind == Expr::Kind::Column || kind == Expr::Kind::Star)
        return QString();
    // Unnamed expressions are named by their text, as Oracle does.
    return quoteName(upperWithoutBlanks(item.sourceText));
}

// fromClause must run before WHERE is written, because it decides which conditions move into ON
// and hands back the others. Placeholders carry numbers, so the text need not be generated in the
// order it is finally read.
QString SqlGenerator::coreText(const SelectCore &core)
{
    QString text = QStringLiteral("SELECT ");
    if (core.distinct)
        text += QStringLiteral("DISTINCT ");
    text += selectList(core);
    QString where;
    text += QStringLiteral(" FROM ") + fromClause(core, &where);
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return text + groupAndHaving(core);
}

QString SqlGenerator::groupAndHaving(const SelectCore &core)
{
    QString text;
    if (!core.groupBy.empty())
        text += QStringLiteral(" GROUP BY ") + exprList(core.groupBy);
    if (core.having)
        text += QStringLiteral(" HAVING ") + expr(core.having);
    return text;
}

// Rewrites Oracle's (+) as LEFT JOIN: FROM a, b WHERE a.id = b.id(+) AND a.x = 1 becomes a LEFT
// JOIN b ON a.id = b.id, with a.x = 1 left in remainingWhere. The mark itself vanishes because
// expr does not write it. Sources without a mark come first, then the marked ones in an order
// their conditions allow.
QString SqlGenerator::fromClause(const SelectCore &core, QString *remainingWhere)
{
    // One entry of FROM, found by the same key that qualifierKey derives from a column.
    struct Source {
        QString text;
        QString key;
        // Set when a condition marks this source with (+): its columns become NULL where nothing
        // matches.
        bool optional = false;
        std::vector<ExprPtr> on;
        // Keys of the other tables named in the ON conditions; those in this FROM must already be
        // joined, since ON cannot see tables to its right.
        QSet<QString> dependsOn;
        // Tells joined sources from waiting ones, so that any left over at the end can be
        // reported.
        bool emitted = false;
    };
    std::vector<Source> sources;
    for (const TableRef &ref : core.from) {
        Source s;
        if (ref.subquery)
            s.text = u'(' + queryText(*ref.subquery) + u')';
        else
            s.text = tableName(ref.table);
        // A schema table without an alias gets its own last name as one. Columns written as
        // ficha.cod then still resolve, although SQLite knows the table by the single name
        // "korva_pcp.ficha".
        if (!ref.alias.isEmpty())
            s.text += u' ' + identifier(ref.alias, ref.aliasQuoted);
        else if (!ref.subquery && ref.table.parts.size() > 1)
            s.text += u' ' + quoteName(ref.table.quoted.back() ? ref.table.last() : ref.table.last().toLower());
        else if (ref.subquery && m_dialect == Dialect::Postgres)
            s.text += QStringLiteral(" ora_q%1").arg(++m_cteCounter); // PostgreSQL 15 wants every subquery named
        s.key = ref.key();
        sources.push_back(std::move(s));
    }
    // Pointers from here stay valid because the vector does not grow any more. A null result means
    // the key is not in this FROM, for example a table of an enclosing query.
    auto find = [&](const QString &key) -> Source * {
        for (Source &s : sources)
            if (s.key == key)
                return &s;
        return nullptr;
    };

    std::vector<ExprPtr> conjuncts;
    splitAnd(core.where, conjuncts);
    std::vector<ExprPtr> rest;
    // A condition without a mark filters the joined rows and stays in WHERE; a marked one belongs
    // to the single table it marks.
    for (const ExprPtr &c : conjuncts) {
        if (!hasOuterJoinMark(c)) {
            rest.push_back(c);
            continue;
        }
        QString optionalKey;
        QSet<QString> others;
        bool inOr = false;
        // One walk collects the marked table, the tables it is compared with and whether an OR
        // occurs anywhere in the conjunct. Two marks on the same table are fine.
        visit(c, [&](const Expr &x) {
            if (x.kind == Expr::Kind::Binary && x.text == QLatin1String("OR"))
                inOr = true;
            if (x.kind != Expr::Kind::Column)
                return;
            const QString key = qualifierKey(x.name);
            if (x.outerJoin) {
                // Without a qualifier nothing tells which table the mark makes optional.
                if (key.isEmpty())
                    unsupported(QStringLiteral("(+) on an unqualified column ") + x.name.last(), x.offset);
                if (!optionalKey.isEmpty() && optionalKey != key)
                    unsupported(QStringLiteral("(+) on two tables in one condition"), x.offset);
                optionalKey = key;
            } else if (!key.isEmpty()) {
                others.insert(key);
            }
        });
        if (inOr)
            unsupported(QStringLiteral("(+) inside OR"), c->offset);
        Source *target = find(optionalKey);
        if (!target)
            unsupported(QStringLiteral("(+) on ") + optionalKey + QStringLiteral(", which is not in FROM"), c->offset);
        // A condition such as b.x(+) = b.y also names its own table without a mark. Left in, that
        // would make b wait for itself and b could not be joined.
        others.remove(optionalKey);
        target->optional = true;
        // The condition moves as a whole, constants included: b.kind(+) = 'X' limits which rows of
        // b match but keeps the rows of a that have none. In WHERE it would drop those.
        target->on.push_back(c);
        target->dependsOn.unite(others);
    }
    // Two tables that are each optional to the other have no join order. Naming the pair here
    // gives a clearer error than the general one below; longer circles are left to that one.
    for (const Source &s : sources) {
        for (const QString &d : s.dependsOn) {
            const Source *dep = find(d);
            if (dep && dep->optional && dep->dependsOn.contains(s.key))
                unsupported(QStringLiteral("(+) joining ") + s.key + QStringLiteral(" and ") + d + QStringLiteral(" both ways"), 0);
        }
    }

    QString text;
    auto separator = [&](bool first) {
        if (first)
            return QString();
        // In PostgreSQL a JOIN binds tighter than a comma: in a, b LEFT JOIN c the ON could not
        // name a. CROSS JOIN keeps the tables at one level, and SQLite treats the comma that way
        // already.
        return m_dialect == Dialect::Postgres ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(", ");
    };
    bool first = true;
    QSet<QString> joined;
    for (Source &s : sources) {
        if (s.optional)
            continue;
        text += separator(first) + s.text;
        first = false;
        s.emitted = true;
        joined.insert(s.key);
    }
    // A round joins the first waiting source whose tables are in place, then starts over. With
    // a.id = b.id(+) AND b.id = c.id(+), b follows a in the first round and c follows b in the
    // second, even when FROM lists c first.
    for (;;) {
        Source *next = nullptr;
        for (Source &s : sources) {
            if (s.emitted || !s.optional)
                continue;
            bool ready = true;
            // A key that find does not know belongs to an enclosing query, whose columns are
            // visible anyway, so it does not hold the join back.
            for (const QString &d : s.dependsOn)
                ready = ready && (joined.contains(d) || !find(d));
            if (ready) {
                next = &s;
                break;
            }
        }
        if (!next)
            break;
        // Nothing has been written yet, so there is no left side for a LEFT JOIN.
        if (first)
            unsupported(QStringLiteral("(+) on every table of FROM"), 0);
        QStringList on;
        for (const ExprPtr &c : next->on)
            on << expr(c);
        text += QStringLiteral(" LEFT JOIN ") + next->text + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
        next->emitted = true;
        joined.insert(next->key);
    }
    // What is still waiting depends on itself through other tables, such as a on b, b on c and c
    // on a.
    for (const Source &s : sources) {
        if (!s.emitted)
            unsupported(QStringLiteral("(+) that cannot be ordered for ") + s.key, 0);
    }
    // With no conditions left the joined text is empty, and coreText then writes no WHERE.
    QStringList where;
    for (const ExprPtr &c : rest)
        where << (rest.size() > 1 && c->kind == Expr::Kind::Binary && c->text == QLatin1String("OR") ? u'(' + expr(c) + u')' : expr(c));
    *remainingWhere = where.join(QStringLiteral(" AND "));
    return text;
}

// Translates CONNECT BY into a recursive CTE that holds just the PRIOR columns, the level and the
// path, then joins it back to the source for the selected columns. For CONNECT BY PRIOR cod = pai
// the walk is ora_h1(ora_k1, ora_level, ora_path), and PRIOR cod reads ora_h1.ora_k1 of the parent
// row.
QString SqlGenerator::hierarchicalText(const SelectCore &core, const std::vector<OrderItem> &orderBy)
{
    if (core.from.size() != 1)
        unsupported(QStringLiteral("CONNECT BY over a join"), core.connectBy->offset);
    if (hasOuterJoinMark(core.where) || hasOuterJoinMark(core.connectBy) || hasOuterJoinMark(core.startWith))
        unsupported(QStringLiteral("(+) in a hierarchical query"), core.connectBy->offset);

    const TableRef &ref = core.from.front();
    // The counter gives nested or repeated hierarchies in one statement names that do not clash.
    // Unnamed subqueries draw from it too, so the numbers may have gaps.
    const int n = ++m_cteCounter;
    const QString cte = QStringLiteral("ora_h%1").arg(n);
    QString source;
    QString with = QStringLiteral("WITH RECURSIVE ");
    // A subquery becomes a CTE of its own, because the text names the source three times: in the
    // anchor, in the recursive step and in the join back.
    if (ref.subquery) {
        source = QStringLiteral("ora_src%1").arg(n);
        with += source + QStringLiteral(" AS (") + queryText(*ref.subquery) + QStringLiteral("), ");
    } else {
        source = tableName(ref.table);
    }
    const QString alias = !ref.alias.isEmpty() ? identifier(ref.alias, ref.aliasQuoted)
                                               : quoteName(ref.table.quoted.back() ? ref.table.last() : ref.table.last().toLower());

    // The state used after the walk, and the base for the one used in CONNECT BY.
    Hierarchy h;
    h.levelExpr = cte + QStringLiteral(".ora_level");
    QStringList keyColumns, keyWritten;
    // Each distinct column under PRIOR becomes one key, ora_k1 onwards, so naming the same column
    // twice adds nothing. The map uses the folded name, so PRIOR cod and PRIOR COD share a key,
    // while keyWritten keeps the spelling for the SQL text.
    visit(core.connectBy, [&](const Expr &x) {
        if (x.kind != Expr::Kind::Unary || x.text != QLatin1String("PRIOR"))
            return;
        const ExprPtr &operand = x.args[0];
        if (operand->kind != Expr::Kind::Column)
            unsupported(QStringLiteral("PRIOR on an expression"), x.offset);
        const QString column = operand->name.quoted.back() ? operand->name.last() : operand->name.last().toUpper();
        if (!h.priorColumns.contains(column)) {
            h.priorColumns.insert(column, cte + QStringLiteral(".ora_k%1").arg(keyColumns.size() + 1));
            keyColumns << column;
            keyWritten << (operand->name.quoted.back() ? quoteName(operand->name.last()) : operand->name.last());
        }
    });
    // Without a key there would be nothing to build the path from or to join the walk back on.
    if (keyColumns.isEmpty())
        unsupported(QStringLiteral("CONNECT BY without PRIOR"), core.connectBy->offset);

    // These lists run in parallel, one entry per key: the CTE's column name, the source column
    // behind it, its text for the path and its equality for the join back.
    QStringList keyNames, keySelect, rowKeyParts, joinBack;
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        const QString k = QStringLiteral("ora_k%1").arg(i + 1);
        const QString col = alias + u'.' + keyWritten[i];
        keyNames << k;
        keySelect << col;
        // The quoting functions write NULL as the word NULL; a plain || would turn the whole path
        // into NULL. They also keep text keys in quotes, so a comma within a value is not taken
        // for the separator.
        rowKeyParts << (m_dialect == Dialect::Postgres ? QStringLiteral("quote_nullable(") : QStringLiteral("quote(")) + col + u')';
        joinBack << joinKeyEquals(col, cte + u'.' + k);
    }
    // With two keys, 10 and NULL, SQLite builds 10,NULL as the row's text in the path.
    const QString rowKey = rowKeyParts.join(QStringLiteral(" || ',' || "));

    // The walk itself sees the source rows only, as Oracle's START WITH and CONNECT BY do.
    QString anchor = QStringLiteral("SELECT ") + keySelect.join(QStringLiteral(", ")) + QStringLiteral(", 1, '/' || ") + rowKey
                   + QStringLiteral(" || '/' FROM ") + source + u' ' + alias;
    // A starting row has no parent and the anchor cannot read the CTE, so LEVEL in START WITH is
    // the constant 1. Without START WITH each source row begins a walk of its own.
    Hierarchy start;
    start.levelExpr = QStringLiteral("1");
    m_hierarchies.push_back(start);
    if (core.startWith)
        anchor += QStringLiteral(" WHERE ") + expr(core.startWith);
    // The same stack entry is rewritten for CONNECT BY. The condition tests a child while the CTE
    // row is its parent, so LEVEL <= 3 becomes ora_h1.ora_level + 1 <= 3. PRIOR is allowed during
    // this one call to expr.
    m_hierarchies.back() = h;
    m_hierarchies.back().levelExpr = h.levelExpr + QStringLiteral(" + 1");
    m_hierarchies.back().inConnectBy = true;
    const QString connect = expr(core.connectBy);
    // From here on LEVEL means the level stored with the row, and PRIOR is refused again.
    m_hierarchies.back() = h;
    // The slashes on both sides make the key match as a whole: in /1/5/ the key 5 is found, the
    // key 15 is not. With NOCYCLE a row already on its own path is dropped; otherwise
    // ora_connect_by_check gets the same two strings and the row goes on when it returns 1.
    // Passing both values to one arg call keeps a % inside a key from being replaced.
    const QString check = core.noCycle
        ? (m_dialect == Dialect::Postgres ? QStringLiteral("strpos(%1.ora_path, '/' || %2 || '/') = 0")
                                           : QStringLiteral("instr(%1.ora_path, '/' || %2 || '/') = 0"))
              .arg(cte, rowKey)
        : QStringLiteral("ora_connect_by_check(%1.ora_path, '/' || %2 || '/') = 1").arg(cte, rowKey);
    // The child's own keys replace the parent's, while level and path build on the parent: level 1
    // with /1/ becomes level 2 with /1/5/.
    const QString recursive = QStringLiteral("SELECT ") + keySelect.join(QStringLiteral(", ")) + u',' + cte
                            + QStringLiteral(".ora_level + 1, ") + cte + QStringLiteral(".ora_path || ") + rowKey
                            + QStringLiteral(" || '/' FROM ") + source + u' ' + alias + QStringLiteral(" JOIN ") + cte
                            + QStringLiteral(" ON ") + connect + QStringLiteral(" WHERE ") + check;
    with += cte + u'(' + keyNames.join(QStringLiteral(", ")) + QStringLiteral(", ora_level, ora_path) AS (") + anchor
          + QStringLiteral(" UNION ALL ") + recursive + QStringLiteral(") ");

    QString text = with + QStringLiteral("SELECT ");
    if (core.distinct)
        text += QStringLiteral("DISTINCT ");
    text += selectList(core, alias);
    text += QStringLiteral(" FROM ") + walkJoinedToSource(cte, source + u' ' + alias, joinBack.join(QStringLiteral(" AND ")), !core.noCycle);
    // Oracle filters after the walk, so WHERE stands outside the CTE: a row it removes still leads
    // to its children.
    if (core.where)
        text += QStringLiteral(" WHERE ") + expr(core.where);
    text += groupAndHaving(core) + orderByText(orderBy);
    // Popped last, because the select list, WHERE, GROUP BY, HAVING and ORDER BY may all name
    // LEVEL.
    m_hierarchies.pop_back();
    return text;
}

// With NOCYCLE the plain join is enough, since a loop just ends there. Otherwise SQLite gets
// (SELECT count(*) FROM ora_h1) ora_h1_all CROSS JOIN in front, a single row that leaves the
// number of result rows unchanged.
QString SqlGenerator::walkJoinedToSource(const QString &cte, const QString &source, const QString &joinBack,
                                         bool loopsFail) const
{
    const QString joined = source + QStringLiteral(" JOIN ") + cte + QStringLiteral(" ON ") + joinBack;
    if (!loopsFail)
        return joined;
    // Oracle fails on a loop whatever the select list reads, so the walk must run to its end
    // even when no row of it is wanted (a count of an item outside the tree). Both engines
    // read a CTE only as far as their reader asks, so a count of the walk comes first: SQLite
    // keeps the order of a CROSS JOIN, PostgreSQL settles a condition without columns before
    // the first row. The count reads the rows the join reads anyway, stored once.
    const QString walked = QStringLiteral("(SELECT count(*) FROM ") + cte + u')';
    if (m_dialect == Dialect::Sqlite)
        return walked + u' ' + cte + QStringLiteral("_all CROSS JOIN ") + joined;
    // A count is at least 0, so this condition removes no row; it is there to have the walk read.
    return joined + QStringLiteral(" AND ") + walked + QStringLiteral(" >= 0");
}

// The place of NULL is written out even where the query gives none, because SQLite sorts NULL
// lowest: ascending gets NULLS LAST, descending NULLS FIRST. An explicit choice in the query wins.
QString SqlGenerator::orderByText(const std::vector<OrderItem> &items)
{
    if (items.empty())
        return QString();
    QStringList out;
    for (const OrderItem &item : items) {
        QString text = expr(item.expr) + (item.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        OrderItem::Nulls nulls = item.nulls;
        // Oracle sorts NULL as the highest value.
        if (nulls == OrderItem::Nulls::Default)
            nulls = item.descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
        text += nulls == OrderItem::Nulls::First ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
        out << text;
    }
    return QStringLiteral(" ORDER BY ") + out.join(QStringLiteral(", "));
}

// ano# becomes "ANO#", the upper case Oracle would fold it to, and quoteName makes it "ano#" for
// PostgreSQL. Other plain names stay unquoted and are folded by the engine.
QString SqlGenerator::identifier(const QString &name, bool quoted) const
{
    if (quoted)
        return quoteName(name);
    // Oracle allows # and $ in plain names; the engines need them quoted.
    if (name.contains(u'#') || name.contains(u'$'))
        return quoteName(name.toUpper());
    return name;
}

// A quote inside the name is doubled so that it cannot end the identifier early.
QString SqlGenerator::quoteName(const QString &name) const
{
    QString escaped = m_dialect == Dialect::Postgres ? postgresFolded(name) : name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// SQLite has no schemas of this kind, so korva_pcp.ficha becomes the single name
// "korva_pcp.ficha"; PostgreSQL gets korva_pcp."ficha". A prefix that is quoted or that the
// catalog does not know as a schema is written as a plain dotted name.
QString SqlGenerator::tableName(const Name &name) const
{
    if (name.parts.size() == 2 && m_catalog && !name.quoted[0] && m_catalog->isSchema(name.parts[0].toLower())) {
        const QString table = name.quoted[1] ? name.parts[1] : name.parts[1].toLower();
        if (m_dialect == Dialect::Sqlite)
            return quoteName(name.parts[0].toLower() + u'.' + table);
        return name.parts[0].toLower() + u'.' + quoteName(table);
    }
    if (name.parts.size() > 2)
        unsupported(name.parts.join(u'.'), name.offset);
    QStringList parts;
    for (qsizetype i = 0; i < name.parts.size(); ++i)
        parts << (name.quoted[size_t(i)] ? quoteName(name.parts[i]) : name.parts[i]);
    return parts.join(u'.');
}

QString SqlGenerator::columnName(const Name &name) const
{
    if (name.parts.size() == 3 && m_catalog && !name.quoted[0] && m_catalog->isSchema(name.parts[0].toLower())) {
        Name table;
        table.parts = name.parts.mid(0, 2);
        table.quoted = {name.quoted[0], name.quoted[1]};
        const QString column = name.quoted[2] ? quoteName(name.parts[2]) : name.parts[2];
        // PostgreSQL knows the table only by the alias FROM gave it (its own name).
        if (m_dialect == Dialect::Postgres)
            return quoteName(name.quoted[1] ? name.parts[1] : name.parts[1].toLower()) + u'.' + column;
        return tableName(table) + u'.' + column;
    }
    if (name.parts.size() > 2)
        unsupported(name.parts.join(u'.'), name.offset);
    // Parts are quoted one at a time, so item.ano# becomes item."ANO#" on SQLite and the dot stays
    // a separator.
    QStringList parts;
    for (qsizetype i = 0; i < name.parts.size(); ++i)
        parts << identifier(name.parts[i], name.quoted[size_t(i)]);
    return parts.join(u'.');
}

QString SqlGenerator::stringLiteral(const QString &value) const
{
    if (value.isEmpty())
        return QStringLiteral("NULL"); // Oracle: empty text is NULL
    QString escaped = value;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// True when both sides are NULL, where = would give NULL. SQLite's IS takes any two values;
// PostgreSQL needs the longer form.
QString SqlGenerator::nullSafeEquals(const QString &a, const QString &b) const
{
    if (m_dialect == Dialect::Postgres)
        return a + QStringLiteral(" IS NOT DISTINCT FROM ") + b;
    return a + QStringLiteral(" IS ") + b;
}

QString SqlGenerator::joinKeyEquals(const QString &a, const QString &b) const
{
    // PostgreSQL can only test IS NOT DISTINCT FROM pair by pair; arrays compare NULL with
    // NULL as equal and join by hash.
    if (m_dialect == Dialect::Postgres)
        return QStringLiteral("ARRAY[%1] = ARRAY[%2]").arg(a, b);
    return nullSafeEquals(a, b);
}

// from skips leading entries: IN passes 1, because its first argument is the tested value and not
// part of the list.
QString SqlGenerator::exprList(const std::vector<ExprPtr> &list, int from)
{
    QStringList out;
    for (size_t i = size_t(from); i < list.size(); ++i)
        out << expr(list[i]);
    return out.join(QStringLiteral(", "));
}

// The pointer must not be null; optional parts are tested by the callers. A call may also add
// names to m_params, so generating an expression twice is not the same as copying its text.
QString SqlGenerator::expr(const ExprPtr &ptr)
{
    const Expr &e = *ptr;
    switch (e.kind) {
    case Expr::Kind::Number:
        return e.text;
    case Expr::Kind::String:
        return stringLiteral(e.text);
    case Expr::Kind::Null:
        return QStringLiteral("NULL");
    case Expr::Kind::Column:
        // A dotted name that the catalog knows as a routine wins over a column. A (+) proves it to
        // be a column, and a name of one part is not looked up.
        if (e.name.parts.size() > 1 && m_catalog && !e.outerJoin) {
            // A package function may be called without parentheses.
            if (const RoutineInfo *routine = m_catalog->findRoutine(e.name.lowerJoined()))
                return routineExpr(*routine, e);
        }
        return columnName(e.name);
    case Expr::Kind::Star:
        return e.name.isEmpty() ? QStringLiteral("*") : columnName(e.name) + QStringLiteral(".*");
    case Expr::Kind::Bind:
        return bindExpr(e);
    case Expr::Kind::Unary: {
        // Reads the parent's key from the walk. The column name is folded as in hierarchicalText,
        // or the key would not be found.
        if (e.text == QLatin1String("PRIOR")) {
            if (m_hierarchies.empty() || !m_hierarchies.back().inConnectBy)
                unsupported(QStringLiteral("PRIOR outside CONNECT BY"), e.offset);
            const ExprPtr &col = e.args[0];
            const QString key = col->name.quoted.back() ? col->name.last() : col->name.last().toUpper();
            return m_hierarchies.back().priorColumns.value(key);
        }
        if (e.text == QLatin1String("NOT"))
            return QStringLiteral("NOT (") + expr(e.args[0]) + u')';
        // The parentheses keep two signs apart: a minus before -5 without them would give --5,
        // which starts a comment.
        return e.text + u'(' + expr(e.args[0]) + u')';
    }
    case Expr::Kind::Binary:
        return binaryExpr(e);
    case Expr::Kind::Function:
        return functionExpr(e);
    case Expr::Kind::Case:
        return caseExpr(e);
    case Expr::Kind::Subquery:
        return u'(' + queryText(*e.query) + u')';
    case Expr::Kind::Exists:
        return QStringLiteral("EXISTS (") + queryText(*e.query) + u')';
    case Expr::Kind::InList:
        return expr(e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + exprList(e.args, 1) + u')';
    case Expr::Kind::InQuery:
        return expr(e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + queryText(*e.query) + u')';
    case Expr::Kind::Between:
        return expr(e.args[0]) + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + expr(e.args[1])
             + QStringLiteral(" AND ") + expr(e.args[2]);
    case Expr::Kind::IsNull:
        return expr(e.args[0]) + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
    case Expr::Kind::Like: {
        QString text = expr(e.args[0]) + (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + expr(e.args[1]);
        // SQLite's LIKE has no escape character unless one is given, so the extra clause is for
        // PostgreSQL alone.
        if (e.args.size() > 2)
            text += QStringLiteral(" ESCAPE ") + expr(e.args[2]);
        else if (m_dialect == Dialect::Postgres)
            text += QStringLiteral(" ESCAPE ''"); // a backslash is a plain character to Oracle
        return text;
    }
    case Expr::Kind::List:
        return u'(' + exprList(e.args) + u')';
    // The text depends on the clause being written: 1 in START WITH, the parent's level plus one
    // in CONNECT BY and the stored level elsewhere. A plain subquery inside a hierarchy reads the
    // level of the query around it.
    case Expr::Kind::Level:
        if (m_hierarchies.empty())
            unsupported(QStringLiteral("LEVEL outside a hierarchical query"), e.offset);
        return m_hierarchies.back().levelExpr;
    // Both forms give local time in whole seconds; SQLite returns it as text.
    case Expr::Kind::SysDate:
        if (m_dialect == Dialect::Postgres)
            return QStringLiteral("LOCALTIMESTAMP(0)");
        return QStringLiteral("datetime('now','localtime')");
    case Expr::Kind::Sequence: {
        // Both engines take the sequence as a string argument, so the dotted lower-case name goes
        // in quotes as one literal.
        const QString name = stringLiteral(e.name.lowerJoined());
        if (e.text == QLatin1String("NEXTVAL"))
            return m_dialect == Dialect::Postgres ? QStringLiteral("nextval(") + name + u')' : QStringLiteral("ora_nextval(") + name + u')';
        return m_dialect == Dialect::Postgres ? QStringLiteral("currval(") + name + u')' : QStringLiteral("ora_currval(") + name + u')';
    }
    case Expr::Kind::SysContext:
        if (m_dialect == Dialect::Postgres)
            return QStringLiteral("ora_sys_context(") + exprList(e.args) + u')';
        // A scalar subquery gives NULL when the attribute has no row, as SYS_CONTEXT does for an
        // unset attribute. Both names are compared in upper case, the form setContext uses.
        return QStringLiteral("(SELECT VALUE FROM temp.ora_context WHERE NAMESPACE = upper(") + expr(e.args[0])
             + QStringLiteral(") AND ATTRIBUTE = upper(") + expr(e.args[1]) + QStringLiteral("))");
    }
    // Each kind of the enum has a case above, so this catches one added later without a
    // translation.
    unsupported(QStringLiteral("expression"), e.offset);
}

// Inside a routine body a bind names a parameter and is replaced by the caller's argument;
// elsewhere it becomes a placeholder. Names are compared in upper case, so :cod and :COD are the
// same.
QString SqlGenerator::bindExpr(const Expr &e)
{
    const QString name = e.text.toUpper();
    if (!m_substitutions.empty()) {
        // A copy, since the entry is popped while the argument is generated and pushed back
        // afterwards. With a reference the map would be gone by then.
        auto top = m_substitutions.back();
        if (top.contains(name)) {
            // The argument belongs to the caller's scope.
            m_substitutions.pop_back();
            // The parentheses keep the argument together: :p * 2 with a + 1 for p gives (a + 1) *
            // 2. A parameter used twice in the body has its argument generated twice.
            const QString text = u'(' + expr(top.value(name)) + u')';
            m_substitutions.push_back(top);
            return text;
        }
        // A body sees its parameters alone; a name it does not declare is not passed on as a bind
        // of the statement.
        throw TranslationError(QStringLiteral("unknown parameter :%1 in a routine body").arg(e.text));
    }
    // PostgreSQL infers each parameter's type from its place: one name both in a number
    // column and in a text takes a number of its own at each place.
    qsizetype index = m_dialect == Dialect::Postgres ? -1 : m_params.indexOf(name);
    // For :a, :b, :a SQLite gets ?1, ?2, ?1 with the names A, B, and PostgreSQL gets $1, $2, $3
    // with A, B, A. The caller must therefore supply one value per entry of paramNames, repeated
    // names included.
    if (index < 0) {
        m_params << name;
        index = m_params.size() - 1;
    }
    return (m_dialect == Dialect::Postgres ? QStringLiteral("$") : QStringLiteral("?")) + QString::number(index + 1);
}

QString SqlGenerator::binaryExpr(const Expr &e)
{
    if (e.text == QLatin1String("||"))
        return concatExpr(e);
    // The parentheses preserve the shape of the tree: (a OR b) AND c would otherwise read as a OR
    // (b AND c).
    if (e.text == QLatin1String("AND") || e.text == QLatin1String("OR"))
        return u'(' + expr(e.args[0]) + u' ' + e.text + u' ' + expr(e.args[1]) + u')';
    // Oracle divides numbers, PostgreSQL integers as integers (7 / 2 = 3).
    if (e.text == QLatin1String("/") && m_dialect == Dialect::Postgres)
        return u'(' + expr(e.args[0]) + QStringLiteral(")::numeric / ") + expr(e.args[1]);
    return expr(e.args[0]) + u' ' + e.text + u' ' + expr(e.args[1]);
}

QString SqlGenerator::concatExpr(const Expr &e)
{
    // a || b || c becomes one call: NULL operands are skipped and an empty result is NULL.
    std::vector<ExprPtr> operands;
    // Goes left before right, so the operands keep their written order at any nesting. It is a
    // std::function because the lambda calls itself.
    std::function<void(const ExprPtr &)> flatten = [&](const ExprPtr &x) {
        if (x->kind == Expr::Kind::Binary && x->text == QLatin1String("||")) {
            flatten(x->args[0]);
            flatten(x->args[1]);
        } else {
            operands.push_back(x);
        }
    };
    flatten(e.args[0]);
    flatten(e.args[1]);
    if (m_dialect == Dialect::Postgres) {
        // PostgreSQL's functions take no "any" list: each operand becomes text first.
        QStringList texts;
        // Literals and NULL go in as they are; columns, numbers and calls pass through ora_text.
        for (const ExprPtr &operand : operands)
            texts << (operand->kind == Expr::Kind::String || operand->kind == Expr::Kind::Null
                          ? expr(operand)
                          : QStringLiteral("ora_text(") + expr(operand) + u')');
        return QStringLiteral("ora_concat(") + texts.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("ora_concat(") + exprList(operands) + u')';
}

// With a subject the WHEN parts are values compared with it, without one they are conditions; the
// pairs are written the same way. No ELSE means NULL in both dialects.
QString SqlGenerator::caseExpr(const Expr &e)
{
    QString text = QStringLiteral("CASE");
    if (e.subject)
        text += u' ' + expr(e.subject);
    for (size_t i = 0; i + 1 < e.args.size(); i += 2)
        text += QStringLiteral(" WHEN ") + expr(e.args[i]) + QStringLiteral(" THEN ") + expr(e.args[i + 1]);
    if (e.elseExpr)
        text += QStringLiteral(" ELSE ") + expr(e.elseExpr);
    return text + QStringLiteral(" END");
}

// Becomes a CASE with one null-safe comparison per pair. The subject's text is repeated in each
// WHEN, because CASE with a subject compares with = and would miss NULL.
QString SqlGenerator::decodeExpr(const Expr &e)
{
    if (e.args.size() < 3)
        throw TranslationError(QStringLiteral("DECODE needs at least three arguments (offset %1)").arg(e.offset));
    // DECODE matches NULL with NULL.
    const QString subject = expr(e.args[0]);
    QString text = QStringLiteral("CASE");
    size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2)
        text += QStringLiteral(" WHEN ") + nullSafeEquals(subject, expr(e.args[i])) + QStringLiteral(" THEN ") + expr(e.args[i + 1]);
    // An argument left without a partner is the default: with x, 1, 'a', 'b' the loop stops at
    // index 3 and 'b' becomes the ELSE. With three arguments nothing is left over and no match
    // gives NULL.
    if (i < e.args.size())
        text += QStringLiteral(" ELSE ") + expr(e.args[i]);
    return text + QStringLiteral(" END");
}

// A dotted name must be a routine of the catalog, while a single name is left to builtinFunction,
// which does not consult the catalog.
QString SqlGenerator::functionExpr(const Expr &e)
{
    if (e.name.parts.size() > 1) {
        const RoutineInfo *routine = m_catalog ? m_catalog->findRoutine(e.name.lowerJoined()) : nullptr;
        if (!routine)
            throw TranslationError(QStringLiteral("unknown routine %1 at offset %2").arg(e.name.parts.join(u'.')).arg(e.offset));
        return routineExpr(*routine, e);
    }
    const QString name = e.name.quoted.back() ? e.name.last() : e.name.last().toLower();
    return builtinFunction(name, e);
}

// A routine with a body is written into the statement in place of the call; one without is called
// by its native name. Procedures and wrong argument counts are refused before any text is made.
QString SqlGenerator::routineExpr(const RoutineInfo &routine, const Expr &e)
{
    if (!routine.isFunction)
        throw TranslationError(QStringLiteral("procedure %1 used as a function").arg(routine.name));
    if (qsizetype(e.args.size()) != routine.parameters.size())
        throw TranslationError(QStringLiteral("%1 takes %2 argument(s), %3 given").arg(routine.name).arg(routine.parameters.size()).arg(e.args.size()));
    if (routine.body.isEmpty())
        return routine.nativeName + u'(' + exprList(e.args) + u')';
    // Stops a body that calls itself from expanding without end: 16 open expansions pass, the 17th
    // throws. A call inside an argument is expanded while the outer one is still open, so it
    // counts too.
    if (++m_routineDepth > 16)
        throw TranslationError(QStringLiteral("routine %1 calls itself too deeply").arg(routine.name));
    QHash<QString, ExprPtr> arguments;
    // Keys are in upper case, as bindExpr looks them up. The values are trees, not text, and are
    // translated where the body uses them.
    for (qsizetype i = 0; i < routine.parameters.size(); ++i)
        arguments.insert(routine.parameters[i].toUpper(), e.args[size_t(i)]);
    m_substitutions.push_back(arguments);
    const QString text = u'(' + expr(m_functionBody(routine)) + u')';
    m_substitutions.pop_back();
    --m_routineDepth;
    return text;
}

// Rewrites needed by both engines come first, then the renames of the dialect in use. A name found
// in neither is passed through, so the engine decides whether it exists.
QString SqlGenerator::builtinFunction(const QString &name, const Expr &e)
{
    const size_t n = e.args.size();
    auto arity = [&](size_t low, size_t high) {
        if (n < low || n > high)
            throw TranslationError(QStringLiteral("%1 with %2 argument(s) at offset %3").arg(name.toUpper()).arg(n).arg(e.offset));
    };
    if (name == QLatin1String("decode"))
        return decodeExpr(e);
    if (name == QLatin1String("nvl")) {
        arity(2, 2);
        return QStringLiteral("coalesce(") + exprList(e.args) + u')';
    }
    // Neither engine has NVL2, so it is spelled out as a CASE.
    if (name == QLatin1String("nvl2")) {
        arity(3, 3);
        return QStringLiteral("CASE WHEN ") + expr(e.args[0]) + QStringLiteral(" IS NOT NULL THEN ") + expr(e.args[1])
             + QStringLiteral(" ELSE ") + expr(e.args[2]) + QStringLiteral(" END");
    }
    if (name == QLatin1String("substr")) {
        arity(2, 3);
        // Oracle reads position 0 as 1.
        QString start = expr(e.args[1]);
        // A literal is settled here: substr(x, 0, 3) becomes substr(x, 1, 3). Anything else is
        // tested by the engine at run time, with the start's text copied so that a bind in it
        // keeps one number.
        if (e.args[1]->kind == Expr::Kind::Number) {
            if (e.args[1]->text.toDouble() == 0)
                start = QStringLiteral("1");
        } else {
            start = QStringLiteral("CASE WHEN ") + start + QStringLiteral(" = 0 THEN 1 ELSE ") + start + QStringLiteral(" END");
        }
        QString text = QStringLiteral("substr(") + expr(e.args[0]) + QStringLiteral(", ") + start;
        if (n == 3)
            text += QStringLiteral(", ") + expr(e.args[2]);
        return text + u')';
    }
    // The operands are bracketed because % binds tighter than +: mod(a + 1, 2) becomes ((a + 1) %
    // (2)).
    if (name == QLatin1String("mod")) {
        arity(2, 2);
        return QStringLiteral("((") + expr(e.args[0]) + QStringLiteral(") % (") + expr(e.args[1]) + QStringLiteral("))");
    }
    if (m_dialect == Dialect::Sqlite) {
        static const QHash<QString, QString> renamed = {
            {"to_number", "ora_to_number"}, {"to_char", "ora_to_char"}, {"to_date", "ora_to_date"},
            {"rpad", "ora_rpad"},           {"lpad", "ora_lpad"},       {"upper", "ora_upper"},
            {"lower", "ora_lower"},         {"trunc", "ora_trunc"},     {"greatest", "max"},
            {"least", "min"},               {"initcap", "ora_initcap"}, {"instr", "instr"}};
        const auto it = renamed.constFind(name);
        if (it != renamed.constEnd()) {
            // SQLite's max and min with one argument are aggregates and would collapse the rows,
            // so fewer than two arguments are refused.
            if ((name == QLatin1String("greatest") || name == QLatin1String("least")) && n < 2)
                arity(2, 99);
            return it.value() + u'(' + exprList(e.args) + u')';
        }
    }
    if (m_dialect == Dialect::Postgres) {
        static const QHash<QString, QString> renamed = {
            {"to_number", "ora_to_number"}, {"to_char", "ora_to_char"}, {"to_date", "ora_to_date"},
            {"rpad", "ora_rpad"},           {"lpad", "ora_lpad"},       {"upper", "ora_upper"},
            {"lower", "ora_lower"},         {"trunc", "ora_trunc"},     {"greatest", "ora_greatest"},
            {"least", "ora_least"},         {"initcap", "ora_initcap"}, {"instr", "ora_instr"}};
        const auto it = renamed.constFind(name);
        // A quoted name means exactly that function and keeps its name; SQLite's table above makes
        // no such exception.
        if (it != renamed.constEnd() && !e.name.quoted.back())
            return it.value() + u'(' + exprList(e.args) + u')';
    }
    // Aggregates pass through here as well: count(*) has the star and no arguments, count(DISTINCT
    // a) has the word before its list.
    QString text = (e.name.quoted.back() ? quoteName(name) : name) + u'(';
    if (e.star)
        text += u'*';
    if (e.distinct)
        text += QStringLiteral("DISTINCT ");
    return text + exprList(e.args) + u')';
}

} // namespace korva::db
