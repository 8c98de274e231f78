/*
 * Copies the text items of a finished document into single lines with font and millimetre
 * rectangle, then replays them page by page onto a PDF writer. The copy is made once in the
 * constructor, so write can run repeatedly without the document.
 */
#include "PlainPdfLines.h"

#include "BenchError.h"

#include "ReportDocument.h"

#include <QPainter>
#include <QPdfWriter>

namespace korva::bench {

PlainPdfLines::PlainPdfLines(const korva::report::ReportDocument &document) : m_setup(document.pageSetup())
{
    using korva::report::PlacedItem;
    for (const korva::report::ReportPage &page : document.pages()) {
        // Added even for a page with no text, so the PDF keeps the document's page count.
        std::vector<Line> &lines = m_pages.emplace_back();
        for (const PlacedItem &item : page.items()) {
            if (item.kind != PlacedItem::Kind::Text)
                continue;
            // Only the horizontal alignment is kept; the rectangle's top fixes the height.
            const int flags = int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
            if (item.lineHeight <= 0)
                lines.push_back({item.font, item.rect, flags, item.text});
            for (qsizetype i = 0; item.lineHeight > 0 && i < item.lines.size(); ++i) {
                // With top 10 and line height 4, the third line (i = 2) starts at 18.
                const QRectF rect(item.rect.left(), item.rect.top() + double(i) * item.lineHeight, item.rect.width(),
                                  item.lineHeight);
                lines.push_back({item.font, rect, flags, item.lines[i]});
            }
        }
        m_lineCount += int(lines.size());
    }
}

void PlainPdfLines::write(const QString &file) const
{
    QPdfWriter writer(file);
    writer.setPageLayout(m_setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw BenchError(QStringLiteral("cannot write %1").arg(file));
    // Dots per millimetre: at 1200 dpi about 47.24.
    const double scale = writer.logicalDpiX() / 25.4;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const Line &line : m_pages[p]) {
            painter.setFont(line.font);
            const QRectF &r = line.rect;
            painter.drawText(QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale), line.flags,
                             line.text);
        }
    }
    painter.end();
}

} // namespace korva::bench
