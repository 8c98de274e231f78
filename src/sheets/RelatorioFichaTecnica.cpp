/*
 * Builds the fixed frame of the report: bands, captions, rules and data-bound texts, placed in
 * millimetres from the left and top of their band. monta sets up the page and then calls one
 * helper per part; these share label, field, quantity and rule, so a change in one of those shifts
 * items in several bands. The field names given here have to match the columns the queries
 * deliver.
 */
#include "RelatorioFichaTecnica.h"

#include "Band.h"
#include "DataText.h"
#include "Group.h"
#include "ImageItem.h"
#include "ItemNodeText.h"
#include "Label.h"
#include "LineItem.h"
#include "PageFooter.h"
#include "Report.h"
#include "ShapeItem.h"
#include "SubReport.h"

namespace korva::sheets {

namespace {

using report::Band;
using report::DataText;
using report::Label;

// A4 is 210 mm wide, so two margins of 6.35 leave 197.3 mm, and ruleWidth ends just inside that.
// Columns that run to the right edge are sized from it: a text starting at 21.431 gets 196.85 -
// 21.431 = 175.419 mm.
constexpr double margin = 6.35;
constexpr double ruleWidth = 196.85;
constexpr double barWidth = 197.644;
const QColor barColour(225, 225, 225); // 14803425
// A line of 8-point type; an item line's texts sit up to 1 mm lower and still end
// inside their 4.763 mm band, which grows only for a text that wraps.
constexpr double textHeight = 3.7;

// The width of 20 is only a start value, as auto-size is on; the height is half a millimetre per
// point, so 12 points give 6 mm. A caller that wants a fixed box has to turn auto-size off again,
// as itemCaptions does.
Label &label(Band &band, const QString &name, const QString &text, double left, double top, double points)
{
    auto &item = band.add<Label>(name, text);
    item.setGeometry(left, top, 20, points * 0.5);
    item.setFontSize(points);
    item.setAutoSize(true);
    return item;
}

// A value in a column of fixed width: a long text wraps inside it and the band grows.
DataText &field(Band &band, const QString &name, const QString &fieldName, double left, double width, double points)
{
    auto &item = band.add<DataText>(name, fieldName);
    item.setGeometry(left, 0, width, textHeight);
    item.setFontSize(points);
    item.setWordWrap(true);
    item.setStretch(true);
    return item;
}

// A numeric column built on field, then right-aligned so that the numbers end at the same edge. A
// zero leaves its cell empty.
DataText &quantity(Band &band, const QString &name, const QString &fieldName, double left, double width)
{
    DataText &item = field(band, name, fieldName, left, width, 8);
    item.setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Every digit the tree shows, never rounded to a number of places.
    item.setNumberText([](double value) { return formatConsumo(value); });
    item.setBlankWhenZero(true);
    return item;
}

void rule(Band &band, const QString &name, double top)
{
    band.add<report::LineItem>(name).setGeometry(0, top, ruleWidth, 0);
}

// The light grey bar that heads a sub-report, with its name in it.
void titleBar(Band &title, const QString &name, const QString &caption)
{
    auto &bar = title.add<report::ShapeItem>(QStringLiteral("ppShape") + name);
    bar.setGeometry(0, 1.058, barWidth, 6.879);
    bar.setFill(barColour);
    bar.setPenWidth(0);
    label(title, QStringLiteral("ppLabel") + name, caption, 1.323, 2.117, 12).setItalic(true);
}

void pageHeader(Band &header, RelatorioFichaTecnica &layout)
{
    header.setName(QStringLiteral("ppHeaderBand1"));
    header.setHeight(18.521);
    layout.ppImage2 = &header.add<report::ImageItem>(QStringLiteral("ppImage2"));
    layout.ppImage2->setGeometry(0, 1.588, 42.863, 14.817);
    layout.ppImage2->setScaling(report::ImageItem::Scaling::Stretch);
    Label &title = label(header, QStringLiteral("ppLabelTitulo"), QStringLiteral("Ficha Técnica"), 147.638, 8.467, 20);
    // Replaces the start width from label: 196.85 - 147.638 = 49.212 mm, which puts the right edge
    // of the title on the end of the rule below.
    title.setWidth(ruleWidth - 147.638);
    title.setBold(true);
    title.setAlignment(Qt::AlignRight | Qt::AlignTop); // wider than its box: it grows to the left
    rule(header, QStringLiteral("ppLineTitulo"), 17.463);
}

// The group breaks on the sheet code, so the main query has to arrive sorted by it, or the rows of
// one code could split into several groups. ppDetailBand1 is stored here for the sub-reports monta
// adds next.
void sheetGroup(report::Report &report, RelatorioFichaTecnica &layout)
{
    layout.ppGroup1 = &report.addGroup(QStringLiteral("CODIGO_FICHA_TECNICA"));
    layout.ppGroup1->setNewPage(true);
    Band &header = layout.ppGroup1->header();
    header.setName(QStringLiteral("ppGroupHeaderBand1"));
    header.setHeight(8.202);
    label(header, QStringLiteral("ppLabelFicha"), QStringLiteral("Ficha Técnica:"), 0, 1.058, 14).setBold(true);
    DataText &descricao =
        field(header, QStringLiteral("ppDBFicha"), QStringLiteral("DESCRICAO_FICHA_TECNICA"), 35.983, ruleWidth - 35.983, 14);
    descricao.setBold(true);
    // field places its text at top 0; this brings it level with the caption beside it.
    descricao.setTop(1.058);
    layout.ppDetailBand1 = &report.detail();
    layout.ppDetailBand1->setName(QStringLiteral("ppDetailBand1"));
}

// A sheet without products still gets the title bar and the captions. The description starts at
// 21.431 in both the title and the detail band, so caption and column have to move together.
void products(report::SubReport &produtos)
{
    produtos.setPrintWhenEmpty(true);
    Band &title = produtos.title();
    title.setName(QStringLiteral("ppTitleBandProdutos"));
    title.setHeight(16.933);
    titleBar(title, QStringLiteral("Produtos"), QStringLiteral("Produtos"));
    rule(title, QStringLiteral("ppLineProdutos1"), 10.583);
    label(title, QStringLiteral("ppLabelCodigo"), QStringLiteral("Código"), 4.233, 11.113, 8);
    label(title, QStringLiteral("ppLabelDescricaoProduto"), QStringLiteral("Descrição"), 21.431, 11.113, 8);
    rule(title, QStringLiteral("ppLineProdutos2"), 15.346);
    Band &detail = produtos.detail();
    detail.setName(QStringLiteral("ppDetailBand2"));
    detail.setHeight(3.969);
    field(detail, QStringLiteral("ppDBCodigoProduto"), QStringLiteral("CODIGO_PRODUTO"), 0.265, 19.844, 8)
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    field(detail, QStringLiteral("ppDBDescricaoProduto"), QStringLiteral("DESCRICAO_PRODUTO"), 21.431, ruleWidth - 21.431, 8);
}

// Width 0 marks a left-aligned caption that sizes itself. The two consumption captions get a box
// that ends about where the column below ends: 101.865 + 40.64 = 142.505 here, 116.946 + 25.665 =
// 142.611 for the quantity in itemLine.
void itemCaptions(Band &title)
{
    const struct {
        const char *name;
        const char *caption;
        double left;
        double width; // > 0: right-aligned in it
    } captions[] = {{"ppLabelDescricao", "Descrição", 1.323, 0},
                    {"ppLabelConsumoPrevisto", "Consumo Previsto", 101.865, 40.64},
                    {"ppLabelConsumoReal", "Consumo Real", 136.79, 30.48},
                    {"ppLabelUnd", "Und", 168.011, 0},
                    {"ppLabelCor", "Cor", 175.948, 0}};
    for (const auto &caption : captions) {
        Label &item = label(title, QString::fromLatin1(caption.name), QString::fromUtf8(caption.caption), caption.left,
                            11.642, 9);
        if (caption.width > 0) {
            item.setAutoSize(false);
            item.setWidth(caption.width);
            item.setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
}

// Image left 3 and description left 8 are the places of a level 1 item, the same numbers
// reportItems computes as posicao_imagem and posicao_descricao for that level.
void itemLine(Band &detail, RelatorioFichaTecnica &layout)
{
    detail.setName(QStringLiteral("ppDetailBand3"));
    detail.setHeight(4.763);
    layout.ppDetailBand3 = &detail;
    layout.ppImage1 = &detail.add<report::ImageItem>(QStringLiteral("ppImage1"));
    layout.ppImage1->setGeometry(3, 0.529, 5.027, 3.969);
    layout.ppImage1->setScaling(report::ImageItem::Scaling::KeepAspect);
    layout.ppDBDescricao = &field(detail, QStringLiteral("ppDBDescricao"), QStringLiteral("DESCRICAO_ITEM"), 8, 110.596, 8);
    // It shares the box of ppDBDescricao and starts hidden, because the two would print over each
    // other if both were visible.
    layout.ppDBDescricaoCiclo = &detail.add<Label>(QStringLiteral("ppDBDescricaoCiclo"));
    layout.ppDBDescricaoCiclo->setGeometry(8, 0, 110.596, textHeight);
    layout.ppDBDescricaoCiclo->setWordWrap(true);
    layout.ppDBDescricaoCiclo->setStretch(true);
    layout.ppDBDescricaoCiclo->setVisible(false);
    layout.ppDBQuantidade = &quantity(detail, QStringLiteral("ppDBQuantidade"), QStringLiteral("QUANTIDADE"), 116.946, 25.665);
    layout.ppDBConsumoReal =
        &quantity(detail, QStringLiteral("ppDBConsumoReal"), QStringLiteral("CONSUMO_REAL"), 143.669, 23.548);
    layout.ppDBUnd = &field(detail, QStringLiteral("ppDBUnd"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), 168.011,
                            175.948 - 168.011, 8);
    layout.ppDBCor = &field(detail, QStringLiteral("ppDBCor"), QStringLiteral("DESCRICAO_COR"), 175.948, ruleWidth - 175.948, 8);
}

// Shown only for a sheet whose tree the size guard cut.
void treeCut(Band &summary, RelatorioFichaTecnica &layout)
{
    // The label gets its box here but no text; it wraps and stretches, so a message longer than
    // one line still fits.
    summary.setName(QStringLiteral("ppSummaryBandItens"));
    summary.setHeight(6);
    layout.ppSummaryBandItens = &summary;
    layout.ppLabelLimite = &summary.add<Label>(QStringLiteral("ppLabelLimite"));
    layout.ppLabelLimite->setGeometry(1.323, 1.5, ruleWidth - 1.323, textHeight);
    layout.ppLabelLimite->setFontSize(8);
    layout.ppLabelLimite->setBold(true);
    layout.ppLabelLimite->setWordWrap(true);
    layout.ppLabelLimite->setStretch(true);
}

void items(report::SubReport &itens, RelatorioFichaTecnica &layout)
{
    itens.setPrintWhenEmpty(true);
    Band &title = itens.title();
    title.setName(QStringLiteral("ppTitleBandItens"));
    title.setHeight(17.463);
    titleBar(title, QStringLiteral("Itens"), QStringLiteral("Itens"));
    rule(title, QStringLiteral("ppLineItens1"), 11.112);
    itemCaptions(title);
    rule(title, QStringLiteral("ppLineItens2"), 16.140);
    // A new group starts when the level differs from that of the line before: levels 1, 2, 2, 1
    // give three groups, each with its own 2.381 mm header band.
    layout.ppGroup2 = &itens.addGroup(QStringLiteral("VALOR_LEVEL"));
    layout.ppGroupHeaderBand2 = &layout.ppGroup2->header();
    layout.ppGroupHeaderBand2->setName(QStringLiteral("ppGroupHeaderBand2"));
    layout.ppGroupHeaderBand2->setHeight(2.381);
    itemLine(itens.detail(), layout);
    treeCut(itens.summary(), layout);
}

report::PageFooter pageFooter()
{
    report::PageFooter footer;
    footer.names = {QStringLiteral("ppLineRodape"),        QStringLiteral("ppLabelRodape"),
                    QStringLiteral("ppLabelEmissao"),      QStringLiteral("ppSystemVariableData"),
                    QStringLiteral("ppLabelPagina"),       QStringLiteral("ppSystemVariablePagina")};
    footer.signature = QStringLiteral("Korva - Sistemas Corporativos - RB");
    footer.height = 5.821;
    footer.ruleTop = 0.265;
    footer.width = ruleWidth;
    footer.textTop = 1.058;
    footer.points = 10;
    // Labels as tall as half their points; the date and page number 4.2 mm.
    footer.signatureHeight = 9 * 0.5;
    footer.captionHeight = 10 * 0.5;
    footer.valueHeight = 4.2;
    footer.issuedCaptionLeft = 134.938;
    footer.issuedDateLeft = 150.813;
    footer.pageCaptionLeft = 176.477;
    footer.pageNumberLeft = 186.0;
    return footer;
}

} // namespace

// sheetGroup has to run before products and items: ppDetailBand1 is null until then and is
// dereferenced for both sub-reports. Produtos is added first, which puts it above Itens. The
// returned layout points into ppReport1, so it must not be used once the report is gone.
RelatorioFichaTecnica RelatorioFichaTecnica::monta(report::Report &ppReport1, db::Query &Q_RelatorioProdutos,
                                                   db::Query &Q_RelatorioItens)
{
    RelatorioFichaTecnica layout;
    ppReport1.setDocumentName(QStringLiteral("Ficha Técnica"));
    ppReport1.pageSetup().setPaper(QPageSize::A4);
    ppReport1.pageSetup().setOrientation(QPageLayout::Portrait);
    ppReport1.pageSetup().setMargins(margin, margin, margin, margin);
    pageHeader(ppReport1.pageHeader(), layout);
    sheetGroup(ppReport1, layout);
    products(layout.ppDetailBand1->addSubReport(&Q_RelatorioProdutos, QStringLiteral("Produtos")));
    items(layout.ppDetailBand1->addSubReport(&Q_RelatorioItens, QStringLiteral("Itens")), layout);
    pageFooter().build(ppReport1.pageFooter());
    return layout;
}

} // namespace korva::sheets
