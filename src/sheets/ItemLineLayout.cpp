/*
 * Computes one report line's icon, position, width and font size from its level and type.
 */
#include "ItemLineLayout.h"

#include "ItemTreeLayout.h"

#include <algorithm>

namespace korva::sheets {

ItemLineLayout ItemLineLayout::of(int level, const QString &tipo, double imageLeft, double descriptionLeft)
{
    ItemLineLayout line;
    line.image = imageOfTipo(tipo);
    const double deepest = quantityLeft - minDescriptionWidth;
    // At level 33 the description would start at 104; the limit is 96.946, so icon and text both
    // move back 7.054.
    const double overshoot = std::max(0.0, descriptionLeft - deepest);
    line.imageLeft = imageLeft - overshoot;
    line.descriptionLeft = descriptionLeft - overshoot;
    line.descriptionWidth = std::min(descriptionWidthAtMost, quantityLeft - line.descriptionLeft);
    if (level == 1) {
        line.fontSize = 8;
        line.top = 0;
    } else {
        line.fontSize = level == 2 ? 7 : 6;
        line.top = 1;
    }
    return line;
}

} // namespace korva::sheets
