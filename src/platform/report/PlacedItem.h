#pragma once

#include "BandKind.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace korva::report {

// One thing drawn on a page, with everything the painter needs; positions in mm
// from the page's top-left corner. Tests read these instead of pixels.
struct PlacedItem {
    enum class Kind { Text, Image, Line, Rectangle };

    Kind kind = Kind::Text;
    QString name;      // the item's name in its band ("" for a band background)
    QString bandName;
    BandKind bandKind = BandKind::Detail;
    QRectF rect;       // a line runs from rect.topLeft() to rect.bottomRight()

    QString text;
    QStringList lines;     // measured lines, stacked from the top when lineHeight > 0
    double lineHeight = 0; // mm; 0: the text is one line aligned in rect
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = false;     // text cut at the box's left and right edges

    QColor color = Qt::black; // text or pen
    QColor background;        // invalid: transparent
    double penWidth = 0;      // points
    QImage image;
};

} // namespace korva::report
