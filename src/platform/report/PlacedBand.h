#pragma once

#include "BandKind.h"

#include <QRectF>
#include <QString>

namespace korva::report {

// Where one occurrence of a band landed on a page (mm from the page's corner).
struct PlacedBand {
    QString name;
    BandKind kind = BandKind::Detail;
    QRectF rect;
};

} // namespace korva::report
