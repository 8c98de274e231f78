// The marker editing of sort, filter and search on arbitrary statement lines and typed
// values. Whatever the user typed must never reach the statement text: it is bound.
#include "FuzzInput.h"

#include <FilterStatement.h>
#include <SearchCondition.h>
#include <StatementSections.h>

#include <cstdlib>
#include <optional>

using korva::FilterCriterion;
using korva::FilterStatement;
using korva::SearchCondition;
using korva::StatementSections;

namespace {

// Indexed by the variant modulo the list's size, so adding or moving an entry changes which
// operator an existing input exercises.
const QStringList kOperators{"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL", "INICIADO",
                             "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"};
const QStringList kSearchOperators{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

// Lines of the statement, then after a line "--" the typed value, then the field.
struct Parts {
    QStringList statement;
    QString value;
    QString field = QStringLiteral("DESCRICAO");
};

// The text "SELECT A", "FROM T", "--", "abc", "NOME" on five lines gives a two-line statement, the
// value "abc" and the field "NOME". Without a "--" line everything is statement, the value is
// empty and the field keeps its default; an empty field line keeps the default too.
Parts split(const QString &text)
{
    Parts parts;
    const QStringList lines = text.split(u'\n');
    const qsizetype cut = lines.indexOf(QStringLiteral("--"));
    parts.statement = cut < 0 ? lines : lines.mid(0, cut);
    if (cut >= 0 && cut + 1 < lines.size())
        parts.value = lines[cut + 1];
    if (cut >= 0 && cut + 2 < lines.size() && !lines[cut + 2].isEmpty())
        parts.field = lines[cut + 2];
    return parts;
}

// The kind follows from the length of the name alone: "DESCRICAO" has 9 letters and is Text,
// "NOME" has 4 and is a Number, "DATAS" has 5 and is a DateTime. The builder and neutralValue()
// both use this function, so they agree on the kind of a field.
korva::db::FieldKind kindOf(const QString &name)
{
    switch (name.size() % 3) {
    case 0:
        return korva::db::FieldKind::Text;
    case 1:
        return korva::db::FieldKind::Number;
    default:
        return korva::db::FieldKind::DateTime;
    }
}

// Whatever lines came in, the statement must hold an order-by marker line afterwards; a negative
// index means that none was found.
void sort(Parts &parts, int variant)
{
    const auto orderer = static_cast<StatementSections::Orderer>(variant % 3);
    StatementSections::orderBy(parts.statement, parts.field, orderer, variant & 8 ? QStringLiteral("DESC") : QString());
    if (StatementSections::lastLineWith(parts.statement, korva::MarcadorOrderBy) < 0)
        std::abort();
}

// A value of the field's kind with as many list items as the typed one.
QString neutralValue(const QString &typed, const QString &field)
{
    QString item;
    switch (kindOf(field)) {
    case korva::db::FieldKind::Number:
        item = QStringLiteral("0");
        break;
    case korva::db::FieldKind::DateTime:
        item = QStringLiteral("01/01/2000");
        break;
    default:
        item = QStringLiteral("x");
        break;
    }
    // "7,8,9" on a number field becomes "0,0,0", and a text without commas becomes one item. With
    // a different number of items the two statements could differ for that reason alone.
    return QStringList(typed.count(u',') + 1, item).join(u',');
}

// Builds with the same criterion twice, so the connector between two conditions is exercised as
// well. The result joins the statement and its order-by lines into one text for comparison. A date
// or value the builder refuses gives nullopt; any other exception escapes and stops the fuzzer.
std::optional<QString> filtered(const QStringList &statement, const QString &field, const QString &operador,
                                const QString &conector, const QString &value)
{
    const FilterCriterion criterion{conector, field, operador, value, value};
    try {
        const FilterStatement built = FilterStatement::build(statement, {criterion, criterion}, kindOf);
        return built.statement.join(u'\n') + u'\n' + built.orderBy.join(u'\n');
    } catch (const korva::InvalidFilterDate &) {
    } catch (const korva::InvalidFilterValue &) {
    }
    return std::nullopt;
}

// The statement built from the typed value equals the one built from a harmless value:
// what was typed went into the bound values only.
void filter(const Parts &parts, int variant)
{
    // Variant 7, for example, takes "MAIOR" and, being odd, the connector "OU".
    const QString operador = kOperators[variant % kOperators.size()];
    const QString conector = variant & 1 ? QStringLiteral("OU") : QStringLiteral("E");
    const auto typed = filtered(parts.statement, parts.field, operador, conector, parts.value);
    const auto neutral =
        filtered(parts.statement, parts.field, operador, conector, neutralValue(parts.value, parts.field));
    // A refusal on either side leaves nothing to compare, so only two built statements can fail
    // the check.
    if (typed && neutral && *typed != *neutral)
        std::abort();
}

// The same idea as filter(), with "x" as the harmless value: the condition line must not change
// with what was typed. The line is then put into the statement, where the fuzzer looks for crashes
// only.
void search(Parts &parts, int variant)
{
    const auto mode = static_cast<SearchCondition::CaseMode>(variant % 3);
    const QString operador = kSearchOperators[variant % kSearchOperators.size()];
    const SearchCondition condition = SearchCondition::build(parts.field, operador, parts.value, mode);
    if (condition.line != SearchCondition::build(parts.field, operador, QStringLiteral("x"), mode).line)
        std::abort();
    StatementSections::replaceSearchCondition(parts.statement, condition.line);
}

} // namespace

// The first byte serves twice: its remainder by 3 picks the operation, its quotient the variant
// inside it. Byte 22 runs filter() with variant 7. An empty input is byte 0 with no text, so it
// sorts a statement of one empty line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const korva::fuzz::Choice choice = korva::fuzz::choiceOf(data, size);
    Parts parts = split(choice.text);
    switch (choice.variant % 3) {
    case 0:
        sort(parts, choice.variant / 3);
        break;
    case 1:
        filter(parts, choice.variant / 3);
        break;
    default:
        search(parts, choice.variant / 3);
        break;
    }
    return 0;
}
