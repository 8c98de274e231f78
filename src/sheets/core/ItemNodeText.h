#pragma once

#include "TOption.h"

#include <QLocale>
#include <QString>

namespace korva::sheets {

// The number format of the two consumption columns: zero is a single blank, any other
// value is written in general notation with up to 15 significant digits, the locale's
// decimal separator and no thousands separator.
QString formatConsumo(double value, const QLocale &locale = QLocale());

// What the item cell of a cut cycle ends with.
QString cicloMark();

// A node's text: its seven cells joined by ";" (item, planned consumption, unit, "a
// cada", theoretical consumption, unit, "a cada").
QString itemNodeText(const TOption &option);

} // namespace korva::sheets
