#pragma once

#include "FieldKind.h"
#include "Params.h"

#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace korva {

// One row of the filter's criteria table.
struct FilterCriterion {
    QString conector; // "E" / "OU"
    QString campo;
    QString operador; // "CONTENDO", "DENTRO", ..., "NULO"
    QString valor1;
    QString valor2;
};

// A date the user typed that is no day/month/year date.
class InvalidFilterDate : public std::runtime_error {
public:
    InvalidFilterDate() : std::runtime_error("invalid date") {}
};

// A value that cannot be what its field holds (a word for a number field).
class InvalidFilterValue : public std::runtime_error {
public:
    InvalidFilterValue() : std::runtime_error("invalid value") {}
};

// The filter's rewrite of a statement: the WHERE section rebuilt from the criteria,
// every typed value bound as a parameter of its field's kind, the ORDER BY section
// kept apart so that it can go back after the new WHERE section.
struct FilterStatement {
    QStringList statement; // the working copy without its ORDER BY section
    QStringList orderBy;   // the ORDER BY section, marker included
    korva::db::Params values;

    using KindOfField = std::function<korva::db::FieldKind(const QString &fieldName)>;
    static FilterStatement build(const QStringList &sql, const std::vector<FilterCriterion> &criteria, const KindOfField &kindOf);

    static QString sqlOperator(const QString &operador);
    static QString parameterName(int index); // names that no statement of the module uses
};

} // namespace korva
