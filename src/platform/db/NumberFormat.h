#pragma once

#include <QLocale>
#include <QString>

namespace korva::db {

// Formats a number by a picture such as ",0.0000", "#,##0.00" or "Total:,0":
// "0" a digit always shown, "#" a digit shown when significant, "," anywhere in
// the number part asks for thousands separators, "." the decimal point; other
// characters are printed as they stand. Separators are the locale's.
QString formatNumber(double value, const QString &picture, const QLocale &locale);

} // namespace korva::db
