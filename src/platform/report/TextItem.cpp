/*
 * Fits text into its box in a fixed order: measure and break lines, adjust the width, then the
 * height, and last align the box in its band. That order matters because the band position depends
 * on the final width. Without a measurer the text stays a single unmeasured line.
 */
#include "TextItem.h"

#include "ItemContext.h"
#include "TextMeasurer.h"

#include <algorithm>

namespace korva::report {

TextItem::TextItem(const QString &name)
    : ReportItem(name), m_font(QStringLiteral("Arial"))
{
    m_font.setPointSizeF(10);
}

BlockEntry TextItem::layoutText(const QString &text, const ItemContext &context) const
{
    BlockEntry result = entry(PlacedItem::Kind::Text);
    PlacedItem &item = result.item;
    item.text = text;
    item.font = m_font;
    item.alignment = m_alignment;
    item.color = m_color;
    item.background = m_background;
    item.clip = !m_autoSize;

    const bool measured = m_wordWrap || m_stretch || m_autoSize;
    if (!measured || !context.measurer) {
        // One line: the text itself. When it fits its box no output needs to cut it.
        if (item.clip && context.measurer && context.measurer->fits(text, m_font, item.rect.width()))
            item.clip = false;
        placeInBand(item.rect, context);
        return result;
    }

    TextMeasurer &measurer = *context.measurer;
    // Auto size wins over word wrap: the wrap width passed is then 0, as it is without word wrap.
    item.lines = measurer.wrap(text, m_font, m_wordWrap && !m_autoSize ? width() : 0);
    item.lineHeight = measurer.lineSpacing(m_font);
    if (m_autoSize) {
        double widest = 0;
        for (const QString &line : item.lines)
            widest = std::max(widest, measurer.width(line, m_font));
        // Negative when the text is narrower, so the box also shrinks. The aligned edge stays put:
        // a box from 50 to 70 with 26 mm of text becomes 44 to 70 when right-aligned, 47 to 73
        // when centred.
        const double grow = widest - item.rect.width();
        if (m_alignment & Qt::AlignRight)
            item.rect.setLeft(item.rect.left() - grow);
        else if (m_alignment & Qt::AlignHCenter)
            item.rect.adjust(-grow / 2, 0, grow / 2, 0);
        else
            item.rect.setWidth(widest);
    }
    if (m_stretch) {
        // The set height is a minimum: three lines of 5 mm turn a 10 mm box into 15 mm, while one
        // line leaves it at 10.
        item.rect.setHeight(std::max(item.rect.height(), item.lines.size() * item.lineHeight));
        result.splittable = true;
    } else {
        // A fixed box keeps the lines it can hold (at least the first).
        const qsizetype fits = std::max<qsizetype>(1, qsizetype(item.rect.height() / item.lineHeight + 1e-6));
        // Lines of 5 mm in a 12 mm box keep two. The small addend stops rounding from dropping a
        // line that fits exactly.
        if (item.lines.size() > fits)
            item.lines.resize(fits);
    }
    placeInBand(item.rect, context);
    return result;
}

void TextItem::placeInBand(QRectF &rect, const ItemContext &context) const
{
    if (!m_alignToBand || context.bandWidth <= 0)
        return;
    // In a 190 mm band a 40 mm box starts at 150 when right-aligned and at 75 when centred; its
    // own left position is ignored.
    if (m_alignment & Qt::AlignRight)
        rect.moveLeft(context.bandWidth - rect.width());
    else if (m_alignment & Qt::AlignHCenter)
        rect.moveLeft((context.bandWidth - rect.width()) / 2);
    else
        rect.moveLeft(0);
}

} // namespace korva::report
