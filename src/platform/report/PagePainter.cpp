/*
 * Draws the placed items of a page in list order, so later ones cover earlier ones. Positions in
 * mm are multiplied by the device's dots per mm, while fonts are passed on unscaled and sized by
 * the device's own resolution. paint works on any painter the caller has begun, and render wraps
 * it to produce an image. Text items share a TextState for the length of one page, and every other
 * kind of item invalidates it.
 */
#include "PagePainter.h"

#include "FontSubstitutions.h"
#include "ReportPage.h"

#include <QPainter>
#include <cmath>

namespace korva::report {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;

QRectF toDevice(const QRectF &mm, double scale)
{
    return QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale);
}

QPen penOf(const PlacedItem &item, double scale)
{
    // Pen widths are in points but never go below one dot, so thin lines stay visible: 0.75 points
    // is 6.25 dots at 600 dpi, while at 48 dpi the half dot is raised to 1. The flat cap ends a
    // line at its coordinates instead of half a pen beyond.
    QPen pen(item.color, std::max(item.penWidth * mmPerPoint * scale, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The font and pen last set: a page sets the same ones again and again, and every
// change costs the PDF writer a state update.
struct TextState {
    // While false, the next text sets both font and pen, whatever the fields below hold.
    bool known = false;
    QFont font;
    QColor color;
};

void paintText(QPainter &painter, const PlacedItem &item, double scale, double pageHeight, TextState &state)
{
    const QRectF box = toDevice(item.rect, scale);
    if (item.background.isValid())
        painter.fillRect(box, item.background);
    if (!state.known || state.font != item.font) {
        painter.setFont(item.font);
        state.font = item.font;
    }
    if (!state.known || state.color != item.color) {
        painter.setPen(item.color);
        state.color = item.color;
    }
    state.known = true;
    // Cut at the sides only: a tight box must not shave the glyphs' descenders.
    if (item.clip)
        painter.setClipRect(QRectF(box.left(), 0, box.width(), pageHeight));
    const int flags = Qt::TextSingleLine | Qt::TextDontClip;
    // A positive lineHeight selects the broken lines instead of `text`, at a fixed pitch from the
    // top of the box; vertical alignment is ignored. With 4 mm at 10 dots per mm, the third line
    // starts 80 dots down.
    if (item.lineHeight > 0) {
        const double lineHeight = item.lineHeight * scale;
        const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
        for (qsizetype i = 0; i < item.lines.size(); ++i) {
            const QRectF lineBox(box.left(), box.top() + double(i) * lineHeight, box.width(), lineHeight);
            painter.drawText(lineBox, int(horizontal | Qt::AlignTop) | flags, item.lines[i]);
        }
    } else {
        painter.drawText(box, int(item.alignment) | flags, item.text);
    }
    if (item.clip)
        painter.setClipping(false);
}

void paintRectangle(QPainter &painter, const PlacedItem &item, double scale)
{
    const QRectF box = toDevice(item.rect, scale);
    if (item.background.isValid())
        painter.fillRect(box, item.background);
    // penOf would turn a zero width into one dot, so having no frame must be decided here.
    if (item.penWidth > 0) {
        painter.setPen(penOf(item, scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

void paintItem(QPainter &painter, const PlacedItem &item, double scale, double pageHeight, TextState &state)
{
    if (item.kind != PlacedItem::Kind::Text)
        state.known = false; // lines and frames set their own pens
    switch (item.kind) {
    case PlacedItem::Kind::Text:
        paintText(painter, item, scale, pageHeight, state);
        break;
    case PlacedItem::Kind::Image:
        if (!item.image.isNull())
            painter.drawImage(toDevice(item.rect, scale), item.image);
        break;
    case PlacedItem::Kind::Line: {
        const QRectF box = toDevice(item.rect, scale);
        painter.setPen(penOf(item, scale));
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    }
    case PlacedItem::Kind::Rectangle:
        paintRectangle(painter, item, scale);
        break;
    }
}

} // namespace

void PagePainter::paint(QPainter &painter, const ReportPage &page, double dotsPerMm)
{
    FontSubstitutions::install();
    // Hints, font, pen and clipping set for this page must not leak into the caller's painter,
    // which may go on to further pages.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const double pageHeight = page.size().height() * dotsPerMm;
    TextState state;
    for (const PlacedItem &item : page.items())
        paintItem(painter, item, dotsPerMm, pageHeight, state);
    painter.restore();
}

QImage PagePainter::render(const ReportPage &page, double dpi, const QColor &paper)
{
    const double dotsPerMm = dpi / 25.4;
    // Rounded up so that a fraction of a pixel at the edge is kept: A4 at 96 dpi is 793.7 by
    // 1122.5 and becomes 794 by 1123.
    const QSize size(int(std::ceil(page.size().width() * dotsPerMm)), int(std::ceil(page.size().height() * dotsPerMm)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Fonts sized in points take their pixel size from this resolution, so it must be set before
    // the painter begins on the image.
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(paper);
    QPainter painter(&image);
    paint(painter, page, dotsPerMm);
    return image;
}

} // namespace korva::report
