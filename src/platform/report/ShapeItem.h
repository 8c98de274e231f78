#pragma once

#include "ReportItem.h"

#include <QColor>

namespace korva::report {

// A rectangle: a frame (thickness in points, 0 for none) and an optional fill.
class ShapeItem : public ReportItem {
public:
    explicit ShapeItem(const QString &name = QString());

    double penWidth() const { return m_penWidth; }
    void setPenWidth(double points) { m_penWidth = points; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    QColor fill() const { return m_fill; } // invalid: not filled
    void setFill(const QColor &color) { m_fill = color; }

    BlockEntry layout(const ItemContext &context) const override;

private:
    double m_penWidth = 0.75;
    QColor m_penColor = Qt::black;
    QColor m_fill;
};

} // namespace korva::report
