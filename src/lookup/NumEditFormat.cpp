/*
 * Converts between a double and the text of a number box. editForm expands the value into its
 * exact decimal digits, rounds and pads that string, and places the sign and separator last;
 * paintedForm groups the same string. parse goes the other way and skips whatever is not part of a
 * number, so it reads grouped text too. Both separators are fixed at construction.
 */
#include "NumEditFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace korva::lookup {

namespace {

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// Every digit of |value|, exact: a double has at most 309 integer and 1074 fraction digits.
std::string exactDigits(double magnitude, int &integerDigits)
{
    // The longest result is 309 + 1 + 1074 = 1384 characters, so the conversion cannot run out of
    // room.
    std::array<char, 1400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, 1074);
    std::string text(buffer.data(), result.ptr);
    const auto point = text.find('.');
    integerDigits = int(point);
    text.erase(point, 1);
    return text;
}

// Rounds half away from zero at `keep` digits, then pads with zeros to `length` digits.
void roundDigits(std::string &digits, int keep, int &integerDigits, int length)
{
    // The exact stored value decides: 1.005 is held as 1.00499..., so two decimals give 1.00.
    const bool up = keep < int(digits.size()) && digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
        // A carry through all nines adds an integer digit: 9.5 at no decimals turns "9" into "10",
        // and both counts grow by one so the point stays in place.
        int i = keep - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
            ++length;
        } else {
            ++digits[std::size_t(i)];
        }
    }
    digits.resize(std::size_t(length), '0');
}

double clampedMagnitude(double value)
{
    // exactDigits needs a finite number, since "nan" or "inf" would contain no point to find. NaN
    // becomes 0 and infinity the largest double.
    if (std::isnan(value))
        return 0.0;
    return std::min(std::fabs(value), std::numeric_limits<double>::max());
}

} // namespace

NumEditFormat::NumEditFormat(const QLocale &locale)
    : m_decimal(firstChar(locale.decimalPoint(), QLatin1Char('.'))),
      m_thousands(firstChar(locale.groupSeparator(), QChar()))
{
}

double NumEditFormat::parse(const QString &text) const
{
    // The leading 0 makes empty text read as 0 and ".5" as 0.5. With a decimal comma, "-1.234,56"
    // is collected as "01234.56" and then negated.
    std::string digits = "0";
    bool appended = false;
    bool hasPoint = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += char(c.unicode());
            appended = true;
        } else if (c == m_decimal && !hasPoint) {
            digits += '.';
            hasPoint = true;
            appended = true;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Only a huge integer part overflows; a long run of zeros after the point underflows.
        const auto point = digits.find('.');
        const auto firstDigit = digits.find_first_not_of('0');
        const bool overflow = firstDigit != std::string::npos && (point == std::string::npos || firstDigit < point);
        value = overflow ? std::numeric_limits<double>::max() : 0.0;
    }
    if (appended && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

QString NumEditFormat::editForm(double value, int decimals) const
{
    decimals = std::clamp(decimals, 0, 255);
    int integerDigits = 0;
    std::string digits = exactDigits(clampedMagnitude(value), integerDigits);

    int keep = integerDigits + decimals;
    const auto firstSignificant = digits.find_first_not_of('0');
    // Digits past the 18th significant one become zeros: 0.1 at 20 decimals keeps 1 + 18 = 19
    // digits, the leading 0 included, and pads the last two.
    if (firstSignificant != std::string::npos)
        keep = std::min(keep, int(firstSignificant) + kSignificantDigits);
    roundDigits(digits, keep, integerDigits, integerDigits + decimals);

    std::string integerPart = digits.substr(0, std::size_t(integerDigits));
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size() - 1));

    QString text;
    // Tested after rounding, so -0.004 at two decimals gives "0.00" without a minus.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero)
        text += QLatin1Char('-');
    text += QString::fromLatin1(integerPart);
    if (decimals > 0) {
        text += m_decimal;
        text += QString::fromLatin1(digits.substr(std::size_t(integerDigits)));
    }
    return text;
}

QString NumEditFormat::paintedForm(double value, int decimals, bool grouped) const
{
    const QString text = editForm(value, decimals);
    return grouped ? group(text) : text;
}

QString NumEditFormat::group(const QString &editText) const
{
    if (m_thousands.isNull())
        return editText;
    const int start = editText.startsWith(QLatin1Char('-')) ? 1 : 0;
    int end = editText.indexOf(m_decimal, start);
    if (end < 0)
        end = int(editText.size());
    QString text = editText;
    // Working from the right keeps the remaining positions valid. In "-123456.00" a separator goes
    // in at 4; position 1 equals start, so none follows the minus.
    for (int position = end - 3; position > start; position -= 3)
        text.insert(position, m_thousands);
    return text;
}

} // namespace korva::lookup
