#include "GeneralNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korva::i18n {

namespace {

constexpr int significantDigits = 15;

// Whether the digits after the 15th read "50" at 17 significant digits: a number on
// (or next to) a tie, which QLocale rounds away from zero and std::to_chars to even.
bool nearTie(double value)
{
    char digits[40];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16);
    const char *first = digits + (value < 0 ? 1 : 0); // d.dddddddddddddddde+XX
    return error != std::errc() || end - first < 18 || (first[16] == '5' && first[17] == '0');
}

void appendAscii(QString &out, const char *first, const char *last, QChar point)
{
    for (const char *c = first; c != last; ++c)
        out += *c == '.' ? point : QChar::fromLatin1(*c);
}

// The shortest digits that read back as the value. When there are at most 15 they are
// also its rounding to 15 significant digits (every decimal of 15 digits survives the
// trip through a double), and a tie cannot arise: the number is written from them in
// the fixed notation the general format takes for exponents -4 to 14.
bool appendShortest(QString &out, double value, QChar point)
{
    char buffer[32];
    const auto [last, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc())
        return false;
    const char *end = last;
    const char *at = buffer;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    const char *e = std::find(at, end, 'e');
    char digits[20];
    int count = 0;
    for (const char *c = at; c != e; ++c)
        if (*c != '.')
            digits[count++] = *c;
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    if (count > significantDigits || exponent < -4 || exponent >= significantDigits)
        return false;
    if (negative)
        out += u'-';
    if (exponent < 0) {
        out += u'0';
        out += point;
        for (int i = -1; i > exponent; --i)
            out += u'0';
        appendAscii(out, digits, digits + count, point);
        return true;
    }
    const int whole = exponent + 1;
    appendAscii(out, digits, digits + std::min(count, whole), point);
    for (int i = count; i < whole; ++i)
        out += u'0';
    if (count > whole) {
        out += point;
        appendAscii(out, digits + whole, digits + count, point);
    }
    return true;
}

// Numbers without exponent and more than 15 shortest digits take the digits of
// std::to_chars rounded to 15, the same as the locale's general format, unless they
// lie on a tie.
bool appendRounded(QString &out, double value, QChar point)
{
    if (nearTie(value))
        return false;
    char digits[32];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, significantDigits);
    if (error != std::errc() || std::find(digits, end, 'e') != end)
        return false;
    appendAscii(out, digits, end, point);
    return true;
}

} // namespace

GeneralNumber::GeneralNumber(const QLocale &locale) : m_locale(locale)
{
    const QString point = locale.decimalPoint();
    const bool onePoint = point.size() == 1;
    m_point = onePoint ? point.front() : QChar();
    m_asciiDigits = onePoint && locale.zeroDigit() == QLatin1String("0") && locale.negativeSign() == QLatin1String("-");
}

QString GeneralNumber::text(double value) const
{
    QString out;
    append(out, value);
    return out;
}

void GeneralNumber::append(QString &out, double value) const
{
    if (m_asciiDigits && std::isfinite(value)) {
        const qsizetype before = out.size();
        if (appendShortest(out, value, m_point) || appendRounded(out, value, m_point))
            return;
        out.truncate(before);
    }
    QLocale plain = m_locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    out += plain.toString(value, 'g', significantDigits);
}

} // namespace korva::i18n
