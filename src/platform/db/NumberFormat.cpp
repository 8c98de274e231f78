/*
 * Prints a number by a picture: the picture is split into prefix, number part and suffix, the
 * magnitude is rounded to the decimals allowed, and its digits are trimmed, padded and grouped
 * before the sign is put back. With "#,##0.00" and an English locale, -1234.5 becomes "1234.50"
 * and then "-1,234.50".
 */
#include "NumberFormat.h"

#include <cmath>

namespace korva::db {

namespace {

bool isPictureChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

QString groupDigits(const QString &digits, const QLocale &locale)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes where a multiple of three digits remains: for 1234567 that is before i
        // = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += locale.groupSeparator();
        out += digits[i];
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString &picture, const QLocale &locale)
{
    if (picture.isEmpty())
        return locale.toString(value, 'g', 15);
    // The number part is the first run of picture characters; the rest is literal.
    qsizetype start = 0;
    while (start < picture.size() && !isPictureChar(picture[start]))
        ++start;
    qsizetype end = start;
    while (end < picture.size() && isPictureChar(picture[end]))
        ++end;
    const QString prefix = picture.left(start);
    const QString suffix = picture.mid(end);
    const QString number = picture.mid(start, end - start);

    const bool thousands = number.contains(u',');
    const qsizetype point = number.indexOf(u'.');
    const QString integerPart = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    const int minDecimals = int(fraction.count(u'0'));
    const int maxDecimals = int(fraction.count(u'0') + fraction.count(u'#'));
    const int minIntegerDigits = int(integerPart.count(u'0'));

    const double rounded = std::round(std::fabs(value) * std::pow(10.0, maxDecimals)) / std::pow(10.0, maxDecimals);
    QString text = QString::number(rounded, 'f', maxDecimals);
    QString whole = text.section(u'.', 0, 0);
    QString decimals = maxDecimals > 0 ? text.section(u'.', 1, 1) : QString();
    // Drops zeros that only a "#" allowed: 2.5 under "0.0#" starts with decimals "50" and keeps
    // "5".
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // Without a "0" before the point, 0.5 under "#.##" prints as ".5" in an English locale.
    if (whole == QLatin1String("0") && minIntegerDigits == 0)
        whole.clear();
    while (whole.size() < minIntegerDigits)
        whole.prepend(u'0');
    if (thousands)
        whole = groupDigits(whole, locale);
    QString result = whole;
    if (!decimals.isEmpty())
        result += locale.decimalPoint() + decimals;
    if (result.isEmpty())
        result = QStringLiteral("0");
    // Tests the rounded value too, so -0.004 under "0.00" prints "0.00" without a sign. The sign
    // follows the prefix: -5 under "Total:,0" gives "Total:-5".
    const bool negative = value < 0 && (rounded != 0);
    return prefix + (negative ? QStringLiteral("-") : QString()) + result + suffix;
}

} // namespace korva::db
