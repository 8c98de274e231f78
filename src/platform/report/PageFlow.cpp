/*
 * Pours band blocks onto pages from a running position, m_y, down to a limit kept above the
 * footer. The caller runs start first, then places blocks, then calls finish once to take the
 * pages over. Each page's start and end call back into PageEvents, which is when headers and
 * footers go on. All drawing goes through put on the last page, which also notes the texts that
 * wait for the final page count.
 */
#include "PageFlow.h"

#include "BandBlock.h"
#include "PageEvents.h"
#include "ReportError.h"
#include "SystemData.h"

#include <QLineF>
#include <algorithm>
#include <utility>

namespace korva::report {

namespace {

// Slack in mm, so that rounding in summed heights does not push out a block that fills the page
// exactly.
constexpr double tolerance = 1e-6;

} // namespace

PageFlow::PageFlow(const PageSetup &setup, PageEvents &events)
    : m_setup(setup), m_events(events)
{
}

void PageFlow::start()
{
    openPage();
}

void PageFlow::openPage()
{
    // Pages of one report look alike: size the new one like the last to spare regrowth.
    const size_t itemsBefore = m_pages.empty() ? 0 : m_pages.back().items().size();
    const size_t bandsBefore = m_pages.empty() ? 0 : m_pages.back().bands().size();
    m_pages.emplace_back(int(m_pages.size()) + 1, m_setup.pageSize());
    m_pages.back().reserve(itemsBefore, bandsBefore);
    const QRectF printable = m_setup.printableRect();
    m_y = printable.top();
    // The footer's share comes off before pageStarted runs, so headers already see the reduced
    // room. m_freshRoom is measured after them, because place uses it to tell whether a new page
    // would help.
    m_limit = printable.bottom() - m_events.footerSpace(pageNumber());
    m_bodyUsed = false;
    m_events.pageStarted(pageNumber());
    requireRoom();
    m_freshRoom = available();
}

void PageFlow::requireRoom() const
{
    if (available() <= tolerance)
        throw ReportError(QStringLiteral("page %1: the page header and footer leave no room for the body").arg(pageNumber()));
}

void PageFlow::newPage()
{
    // The footer must go on before openPage, since put writes to whichever page is last.
    m_events.pageEnding(pageNumber(), false);
    openPage();
}

std::vector<ReportPage> PageFlow::finish()
{
    m_events.pageEnding(pageNumber(), true);
    const int count = pageNumber();
    for (const PendingCount &pending : m_pendingCounts) {
        ReportPage &page = m_pages[pending.page];
        PlacedItem &item = page.items()[pending.item];
        item.text = pending.source->pageText(page.number(), count);
        if (item.lineHeight > 0)
            item.lines = QStringList{item.text};
    }
    m_pendingCounts.clear();
    return std::move(m_pages);
}

void PageFlow::place(BandBlock block, double keepWith, bool body)
{
    // keepWith counts only towards leaving this page. With 30 mm left, a block of 20 that keeps 15
    // needs 35 and moves on if the body is in use; on a page holding only headers it stays.
    const bool fitsHere = block.height() + keepWith <= available() + tolerance;
    if (!fitsHere && m_bodyUsed && block.height() <= m_freshRoom + tolerance)
        newPage();
    // Only a block too tall for the room it now has gets here. With 100 mm free on each page, one
    // of 250 is cut to 100 and 100, and the last 50 is placed below.
    while (block.height() > available() + tolerance) {
        auto [head, rest] = block.split(available());
        put(head, m_y);
        newPage();
        block = std::move(rest);
    }
    const double height = block.height();
    put(block, m_y);
    m_y += height;
    m_bodyUsed = m_bodyUsed || body;
}

void PageFlow::stack(BandBlock block)
{
    const double height = block.height();
    put(block, m_y);
    m_y += height;
}

void PageFlow::placeAt(BandBlock block, double top)
{
    put(block, top);
}

void PageFlow::skip(double mm)
{
    // Stops at the limit and never moves up: with 5 mm left, a skip of 8 moves 5 and a negative
    // one moves nothing.
    m_y += std::clamp(mm, 0.0, std::max(0.0, available()));
}

void PageFlow::addFrame(ReportPage &page, const BandBlock &block, const QRectF &bandRect)
{
    const Qt::Edges edges = block.frame();
    const std::pair<Qt::Edge, QLineF> lines[] = {
        {Qt::TopEdge, QLineF(bandRect.topLeft(), bandRect.topRight())},
        {Qt::BottomEdge, QLineF(bandRect.bottomLeft(), bandRect.bottomRight())},
        {Qt::LeftEdge, QLineF(bandRect.topLeft(), bandRect.bottomLeft())},
        {Qt::RightEdge, QLineF(bandRect.topRight(), bandRect.bottomRight())},
    };
    for (const auto &[edge, line] : lines) {
        if (!edges.testFlag(edge))
            continue;
        PlacedItem item;
        item.kind = PlacedItem::Kind::Line;
        item.bandName = block.bandName();
        item.bandKind = block.kind();
        item.rect = QRectF(line.p1(), line.p2());
        item.penWidth = block.frameWidth();
        page.addItem(std::move(item));
    }
}

void PageFlow::put(BandBlock &block, double top)
{
    ReportPage &page = m_pages.back();
    const QRectF bandRect(block.left(), top, block.width(), block.height());
    // Background, frame, then entries: the painter draws items in list order, so a later fill
    // would cover the text.
    page.addBand(PlacedBand{block.bandName(), block.kind(), bandRect});
    if (block.background().isValid()) {
        PlacedItem fill;
        fill.kind = PlacedItem::Kind::Rectangle;
        fill.bandName = block.bandName();
        fill.bandKind = block.kind();
        fill.rect = bandRect;
        fill.background = block.background();
        page.addItem(std::move(fill));
    }
    addFrame(page, block, bandRect);
    for (BlockEntry &entry : block.entries()) {
        PlacedItem item = std::move(entry.item);
        item.rect.translate(0, top);
        if (entry.pageText) {
            item.text = entry.pageText->pageText(page.number(), page.number());
            if (item.lineHeight > 0)
                item.lines = QStringList{item.text};
            // Noted before addItem, while the item count still equals the index this item is about
            // to get. The source is kept as a bare pointer, so it must live until finish.
            if (entry.pageText->dependsOnPageCount())
                m_pendingCounts.push_back(PendingCount{m_pages.size() - 1, page.items().size(), entry.pageText});
        }
        page.addItem(std::move(item));
    }
}

} // namespace korva::report
