#pragma once

#include <QLocale>
#include <QString>

namespace korva::i18n {

// A number as a locale writes it in its general format with 15 significant digits and
// no thousands separator (QLocale::toString(value, 'g', 15) without grouping). The
// usual numbers of a locale with ASCII digits are written without asking the locale,
// which a tree of thousands of numbers notices; every other one the locale writes.
class GeneralNumber {
public:
    explicit GeneralNumber(const QLocale &locale = QLocale());

    QString text(double value) const;
    void append(QString &out, double value) const;

private:
    QLocale m_locale;
    QChar m_point;
    bool m_asciiDigits = false; // ASCII digits, "-" and a one-character decimal point
};

} // namespace korva::i18n
