/*
 * Keeps the paper upright and applies the orientation only when a size is asked for, so the two
 * can be set in either order.
 */
#include "PageSetup.h"

namespace korva::report {

PageSetup::PageSetup()
    : m_paper(QPageSize::A4), m_margins(10, 10, 10, 10)
{
}

void PageSetup::setCustomPaper(const QSizeF &portraitSizeMm)
{
    // ExactMatch keeps a size close to a standard one from snapping to it.
    m_paper = QPageSize(portraitSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void PageSetup::setMargins(double left, double top, double right, double bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
}

QSizeF PageSetup::pageSize() const
{
    const QSizeF portrait = m_paper.size(QPageSize::Millimeter);
    return isLandscape() ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(m_margins);
}

QPageLayout PageSetup::pageLayout() const
{
    // The paper goes in unturned because QPageLayout applies the orientation itself.
    return QPageLayout(m_paper, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace korva::report
