/*
 * Turns a band into a block of laid-out items and cuts such a block in two when it has to continue
 * elsewhere. build() asks each visible item for its entry, shifts it to its page x and lets
 * splittable entries stretch the block. split() hands every entry to splitEntry(), which puts it
 * in the head, in the rest, or divides its lines between both. The source block is left unchanged.
 */
#include "BandBlock.h"

#include "Band.h"
#include "ItemContext.h"

#include <algorithm>
#include <cmath>

namespace korva::report {

namespace {

// In mm, or in lines when fitting text: absorbs floating-point rounding, so an item ending exactly
// at the cut still counts as above it.
constexpr double tolerance = 1e-6;

} // namespace

BandBlock::BandBlock(const QString &bandName, BandKind kind, double left, double width)
    : m_bandName(bandName), m_kind(kind), m_left(left), m_width(width)
{
}

BandBlock BandBlock::build(const Band &band, const ItemContext &context, double left, double width)
{
    BandBlock block(band.name(), band.kind(), left, width);
    block.m_background = band.background();
    block.m_frame = band.frame();
    block.m_frameWidth = band.frameWidth();
    block.m_height = band.height();
    block.m_entries.reserve(band.items().size());
    for (const auto &item : band.items()) {
        if (!item->isVisible())
            continue;
        BlockEntry entry = item->layout(context);
        entry.item.rect.translate(left, 0);
        entry.item.bandName = band.name();
        entry.item.bandKind = band.kind();
        // Only splittable entries stretch the block; other items may reach below the band's height
        // without changing it.
        if (entry.splittable)
            block.m_height = std::max(block.m_height, entry.item.rect.bottom());
        block.m_entries.push_back(std::move(entry));
    }
    return block;
}

std::pair<BandBlock, BandBlock> BandBlock::split(double at) const
{
    BandBlock head(m_bandName, m_kind, m_left, m_width);
    BandBlock rest(m_bandName, m_kind, m_left, m_width);
    head.m_background = rest.m_background = m_background;
    head.m_frame = rest.m_frame = m_frame;
    head.m_frameWidth = rest.m_frameWidth = m_frameWidth;
    head.m_height = at;
    double restHeight = std::max(0.0, m_height - at);
    for (const BlockEntry &entry : m_entries)
        splitEntry(entry, at, head, rest);
    // An entry moved whole to the top can need more than the height left over. Cutting a 50 mm
    // block at 30 leaves 20, but an unsplittable item from 25 to 50 now spans 0 to 25, so the rest
    // becomes 25 high.
    for (const BlockEntry &entry : rest.m_entries)
        restHeight = std::max(restHeight, entry.item.rect.bottom());
    rest.m_height = restHeight;
    return {std::move(head), std::move(rest)};
}

void BandBlock::splitEntry(const BlockEntry &entry, double at, BandBlock &head, BandBlock &rest) const
{
    const QRectF &rect = entry.item.rect;
    // Entirely below the cut: the distance to the cut is kept, so a top of 35 with a cut at 30
    // becomes 5.
    if (rect.top() >= at - tolerance) {
        BlockEntry moved = entry;
        moved.item.rect.translate(0, -at);
        rest.m_entries.push_back(std::move(moved));
        return;
    }
    if (rect.bottom() <= at + tolerance) {
        head.m_entries.push_back(entry);
        return;
    }
    const double lineHeight = entry.item.lineHeight;
    if (!entry.splittable || lineHeight <= 0) {
        // Whole items cross to the next page; one taller than any page stays put.
        if (rect.top() <= tolerance) {
            head.m_entries.push_back(entry);
            return;
        }
        BlockEntry moved = entry;
        moved.item.rect.moveTop(0);
        rest.m_entries.push_back(std::move(moved));
        return;
    }
    // With a cut at 30, a top of 10 and lines of 6 mm, 20 / 6 gives 3 whole lines for the head.
    // The tolerance keeps a quotient just below a whole number from losing a line.
    qsizetype fits = qsizetype(std::floor((at - rect.top()) / lineHeight + tolerance));
    // Applies only to text at the block's top. Text starting lower can move down whole and gains
    // room by it.
    if (fits <= 0 && rect.top() <= tolerance)
        fits = 1; // a line taller than the room must still go somewhere
    fits = std::min(fits, entry.item.lines.size());
    if (fits > 0) {
        BlockEntry first = entry;
        first.item.lines = entry.item.lines.mid(0, fits);
        first.item.rect.setHeight(fits * lineHeight);
        head.m_entries.push_back(std::move(first));
    }
    if (fits < entry.item.lines.size()) {
        BlockEntry second = entry;
        second.item.lines = entry.item.lines.mid(fits);
        second.item.rect = QRectF(rect.left(), 0, rect.width(), second.item.lines.size() * lineHeight);
        rest.m_entries.push_back(std::move(second));
    }
}

} // namespace korva::report
