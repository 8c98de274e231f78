/*
 * Rewrites a statement for the filter. build works on a copy of the lines: it moves the ORDER BY
 * section to orderBy, drops the old WHERE section and writes a new one with a line per criterion.
 * Typed values stay out of the SQL text: typedValue converts each one, values holds it under a
 * numbered name, and the line carries only that name. An unreadable value ends build with an
 * exception instead of a result.
 */
#include "FilterStatement.h"

#include "StatementSections.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace korva {

using korva::db::FieldKind;

namespace {

QDateTime readDate(const QString &text)
{
    // The day comes before the month: 5/3/2024 is 5 March. A date typed without a time gets
    // midnight.
    for (const char *format : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
        const QDateTime d = QDateTime::fromString(text, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return QDateTime();
}

// Text fields take the text as typed, date fields a day/month/year date, every
// other field a number.
QVariant typedValue(const QString &text, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return text;
    case FieldKind::DateTime: {
        const QDateTime d = readDate(text);
        if (!d.isValid())
            throw InvalidFilterDate();
        return d;
    }
    default: {
        // The user's locale is asked first. Where the point groups thousands, 1.234 is read as
        // 1234 and the C locale is not tried.
        bool ok = false;
        double d = QLocale().toDouble(text, &ok);
        if (!ok)
            d = QLocale::c().toDouble(text, &ok);
        // Texts such as inf or nan can convert without error, so ok alone is not enough.
        if (!ok || !std::isfinite(d))
            throw InvalidFilterValue();
        return d;
    }
    }
}

FieldKind boundKind(FieldKind kind)
{
    // typedValue delivers a double for every other kind, so those are all bound as Number.
    if (kind == FieldKind::Text || kind == FieldKind::DateTime)
        return kind;
    return FieldKind::Number;
}

QString withoutQuotes(const QString &item)
{
    const QString t = item.trimmed();
    // Blanks inside the quotes survive. The length test leaves a lone quote as it is, since that
    // one character both starts and ends the text.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return t.mid(1, t.size() - 2);
    return t;
}

} // namespace

QString FilterStatement::sqlOperator(const QString &operador)
{
    static const QHash<QString, QString> operators = {
        {"CONTENDO", "LIKE"}, {"DENTRO", "IN"},       {"DIFERENTE", "<>"},  {"ENTRE", "BETWEEN"},
        {"FINALIZADO", "LIKE"}, {"IGUAL", "="},       {"INICIADO", "LIKE"}, {"MAIOR", ">"},
        {"MAIOR IGUAL", ">="},  {"MENOR", "<"},       {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"}};
    // Three operators share LIKE; the wildcards that build adds tell them apart.
    return operators.value(operador.trimmed().toUpper());
}

QString FilterStatement::parameterName(int index)
{
    return QStringLiteral("KORVA_FILTRO_%1").arg(index);
}

FilterStatement FilterStatement::build(const QStringList &sql, const std::vector<FilterCriterion> &criteria, const KindOfField &kindOf)
{
    FilterStatement out;
    out.statement = sql;
    int whereLine = StatementSections::lastLineWith(out.statement, MarcadorWhere);
    int orderLine = StatementSections::lastLineWith(out.statement, MarcadorOrderBy);
    if (whereLine == 0)
        whereLine = -1;
    if (orderLine == 0)
        orderLine = -1;
    if (orderLine >= 0) {
        out.orderBy = out.statement.mid(orderLine);
        out.statement.erase(out.statement.begin() + orderLine, out.statement.end());
    }
    // A WHERE marker that stood after the ORDER BY marker has already gone, and its index now lies
    // past the end.
    if (whereLine >= 0 && whereLine < out.statement.size())
        out.statement.erase(out.statement.begin() + whereLine, out.statement.end());
    if (criteria.empty())
        return out;

    out.statement << MarcadorWhere << QStringLiteral("WHERE ");
    int bound = 0;
    // An unreadable date ends the action before any trial, so it wins over a value
    // that is no number, wherever each stands.
    bool notANumber = false;
    auto bind = [&](const QString &text, FieldKind kind) {
        // The count runs on through all criteria, so no two values share a name.
        const QString name = parameterName(++bound);
        QVariant value;
        try {
            value = typedValue(text, kind);
        } catch (const InvalidFilterValue &) {
            notANumber = true;
        }
        out.values.set(name, value, boundKind(kind));
        return u':' + name;
    };
    for (size_t i = 0; i < criteria.size(); ++i) {
        const FilterCriterion &c = criteria[i];
        const QString operador = c.operador.trimmed().toUpper();
        const QString field = c.campo.trimmed();
        const FieldKind kind = kindOf(field);
        QString line = i == 0 ? QString() : (c.conector.trimmed().toUpper() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND"));
        line += QStringLiteral("  ") + StatementSections::quoted(field) + u' ' + sqlOperator(operador) + u' ';
        const QString value1 = c.valor1.trimmed();
        if (operador == QLatin1String("NULO")) {
            // no value
        } else if (operador == QLatin1String("DENTRO")) {
            QStringList items;
            for (const QString &item : value1.split(u','))
                items << bind(withoutQuotes(item), kind);
            line += u'(' + items.join(QStringLiteral(", ")) + u')';
        } else if (operador == QLatin1String("ENTRE")) {
            // bind counts up, and C++ does not fix which operand of + runs first. Binding the
            // lower limit in its own statement gives it the lower number.
            const QString low = bind(value1, kind);
            line += low + QStringLiteral(" AND ") + bind(c.valor2.trimmed(), kind);
        } else {
            QString value = value1;
            if (operador == QLatin1String("CONTENDO"))
                value = u'%' + value + u'%';
            else if (operador == QLatin1String("FINALIZADO"))
                value = u'%' + value;
            else if (operador == QLatin1String("INICIADO"))
                value = value + u'%';
            line += bind(value, kind);
        }
        out.statement << line;
    }
    if (notANumber)
        throw InvalidFilterValue();
    return out;
}

} // namespace korva
