#pragma once

#include <QLocale>

namespace korva::i18n {

// The locale numbers are read and written in: the user's, unless that is the plain C
// (POSIX) locale, which has no regional settings at all; then the fallback given, for
// as long as the object lives.
class NumberLocale {
public:
    explicit NumberLocale(const QLocale &fallback);
    ~NumberLocale();
    NumberLocale(const NumberLocale &) = delete;
    NumberLocale &operator=(const NumberLocale &) = delete;

    // True when the fallback is in use.
    bool replaced() const { return m_replaced; }

private:
    QLocale m_previous;
    bool m_replaced = false;
};

} // namespace korva::i18n
