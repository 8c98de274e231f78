/*
 * Paints one line of footer texts under the grid, asking the grid's header for positions and its
 * model for texts at every paint. It stores no layout of its own, so it needs repainting whenever
 * a column moves, is resized or scrolls, or a count changes.
 */
#include "GridFooter.h"

#include "DbGrid.h"
#include "QueryTableModel.h"

#include <QHeaderView>
#include <QPainter>

namespace korva::ui {

GridFooter::GridFooter(DbGrid &grid) : QWidget(&grid), m_grid(grid)
{
    setObjectName(QStringLiteral("Footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize GridFooter::sizeHint() const
{
    return QSize(0, fontMetrics().height() + 6);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QHeaderView *header = m_grid.horizontalHeader();
    const QueryTableModel &model = m_grid.tableModel();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int column = 0; column < model.columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = model.footerText(column);
        if (text.isEmpty())
            continue;
        // The viewport position already includes the horizontal scroll offset. A column at 120
        // with width 80 gets its text from 123, 74 pixels wide.
        const QRect cell(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

} // namespace korva::ui
