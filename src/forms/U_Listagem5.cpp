/*
 * Turns the columns of a grid into a printed listing, with a bold title in the header band and a
 * data text in the detail band for each column that fits. CriaRelatorio() binds the grid's query,
 * then walks the columns and passes each one's width and alignment to adicionaColuna(). That
 * places the pair to the right of the earlier ones, turns the page to landscape at the first
 * overflow, and takes the pair out again if it still does not fit.
 */
#include "U_Listagem5.h"

#include "Band.h"
#include "DataSource.h"
#include "DataText.h"
#include "DbGrid.h"
#include "Field.h"
#include "GridColumn.h"
#include "ImageItem.h"
#include "Label.h"
#include "LineItem.h"
#include "Query.h"
#include "SystemData.h"

#include <QHeaderView>
#include <algorithm>

namespace korva::forms {

namespace {

// Keeps a column that ends exactly at the band's edge from being dropped over a floating-point
// rounding difference.
constexpr double tolerance = 1e-6;
constexpr double footerShift = 328; // screen units: portrait to landscape band width
constexpr double firstLeft = 1;
constexpr double gap = 10;

db::FieldKind kindOf(const db::Query &dataSet, const QString &fieldName)
{
    // A closed query or a field it does not have counts as Unknown, which prints left-aligned.
    const db::Field *field = dataSet.isActive() ? dataSet.findField(fieldName) : nullptr;
    return field ? field->kind() : db::FieldKind::Unknown;
}

int widthOf(const ui::DbGrid &grid, int index)
{
    // A hidden column has no usable width on screen, so it falls through to its configured width,
    // and a negative configured width to the header's default.
    if (!grid.isColumnHidden(index) && grid.columnWidth(index) > 0)
        return grid.columnWidth(index); // as the user left it
    const int configured = grid.column(index).width;
    return configured >= 0 ? configured : grid.horizontalHeader()->defaultSectionSize();
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    QRBand2->setHeight(units(66));
    QRLabel1->setTop(units(40));
    QRImage1->setHeight(units(61));
    QRShape2->setVisible(false);

    QRBand4->setFrame(Qt::TopEdge);
    ShapeRodape->setVisible(false);
    for (report::ReportItem *item : std::initializer_list<report::ReportItem *>{QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->setTop(units(4));

    ColumnHeaderBand1 = &QuickRep.columnHeader();
    ColumnHeaderBand1->setName(QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(units(20));
    ColumnHeaderBand1->setBackground(QColor(192, 192, 192));
    DetailBand1 = &QuickRep.detail();
    DetailBand1->setName(QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(units(17));
    DetailBand1->setBackground(Qt::white);
}

TF_Listagem5::~TF_Listagem5() = default;

// Numbers go right in any grid. Text and dates go right only outside a classic grid; blobs and
// unknown kinds stay left.
bool TF_Listagem5::alinhaDireita(db::FieldKind kind, bool classicGrid)
{
    switch (kind) {
    case db::FieldKind::Integer:
    case db::FieldKind::Number:
        return true;
    case db::FieldKind::Text:
    case db::FieldKind::DateTime:
        return !classicGrid;
    case db::FieldKind::Blob:
    case db::FieldKind::Unknown:
        break;
    }
    return false;
}

void TF_Listagem5::CriaRelatorio(const ui::DbGrid &grid)
{
    db::Query *dataSet = grid.dataSource() ? grid.dataSource()->dataSet() : nullptr;
    // Set even when null, so that the report does not stay bound to an earlier query.
    QuickRep.setQuery(dataSet);
    ColumnHeaderBand1->setVisible(dataSet != nullptr);
    DetailBand1->setVisible(dataSet != nullptr);
    if (!dataSet)
        return;
    const bool classic = grid.kind() == ui::DbGrid::Kind::Plain;
    const bool hiddenToo = classic || grid.view() == ui::DbGrid::View::Table;
    const QList<ui::GridColumn> &columns = grid.columns();
    // The index counts hidden columns too, because widthOf() looks the column up in the grid by
    // the same position.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].hidden && !hiddenToo)
            continue;
        const bool right = alinhaDireita(kindOf(*dataSet, columns[i].fieldName), classic);
        adicionaColuna(columns[i], widthOf(grid, i), right ? Qt::AlignRight : Qt::AlignLeft);
    }
}

// Like adding a printable to a band: right of what the band holds, 10 units apart.
double TF_Listagem5::proximaPosicao() const
{
    // The value -1 marks an empty band. In screen units, columns 50 and 80 wide start at 1 and 61,
    // and a third would start at 151.
    double right = -1;
    for (const auto &item : ColumnHeaderBand1->items())
        right = std::max(right, item->left() + item->width());
    return right < 0 ? units(firstLeft) : right + units(gap);
}

double TF_Listagem5::larguraDaBanda() const
{
    return QuickRep.pageSetup().printableRect().width();
}

void TF_Listagem5::adicionaColuna(const ui::GridColumn &column, int width, Qt::Alignment alignment)
{
    const double left = proximaPosicao();
    const QString caption = column.caption.isEmpty() ? column.fieldName : column.caption;
    auto &label = ColumnHeaderBand1->add<report::Label>(QStringLiteral("QRLabel_") + column.fieldName, caption);
    label.setGeometry(left, units(3), units(width), units(14));
    label.setBold(true);
    label.setTransparent();
    label.setAlignment(alignment | Qt::AlignTop);

    auto &text = DetailBand1->add<report::DataText>(QStringLiteral("QRDBText_") + column.fieldName, column.fieldName);
    text.setGeometry(left, units(1), units(width), units(15));
    text.setAlignment(alignment | Qt::AlignTop);
    text.setDisplayFormat(column.displayFormat);

    // Measures the band again at each call, so the second test below sees the landscape width.
    const auto beyond = [&] { return text.left() + text.width() > larguraDaBanda() + tolerance; };
    if (beyond() && !QuickRep.pageSetup().isLandscape())
        viraPaisagem();
    // Both halves must go together. As the next position is computed from the items left in the
    // header band, a narrower column that follows may still take the free place. The page stays
    // landscape even if this column did not fit.
    if (beyond()) {
        ColumnHeaderBand1->removeItem(&label);
        DetailBand1->removeItem(&text);
    }
}

void TF_Listagem5::viraPaisagem()
{
    QuickRep.pageSetup().setOrientation(QPageLayout::Landscape);
    // QRLabel4 is not in the list and keeps its place. The shift is relative, so a second call
    // would move the footer again; adicionaColuna() prevents that by testing isLandscape() first.
    for (report::ReportItem *item : std::initializer_list<report::ReportItem *>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->setLeft(item->left() + units(footerShift));
}

} // namespace korva::forms
