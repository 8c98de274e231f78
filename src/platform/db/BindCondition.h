#pragma once

#include "SqlAst.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace korva::db {

// The condition of a block's IF when it only compares bind values with whole-number
// constants (":atualizar = 1"), with AND, OR, NOT and IS [NOT] NULL around them. Such
// a condition is decided here instead of by a query on the engine, as long as every
// value bound is a whole number or NULL; for any other value (text, a fraction, a
// date) the engine decides as before, so both ways give the same answer.
class BindCondition {
public:
    BindCondition(const BindCondition &) = delete;
    BindCondition &operator=(const BindCondition &) = delete;
    ~BindCondition();

    // Null when the expression holds anything else (columns, functions, text, fractions).
    static std::shared_ptr<const BindCondition> from(const ast::ExprPtr &expression);

    // Whether it holds (Oracle's IF: an unknown result does not), given the values of
    // the bind names as the engine would get them (bindValues). Empty when a value is
    // of a kind only the engine compares.
    std::optional<bool> holds(const QStringList &names, const std::vector<QVariant> &binds) const;

private:
    struct Node;
    explicit BindCondition(std::unique_ptr<Node> root);

    std::unique_ptr<Node> m_root;
};

} // namespace korva::db
