#include "ItemNodeText.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace korva::sheets {

namespace {

constexpr QChar separator = u';';

// A ";" inside a cell would push the cells after it one column to the right.
QString cell(QString text)
{
    return text.replace(separator, u',');
}

// Whether the digits after the 15th read "50" at 17 significant digits: a number on
// (or next to) a tie, which QLocale rounds away from zero and std::to_chars to even.
bool nearTie(double value)
{
    char digits[40];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16);
    const char *first = digits + (value < 0 ? 1 : 0); // d.dddddddddddddddde+XX
    return error != std::errc() || end - first < 18 || (first[16] == '5' && first[17] == '0');
}

// A tree of thousands of nodes formats two numbers a node. The usual case, a number
// written without exponent in a locale of ASCII digits and "-", takes the digits of
// std::to_chars, the same as the locale's "g" format with 15 significant digits.
std::optional<QString> plainConsumo(double value, const QLocale &locale)
{
    if (!std::isfinite(value) || nearTie(value))
        return std::nullopt;
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    if (error != std::errc() || std::find(digits, end, 'e') != end)
        return std::nullopt;
    const QString point = locale.decimalPoint();
    if (point.size() != 1 || locale.zeroDigit() != QLatin1String("0") || locale.negativeSign() != QLatin1String("-"))
        return std::nullopt;
    QString text(end - digits, Qt::Uninitialized);
    QChar *out = text.data();
    for (const char *c = digits; c != end; ++c)
        *out++ = *c == '.' ? point.front() : QChar::fromLatin1(*c);
    return text;
}

} // namespace

QString formatConsumo(double value, const QLocale &locale)
{
    if (value == 0)
        return QStringLiteral(" ");
    if (std::optional<QString> text = plainConsumo(value, locale))
        return *std::move(text);
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

QString cicloMark()
{
    return QStringLiteral(" (ciclo)");
}

QString itemNodeText(const TOption &option)
{
    const QString item = option.cicloCortado ? option.descricao + cicloMark() : option.descricao;
    const QStringList cells = {cell(item),
                               formatConsumo(option.Quantidade),
                               cell(option.Und_Previsto),
                               cell(option.desc_consumo_previsto),
                               formatConsumo(option.ConsumoReal),
                               cell(option.Und_Real),
                               option.desc_consumo_real}; // the last cell takes the rest
    return cells.join(separator);
}

} // namespace korva::sheets
