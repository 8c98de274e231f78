#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace korva::db::ast {

struct Expr;
struct Query;
struct Statement;
using ExprPtr = std::shared_ptr<Expr>;
using QueryPtr = std::shared_ptr<Query>;
using StatementPtr = std::shared_ptr<Statement>;

// A possibly dotted name as written; quoted parts keep their case.
struct Name {
    QStringList parts;
    std::vector<bool> quoted;
    int offset = 0;

    bool isEmpty() const { return parts.isEmpty(); }
    QString last() const { return parts.isEmpty() ? QString() : parts.last(); }
    QString lowerJoined() const; // "korva_pcp.ficha_tecnica"
};

struct Expr {
    enum class Kind {
        Number,     // text
        String,     // text (empty text is NULL)
        Null,
        Column,     // name; outerJoin when marked (+)
        Star,       // name holds the qualifier, if any
        Bind,       // text: the name
        Unary,      // text: "-", "+", "NOT", "PRIOR"; args[0]
        Binary,     // text: operator in upper case ("AND", "OR", "=", "<>", "||", "+", ...)
        Function,   // name; args; distinct; star for count(*)
        Case,       // subject (may be null); args: when, then, when, then ...; elseExpr
        Subquery,   // query
        Exists,     // query; negated
        InList,     // args[0] IN (args[1..]); negated
        InQuery,    // args[0] IN (query); negated
        Between,    // args[0] BETWEEN args[1] AND args[2]; negated
        IsNull,     // args[0] IS [NOT] NULL; negated
        Like,       // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        List,       // (a, b) as a value list
        Level,      // the LEVEL pseudo-column
        SysDate,
        Sequence,   // name: the sequence; text: NEXTVAL or CURRVAL
        SysContext  // args: namespace, attribute
    };
    Kind kind = Kind::Null;
    QString text;
    Name name;
    bool outerJoin = false;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    std::vector<ExprPtr> args;
    ExprPtr subject;
    ExprPtr elseExpr;
    QueryPtr query;
    int offset = 0;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
    bool aliasQuoted = false;
    QString sourceText; // as written, for the column name of an unnamed expression
};

struct TableRef {
    Name table;      // empty when subquery is set
    QueryPtr subquery;
    QString alias;
    bool aliasQuoted = false;
    QString key() const; // alias, or the table's last part, upper case
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct SelectCore {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    ExprPtr startWith;
    ExprPtr connectBy;
    bool noCycle = false;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Query {
    std::vector<SelectCore> cores;
    QStringList setOperators; // between cores: "UNION", "UNION ALL", "MINUS", "INTERSECT"
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    Name column;
    ExprPtr value;
};

struct PlStatement;

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Block, SetRole };
    Kind kind = Kind::Select;
    QueryPtr query;                 // Select; Insert ... SELECT
    Name table;                     // Insert, Update, Delete
    QString alias;
    std::vector<Name> columns;      // Insert
    std::vector<ExprPtr> values;    // Insert ... VALUES
    std::vector<Assignment> assignments; // Update
    ExprPtr where;                  // Update, Delete
    std::vector<PlStatement> block; // Block
    QString roleName;               // SetRole
    QString rolePassword;
};

struct PlStatement {
    enum class Kind { Sql, SelectInto, If, Call, Null };
    Kind kind = Kind::Null;
    StatementPtr sql;               // Sql
    QueryPtr query;                 // SelectInto
    QStringList into;               // SelectInto: names, upper case
    std::vector<ExprPtr> conditions;                 // If: IF and ELSIF conditions
    std::vector<std::vector<PlStatement>> branches;  // If: one per condition, then ELSE (optional)
    ExprPtr call;                   // Call: a Function expression (or a Column for a call without arguments)
};

} // namespace korva::db::ast
