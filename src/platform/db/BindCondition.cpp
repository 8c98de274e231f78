/*
 * Turns an IF condition into a small tree once, then evaluates that tree against bound values as
 * often as needed. from() has Node::truth build the logical nodes and Node::operand the values
 * beneath them; one part that neither accepts makes the whole result null. holds() walks the tree
 * with decide() and value() in three-valued logic, where an empty optional means the engine must
 * decide and Truth::Unknown is a real SQL result. The tree is not changed after it is built.
 */
#include "BindCondition.h"

#include <cmath>

namespace korva::db {

using namespace ast;

namespace {

// Whole numbers up to 2^53 are exact as doubles, and every engine compares them alike.
constexpr qlonglong exactWhole = qlonglong(1) << 53;
constexpr double exactLimit = double(exactWhole);
// Fifteen digits stay below 2^53: 999999999999999 is under 9007199254740992, so the text converts
// to a double exactly.
constexpr qsizetype longestConstant = 15; // digits

enum class Truth { False, True, Unknown };

struct Operand {
    bool null = false;
    double number = 0;
};

Truth negated(Truth truth)
{
    switch (truth) {
    case Truth::False:
        return Truth::True;
    case Truth::True:
        return Truth::False;
    case Truth::Unknown:
        break;
    }
    return Truth::Unknown;
}

// The type is checked before the value, so text such as "5" gives nothing instead of being
// converted. A double 3.0 gives 3, while 2.5, infinity and anything beyond 2^53 in size give
// nothing.
std::optional<double> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) <= exactLimit)
            return d;
        return std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong i = value.toLongLong();
        if (i >= -exactWhole && i <= exactWhole)
            return double(i);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// ASCII digits only: "1.5", "1e3" and a 16-digit number are refused, so the condition goes to the
// engine.
bool isDigits(const QString &text)
{
    if (text.isEmpty() || text.size() > longestConstant)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isComparison(const QString &op)
{
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                    QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
    return ops.contains(op);
}

// A parenthesized expression is a list of one.
const Expr &unwrapped(const Expr &e)
{
    // ((:x)) is peeled down to :x; a list of two or more stays a list, which neither builder
    // accepts.
    const Expr *x = &e;
    while (x->kind == Expr::Kind::List && x->args.size() == 1)
        x = x->args[0].get();
    return *x;
}

} // namespace

// A finished tree has no null children, because truth() drops a node with one; value() and
// decide() therefore follow args without checking. operand() makes the first three kinds and
// truth() the rest.
struct BindCondition::Node {
    enum class Kind { Bind, Number, Null, Compare, And, Or, Not, IsNull, IsNotNull };
    Kind kind = Kind::Null;
    QString name;  // Bind: upper case, as the translation names it
    double number = 0;
    QString op;    // Compare
    std::vector<std::unique_ptr<Node>> args;

    explicit Node(Kind k) : kind(k) {}

    static std::unique_ptr<Node> operand(const Expr &expression);
    static std::unique_ptr<Node> truth(const Expr &expression);

    std::optional<Operand> value(const QStringList &names, const std::vector<QVariant> &binds) const;
    std::optional<Truth> decide(const QStringList &names, const std::vector<QVariant> &binds) const;
};

