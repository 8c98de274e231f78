/*
 * Decides what one typed character does to a number box without touching the box itself. decide
 * turns the character and a snapshot of text, caret and selection into a Decision, which TNumEdit
 * carries out: it sets any replacement text and caret first, then inserts the character on Pass,
 * inserts nothing on Drop and beeps on Refuse.
 */
#include "NumEditKeyFilter.h"

#include <algorithm>

namespace korva::lookup {

namespace {

using Decision = NumEditKeyFilter::Decision;
using Action = Decision::Action;

Decision refuse(QChar c)
{
    return {Action::Refuse, c, std::nullopt, std::nullopt};
}

Decision pass(QChar c)
{
    return {Action::Pass, c, std::nullopt, std::nullopt};
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allSelected(const NumEditKeyFilter::State &state)
{
    // Also true for empty text, where both sizes are 0.
    return state.selectionLength == state.text.size();
}

} // namespace

NumEditKeyFilter::NumEditKeyFilter(const NumEditFormat &format, int decimals)
    : m_format(format), m_decimals(decimals)
{
}

bool NumEditKeyFilter::isAllowedControl(QChar c)
{
    return c == kBackspace || c == kCopy || c == kPaste || c == kCut;
}

bool NumEditKeyFilter::isAllowed(QChar c) const
{
    return isDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('.') || c == m_format.decimalSeparator()
        || c == QLatin1Char('-') || isAllowedControl(c);
}

NumEditKeyFilter::Decision NumEditKeyFilter::decide(QChar typed, const State &state) const
{
    // Comma and point both act as the locale's decimal separator, even where one of them groups
    // thousands.
    const QChar c = (typed == QLatin1Char(',') || typed == QLatin1Char('.')) ? m_format.decimalSeparator() : typed;
    if (!isAllowed(c))
        return refuse(c);

    const double value = m_format.parse(state.text);
    // With the caret before the minus of a negative number, a digit would land left of the sign.
    // Backspace and the clipboard keys are refused there too.
    if (value < 0 && state.caret == 0 && state.selectionLength == 0 && c != QLatin1Char('-'))
        return refuse(c);
    if (c == m_format.decimalSeparator() && m_decimals == 0)
        return refuse(c);

    if (c == QLatin1Char('-'))
        return minusSign(state, value);
    if (c == m_format.decimalSeparator())
        return decimalSeparator(state);
    if (isDigit(c))
        return digit(c, state);
    // Backspace and the clipboard keys never shift the decimal part.
    return pass(c);
}

NumEditKeyFilter::Decision NumEditKeyFilter::minusSign(const State &state, double value) const
{
    const QChar minus = QLatin1Char('-');
    if (allSelected(state))
        return pass(minus);
    if (value == 0)
        return {Action::Drop, minus, std::nullopt, std::nullopt};
    // Minus toggles the sign wherever the caret is, and the caret moves with its digit: "12.50" at
    // 2 becomes "-12.50" at 3, and back. The lower bound covers a caret already at 0 when the sign
    // goes.
    const QString text = value > 0 ? minus + state.text : state.text.mid(1);
    const int caret = std::max(0, state.caret + int(text.size()) - int(state.text.size()));
    return {Action::Drop, minus, text, caret};
}

NumEditKeyFilter::Decision NumEditKeyFilter::decimalSeparator(const State &state) const
{
    const QChar separator = m_format.decimalSeparator();
    const int existing = int(state.text.indexOf(separator));
    if (allSelected(state))
        return pass(separator);
    if (existing >= 0)
        return {Action::Drop, separator, std::nullopt, existing + 1};
    // At most `decimals` digits may follow the new separator.
    const int keep = state.caret + m_decimals;
    // With two decimals and the caret at 2, "12345" is cut to "1234" before the separator goes in,
    // giving "12.34".
    if (keep < state.text.size())
        return {Action::Pass, separator, state.text.left(keep), state.caret};
    return pass(separator);
}

NumEditKeyFilter::Decision NumEditKeyFilter::digit(QChar c, const State &state) const
{
    const int separator = int(state.text.indexOf(m_format.decimalSeparator()));
    const bool fullDecimalPart = separator >= 0 && state.caret > separator
        && state.text.size() - separator - 1 >= m_decimals && state.selectionLength == 0;
    if (!fullDecimalPart)
        return pass(c);
    // A full decimal part makes room by losing its last digit: typing 9 at caret 3 of "12.34" cuts
    // it to "12.3" and gives "12.93". At the end of the text there is nothing to push out, so the
    // digit is refused.
    if (state.caret < state.text.size())
        return {Action::Pass, c, state.text.chopped(1), state.caret};
    return refuse(c);
}

} // namespace korva::lookup
