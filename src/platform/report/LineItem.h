#pragma once

#include "ReportItem.h"

#include <QColor>

namespace korva::report {

// A straight line: a horizontal one runs along the top edge of the item's box, a
// vertical one along its left edge. Thickness in points.
class LineItem : public ReportItem {
public:
    enum class Orientation { Horizontal, Vertical };

    explicit LineItem(const QString &name = QString(), Orientation orientation = Orientation::Horizontal);

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double points) { m_penWidth = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    BlockEntry layout(const ItemContext &context) const override;

private:
    Orientation m_orientation;
    double m_penWidth = 0.75;
    QColor m_color = Qt::black;
};

} // namespace korva::report
