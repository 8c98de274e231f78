/*
 * Decides whether a command-line value is bound as a number or as text: the syntax is checked
 * first, then the conversion, and what either refuses stays text.
 */
#include "BindOption.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace korva::sqltool {

QVariant BindOption::boundValue() const
{
    if (!alwaysText) {
        if (const auto number = readNumber(value))
            return *number;
    }
    return value;
}

std::optional<QVariant> BindOption::readNumber(const QString &text)
{
    // Plain decimal syntax only: no spaces, group separators, hex, "inf" or "nan".
    static const QRegularExpression syntax(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!syntax.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    // "1e999" matches the syntax but is out of range, so it stays text.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // From this limit on, a double no longer tells neighbouring integers apart: "9007199254740993"
    // would round to 2^53, so it is returned as a double.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (number == std::trunc(number) && std::fabs(number) < exactLimit)
        return QVariant(qlonglong(number));
    return QVariant(number);
}

} // namespace korva::sqltool
