#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace korva::report {

class ReportPage;

// Draws a laid-out page; the one drawing code behind the viewer, PDF and the printer.
class PagePainter {
public:
    // The page's top-left corner at the painter's origin; `dotsPerMm` of the painter's
    // device (fonts follow the device's own resolution).
    static void paint(QPainter &painter, const ReportPage &page, double dotsPerMm);
    // The page as an image at `dpi` (for the on-screen viewer).
    static QImage render(const ReportPage &page, double dpi, const QColor &paper = Qt::white);
};

} // namespace korva::report
