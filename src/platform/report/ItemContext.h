#pragma once

#include <QDateTime>

namespace korva::report {

class FieldBinding;
class TextMeasurer;

// What an item sees while it is laid out for one band occurrence.
struct ItemContext {
    const FieldBinding *data = nullptr; // the band's data, at its current row
    TextMeasurer *measurer = nullptr;
    QDateTime printTime;
    double bandWidth = 0; // mm; what items aligned to the band measure against
};

} // namespace korva::report
