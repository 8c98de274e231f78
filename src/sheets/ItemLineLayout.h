#pragma once

#include <QString>

namespace korva::sheets {

// Where and how one item line of the sheet report prints. The kind's icon and the
// description move right with the item's level; below the top level the type is
// smaller and the line's texts sit lower. The description never reaches into the
// planned-consumption column: it gets the room up to it, and on a tree deeper than
// the page can indent the indentation stops where the description still keeps
// minDescriptionWidth. All in millimetres from the band's left edge, sizes in points.
struct ItemLineLayout {
    static constexpr double quantityLeft = 116.946; // where the next column starts
    static constexpr double descriptionWidthAtMost = 110.596;
    static constexpr double minDescriptionWidth = 20;

    int image = -1; // in the item tree's images (ItemImage); -1: no icon
    double imageLeft = 0;
    double descriptionLeft = 0;
    double descriptionWidth = 0;
    double fontSize = 8; // of the description and of the line's other values
    double top = 0;      // likewise

    // level: 1 at the top; tipo "C", "G" or "M"; the icon's and the description's
    // places as the line's row gives them (level x 3 and level x 3 + 5).
    static ItemLineLayout of(int level, const QString &tipo, double imageLeft, double descriptionLeft);
};

} // namespace korva::sheets
