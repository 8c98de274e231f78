/*
 * Turns the frame and fill settings into a rectangle entry; the context is ignored, so the current
 * row has no influence.
 */
#include "ShapeItem.h"

namespace korva::report {

ShapeItem::ShapeItem(const QString &name)
    : ReportItem(name)
{
}

BlockEntry ShapeItem::layout(const ItemContext &) const
{
    BlockEntry result = entry(PlacedItem::Kind::Rectangle);
    result.item.penWidth = m_penWidth;
    result.item.color = m_penColor;
    result.item.background = m_fill;
    return result;
}

} // namespace korva::report
