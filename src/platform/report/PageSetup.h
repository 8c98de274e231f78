#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace korva::report {

// Paper, orientation and margins, all in millimetres. The engine draws inside the
// margins itself, so the layout handed to PDF writers and printers has none.
class PageSetup {
public:
    PageSetup(); // A4, portrait, 10 mm on every side

    QPageSize paper() const { return m_paper; }
    void setPaper(QPageSize::PageSizeId id) { m_paper = QPageSize(id); }
    void setCustomPaper(const QSizeF &portraitSizeMm);

    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    bool isLandscape() const { return m_orientation == QPageLayout::Landscape; }

    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &marginsMm) { m_margins = marginsMm; }
    void setMargins(double left, double top, double right, double bottom);

    QSizeF pageSize() const;      // in the chosen orientation
    QRectF printableRect() const; // the page less its margins
    QPageLayout pageLayout() const;

private:
    QPageSize m_paper;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
};

} // namespace korva::report
