// The numeric edit box's reading of typed or pasted text, and its two text forms.
#include "FuzzInput.h"

#include <NumEditFormat.h>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const korva::lookup::NumEditFormat format(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const korva::fuzz::Choice choice = korva::fuzz::choiceOf(data, size);
    const double value = format.parse(choice.text);
    if (std::isnan(value))
        std::abort();
    const int decimals = choice.variant % 20;
    const QString edit = format.editForm(value, decimals);
    format.paintedForm(value, decimals, choice.variant & 32);
    // The edit form reads back as the number it shows.
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        const double again = format.parse(edit);
        if (std::fabs(again - value) > std::pow(10.0, -decimals) / 2 + std::fabs(value) * 1e-12)
            std::abort();
    }
    return 0;
}
