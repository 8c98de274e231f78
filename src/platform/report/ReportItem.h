#pragma once

#include "BlockEntry.h"

#include <QRectF>
#include <QString>

namespace korva::report {

struct ItemContext;

// Something printed in a band, placed in millimetres from the band's top-left corner.
// Before-print hooks may move, resize or hide items; the change holds until changed again.
class ReportItem {
public:
    explicit ReportItem(const QString &name = QString());
    virtual ~ReportItem();
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(double left, double top, double width, double height);
    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }
    void setLeft(double mm) { m_geometry.moveLeft(mm); }
    void setTop(double mm) { m_geometry.moveTop(mm); }
    void setWidth(double mm) { m_geometry.setWidth(mm); }
    void setHeight(double mm) { m_geometry.setHeight(mm); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Free for the report's own use (a hook marks an item it has prepared).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The item for the band's current row; the rect is relative to the band.
    virtual BlockEntry layout(const ItemContext &context) const = 0;

protected:
    BlockEntry entry(PlacedItem::Kind kind) const;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    int m_tag = 0;
};

} // namespace korva::report
