#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace korva::lookup {

// The two text forms of a numeric edit box and the reading of any text back
// into a number, with the separators of one locale.
class NumEditFormat {
public:
    // Significant digits of the edit form; beyond them a double holds only noise.
    static constexpr int kSignificantDigits = 18;

    explicit NumEditFormat(const QLocale &locale = QLocale());

    QChar decimalSeparator() const { return m_decimal; }
    QChar thousandsSeparator() const { return m_thousands; }

    // Digits and the first decimal separator count; everything else is skipped.
    // A leading "-" negates when at least one of them was found. Never fails.
    double parse(const QString &text) const;

    // Fixed point, exactly `decimals` decimals, no grouping, "-" when negative.
    QString editForm(double value, int decimals) const;

    // The edit form with the integer digits grouped by three when `grouped`.
    QString paintedForm(double value, int decimals, bool grouped) const;

private:
    QString group(const QString &editText) const;

    QChar m_decimal;
    QChar m_thousands;
};

} // namespace korva::lookup
