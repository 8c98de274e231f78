/*
 * Flattens the item's box to zero height or width, so that its top-left and bottom-right corners
 * become the two ends of the line.
 */
#include "LineItem.h"

namespace korva::report {

LineItem::LineItem(const QString &name, Orientation orientation)
    : ReportItem(name), m_orientation(orientation)
{
}

BlockEntry LineItem::layout(const ItemContext &) const
{
    BlockEntry result = entry(PlacedItem::Kind::Line);
    PlacedItem &item = result.item;
    if (m_orientation == Orientation::Horizontal)
        item.rect.setHeight(0);
    else
        item.rect.setWidth(0);
    item.penWidth = m_penWidth;
    item.color = m_color;
    return result;
}

} // namespace korva::report
