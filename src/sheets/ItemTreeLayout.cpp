/*
 * Prepares a ColumnTree for sheet items, with icons painted in code, seven columns, fixed row
 * heights and no editing. The constants imageOfTipo returns must match the order of
 * itemTreeImages: box, folder, drop.
 */
#include "ItemTreeLayout.h"

#include "ColumnTree.h"
#include "FixedRowHeightDelegate.h"
#include "WholeColumnTitles.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace korva::sheets {

namespace {

// The drawings below use fixed coordinates for a 16 pixel square, so another size means redrawing
// them.
constexpr int imageSize = 16;

QPixmap blankImage()
{
    QPixmap pixmap(imageSize, imageSize);
    // A new QPixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap boxImage()
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 50, 110));
    // The three faces share the corner (8, 8), which makes them read as a box.
    const QPolygonF top({{2, 5}, {8, 2}, {14, 5}, {8, 8}});
    const QPolygonF left({{2, 5}, {8, 8}, {8, 15}, {2, 12}});
    const QPolygonF right({{8, 8}, {14, 5}, {14, 12}, {8, 15}});
    p.setBrush(QColor(150, 190, 240));
    p.drawPolygon(top);
    p.setBrush(QColor(60, 110, 200));
    p.drawPolygon(left);
    p.setBrush(QColor(35, 80, 160));
    p.drawPolygon(right);
    return pixmap;
}

QPixmap folderImage()
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {8, 5}, {14, 5}, {14, 13}, {1, 13}}));
    p.setBrush(QColor(252, 222, 120));
    // Covers the folder from y 7 down, leaving the tab and a darker strip above it.
    p.drawRect(QRectF(1, 7, 13, 6));
    return pixmap;
}

QPixmap dropImage()
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    drop.moveTo(8, 1);
    drop.cubicTo(12, 6, 14, 9, 14, 10.5);
    // The arc starts at the rectangle's right middle (14, 11), runs clockwise through the bottom
    // (8, 15) and ends at (2, 11).
    drop.arcTo(QRectF(2, 7, 12, 8), 0, -180);
    drop.cubicTo(2, 9, 4, 6, 8, 1);
    p.setPen(QColor(30, 100, 40));
    p.setBrush(QColor(80, 170, 90));
    p.drawPath(drop);
    return pixmap;
}

QList<korva::ui::TreeColumn> itemColumns()
{
    // Two titles occur twice, so a column is identified by its position, not its title.
    return {{QStringLiteral("Item"), 370, Qt::AlignLeft, ImageGrupo},
            {QStringLiteral("Consumo Previsto"), 90, Qt::AlignRight, -1},
            {QStringLiteral("Und"), 50, Qt::AlignLeft, -1},
            {QStringLiteral("A cada"), 65, Qt::AlignLeft, -1},
            {QStringLiteral("Consumo Teórico"), 90, Qt::AlignRight, -1},
            {QStringLiteral("Und"), 50, Qt::AlignLeft, -1},
            {QStringLiteral("A cada"), 65, Qt::AlignLeft, -1}};
}

} // namespace

int imageOfTipo(const QString &tipo)
{
    if (tipo == QLatin1String("C"))
        return ImageComponente;
    if (tipo == QLatin1String("G"))
        return ImageGrupo;
    if (tipo == QLatin1String("M"))
        return ImageMaterial;
    // An unknown type gets no image from the list.
    return -1;
}

QList<QPixmap> itemTreeImages()
{
    return {boxImage(), folderImage(), dropImage()};
}

void setUpItemTree(korva::ui::ColumnTree &tree)
{
    tree.setSeparator(u';');
    tree.setImages(itemTreeImages());
    tree.setColumns(itemColumns());
    WholeColumnTitles::install(*tree.header());
    tree.setHeaderHeight(21);
    tree.setIndentation(19);
    tree.setIconSize(QSize(imageSize, imageSize));
    tree.setUniformRowHeights(true);
    // Setting up the same tree twice keeps its delegate; setItemDelegate does not delete the one
    // it replaces, so they would pile up as children of the tree.
    if (!qobject_cast<FixedRowHeightDelegate *>(tree.itemDelegate()))
        tree.setItemDelegate(new FixedRowHeightDelegate(16, &tree));
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace korva::sheets
