/*
 * Stores an item's box and starts its layout entry with kind, name and that box; subclasses fill
 * in the rest in their layout().
 */
#include "ReportItem.h"

namespace korva::report {

ReportItem::ReportItem(const QString &name)
    : m_name(name)
{
}

ReportItem::~ReportItem() = default;

void ReportItem::setGeometry(double left, double top, double width, double height)
{
    m_geometry = QRectF(left, top, width, height);
}

BlockEntry ReportItem::entry(PlacedItem::Kind kind) const
{
    BlockEntry result;
    result.item.kind = kind;
    result.item.name = m_name;
    result.item.rect = m_geometry;
    return result;
}

} // namespace korva::report