std::unique_ptr<BindCondition::Node> BindCondition::Node::operand(const Expr &expression)
{
    const Expr &e = unwrapped(expression);
    switch (e.kind) {
    case Expr::Kind::Bind: {
        auto node = std::make_unique<Node>(Kind::Bind);
        node->name = e.text.toUpper();
        return node;
    }
    case Expr::Kind::Number: {
        if (!isDigits(e.text))
            return nullptr;
        auto node = std::make_unique<Node>(Kind::Number);
        node->number = e.text.toDouble();
        return node;
    }
    case Expr::Kind::Null:
        return std::make_unique<Node>(Kind::Null);
    // A sign is taken only in front of a constant: -(5) becomes -5, but -:x and - -5 give null.
    case Expr::Kind::Unary: {
        if (e.text != QLatin1String("-") && e.text != QLatin1String("+"))
            return nullptr;
        const Expr &inner = unwrapped(*e.args[0]);
        if (inner.kind != Expr::Kind::Number)
            return nullptr;
        auto node = operand(inner);
        if (node && e.text == QLatin1String("-"))
            node->number = -node->number;
        return node;
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<BindCondition::Node> BindCondition::Node::truth(const Expr &expression)
{
    const Expr &e = unwrapped(expression);
    std::unique_ptr<Node> node;
    switch (e.kind) {
    case Expr::Kind::Binary:
        if (e.text == QLatin1String("AND") || e.text == QLatin1String("OR")) {
            node = std::make_unique<Node>(e.text == QLatin1String("AND") ? Kind::And : Kind::Or);
            node->args.push_back(truth(*e.args[0]));
            node->args.push_back(truth(*e.args[1]));
        } else if (isComparison(e.text)) {
            node = std::make_unique<Node>(Kind::Compare);
            node->op = e.text;
            node->args.push_back(operand(*e.args[0]));
            node->args.push_back(operand(*e.args[1]));
        }
        break;
    case Expr::Kind::Unary:
        if (e.text == QLatin1String("NOT")) {
            node = std::make_unique<Node>(Kind::Not);
            node->args.push_back(truth(*e.args[0]));
        }
        break;
    case Expr::Kind::IsNull:
        node = std::make_unique<Node>(e.negated ? Kind::IsNotNull : Kind::IsNull);
        node->args.push_back(operand(*e.args[0]));
        break;
    default:
        break;
    }
    if (!node)
        return nullptr;
    // An operand or side that could not be built is null here, and it takes the node with it, so
    // refusal climbs to the root.
    for (const auto &arg : node->args)
        if (!arg)
            return nullptr;
    return node;
}

std::optional<Operand> BindCondition::Node::value(const QStringList &names, const std::vector<QVariant> &binds) const
{
    switch (kind) {
    case Kind::Number:
        return Operand{false, number};
    case Kind::Null:
        return Operand{true, 0};
    case Kind::Bind: {
        const qsizetype at = names.indexOf(name);
        if (at < 0 || size_t(at) >= binds.size())
            return std::nullopt;
        const QVariant &bound = binds[size_t(at)];
        if (!bound.isValid() || bound.isNull())
            return Operand{true, 0};
        const std::optional<double> whole = wholeNumber(bound);
        if (!whole)
            return std::nullopt;
        return Operand{false, *whole};
    }
    default:
        return std::nullopt;
    }
}

// An empty result passes up through every operator, so one value of another kind hands the whole
// condition to the engine.
std::optional<Truth> BindCondition::Node::decide(const QStringList &names, const std::vector<QVariant> &binds) const
{
    switch (kind) {
    case Kind::Compare: {
        const auto a = args[0]->value(names, binds);
        const auto b = args[1]->value(names, binds);
        if (!a || !b)
            return std::nullopt;
        // With :x NULL, both :x = 1 and :x <> 1 are unknown.
        if (a->null || b->null)
            return Truth::Unknown;
        bool holds = false;
        if (op == QLatin1String("="))
            holds = a->number == b->number;
        else if (op == QLatin1String("<>"))
            holds = a->number != b->number;
        else if (op == QLatin1String("<"))
            holds = a->number < b->number;
        else if (op == QLatin1String("<="))
            holds = a->number <= b->number;
        else if (op == QLatin1String(">"))
            holds = a->number > b->number;
        else
            holds = a->number >= b->number;
        return holds ? Truth::True : Truth::False;
    }
    case Kind::IsNull:
    case Kind::IsNotNull: {
        const auto a = args[0]->value(names, binds);
        if (!a)
            return std::nullopt;
        // Both tests compare with the flag: for IS NOT NULL and a null operand this is true ==
        // false, hence False. The result is never Unknown.
        return a->null == (kind == Kind::IsNull) ? Truth::True : Truth::False;
    }
    case Kind::Not: {
        const auto t = args[0]->decide(names, binds);
        return t ? std::optional<Truth>(negated(*t)) : std::nullopt;
    }
    case Kind::And:
    case Kind::Or: {
        // Both sides decided here, or the engine decides the whole (and raises what it raises).
        const auto l = args[0]->decide(names, binds);
        const auto r = args[1]->decide(names, binds);
        if (!l || !r)
            return std::nullopt;
        // False settles an AND and True an OR, even when the other side is Unknown. With :a = 1
        // and :b NULL, ":a = 1 OR :b = 2" is True, while the same with AND is Unknown. If neither
        // rule below applies, both sides are the opposite of the dominant value.
        const Truth dominant = kind == Kind::And ? Truth::False : Truth::True;
        if (*l == dominant || *r == dominant)
            return dominant;
        if (*l == Truth::Unknown || *r == Truth::Unknown)
            return Truth::Unknown;
        return negated(dominant);
    }
    default:
        return std::nullopt;
    }
}

BindCondition::BindCondition(std::unique_ptr<Node> root) : m_root(std::move(root)) {}

// Defined here, where Node is complete, since unique_ptr needs the full type to delete it.
BindCondition::~BindCondition() = default;

std::shared_ptr<const BindCondition> BindCondition::from(const ExprPtr &expression)
{
    if (!expression)
        return nullptr;
    std::unique_ptr<Node> root = Node::truth(*expression);
    if (!root)
        return nullptr;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<const BindCondition>(new BindCondition(std::move(root)));
}

std::optional<bool> BindCondition::holds(const QStringList &names, const std::vector<QVariant> &binds) const
{
    const std::optional<Truth> truth = m_root->decide(names, binds);
    if (!truth)
        return std::nullopt;
    // Unknown counts as false, so with :x NULL both an IF on :x = 1 and one on NOT (:x = 1) take
    // the ELSE.
    return *truth == Truth::True;
}

} // namespace korva::db
