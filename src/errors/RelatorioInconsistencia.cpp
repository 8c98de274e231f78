/*
 * Lays out a printed list in three bands: a page header with title, company, period and column
 * captions, a detail band bound to query fields, and a footer described by a settings object.
 * monta() sets up the page and then fills the bands through the helpers; it reads no data itself.
 * Captions and detail fields hold their left positions separately, so moving a column means
 * changing both.
 */
#include "RelatorioInconsistencia.h"

#include "Band.h"
#include "DataText.h"
#include "Label.h"
#include "LineItem.h"
#include "PageFooter.h"
#include "Report.h"

namespace korva {

namespace {

using report::Band;
using report::DataText;
using report::Label;
using report::LineItem;

// Shared by the header rules and the footer, so that they stay equally long.
constexpr double ruleWidth = 202.1;

Label &label(Band &band, const QString &name, const QString &text, double left, double top, double points)
{
    auto &item = band.add<Label>(name, text);
    // The box is only a starting size, because auto size fits the label to its text.
    item.setGeometry(left, top, 20, 4);
    item.setFontSize(points);
    item.setAutoSize(true);
    return item;
}

void rule(Band &band, const QString &name, double left, double top)
{
    auto &line = band.add<LineItem>(name);
    line.setGeometry(left, top, ruleWidth, 0);
    line.setPenWidth(0.75);
}

DataText &field(Band &band, const QString &fieldName, double left, double width)
{
    // The item is named after its field: DATA gives ppDBDATA.
    auto &item = band.add<DataText>(QStringLiteral("ppDB") + fieldName, fieldName);
    item.setGeometry(left, 0, width, 3.7);
    item.setFontSize(8);
    return item;
}

void pageHeader(Band &header)
{
    header.setName(QStringLiteral("ppHeaderBand1"));
    header.setHeight(38.1);
    auto &title = header.add<Label>(QStringLiteral("ppTitulo"), QStringLiteral("Relação Inconsistências Contabilização"));
    title.setGeometry(99.7, 11.4, 97.1, 6);
    title.setFontSize(14);
    title.setBold(true);
    title.setAlignment(Qt::AlignRight | Qt::AlignTop);
    title.setAutoSize(true); // wider than its box: it grows to the left
    rule(header, QStringLiteral("ppLinhaTitulo"), 0.3, 18.3);
    label(header, QStringLiteral("ppEmpresa"), QStringLiteral("Empresa:"), 0.8, 20.6, 9).setItalic(true);
    // The dash is a placeholder. The form finds this label and pplbPeriodo by name and sets their
    // texts before printing, so a renamed label would no longer be found.
    label(header, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.6, 20.6, 9);
    label(header, QStringLiteral("ppPeriodo"), QStringLiteral("Período:"), 2.1, 25.4, 9).setItalic(true);
    label(header, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.6, 25.4, 9);
    rule(header, QStringLiteral("ppLinhaColunas1"), 0, 32.8);
    rule(header, QStringLiteral("ppLinhaColunas2"), 0, 37.3);
    const struct {
        const char *name;
        const char *caption;
        double left;
    } headings[] = {{"ppColEmpresa", "Empresa", 0.8}, {"ppColData", "Data", 13.2},           {"ppColChave", "Chave", 40.2},
                    {"ppColEspecie", "Espécie", 49.5}, {"ppColDocumento", "Documento", 86.5}, {"ppColDescricao", "Descrição", 108.0}};
    // The captions hold accented letters and are read as UTF-8, while the names are plain ASCII,
    // for which Latin-1 is enough.
    for (const auto &heading : headings)
        label(header, QString::fromLatin1(heading.name), QString::fromUtf8(heading.caption), heading.left, 33.3, 8);
}

void detail(Band &band)
{
    band.setName(QStringLiteral("ppDetailBand1"));
    band.setHeight(3.7);
    field(band, QStringLiteral("CODIGO_EMPRESA"), 0.5, 11.1).setAlignment(Qt::AlignRight | Qt::AlignTop);
    field(band, QStringLiteral("DATA"), 13.2, 17.5).setDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Right-aligned between 31.0 and 48.5, which is why its caption stands at 40.2 and not at the
    // left edge of the field.
    field(band, QStringLiteral("CHAVE"), 31.0, 17.5).setAlignment(Qt::AlignRight | Qt::AlignTop);
    field(band, QStringLiteral("ESPECIE"), 49.2, 36.8);
    field(band, QStringLiteral("DOCUMENTO"), 86.5, 21.0);
    // The whole text, not the 250 characters the grid shows: the line grows with it.
    DataText &description = field(band, QStringLiteral("DESCRICAO_ERRO"), 108.0, 85.5);
    // Wrapping keeps the text between 108.0 and 193.5, so that a long description stretches the
    // line downwards.
    description.setWordWrap(true);
    description.setStretch(true);
}

report::PageFooter pageFooter()
{
    report::PageFooter footer;
    footer.names = {QStringLiteral("ppLinhaRodape"), QStringLiteral("ppRodape"), QStringLiteral("ppEmissao"),
                    QStringLiteral("ppDataEmissao"), QStringLiteral("ppPag"),    QStringLiteral("ppPagina")};
    footer.signature = QStringLiteral("Korva - Sistemas Corporativos - RB");
    footer.height = 5.0;
    footer.width = ruleWidth;
    footer.rulePen = 0.75;
    footer.textTop = 0.5;
    footer.issuedCaptionLeft = 138.4;
    footer.issuedDateLeft = 153.7;
    footer.pageCaptionLeft = 178.9;
    footer.pageNumberLeft = 195.0;
    return footer;
}

} // namespace

void RelatorioInconsistencia::monta(report::Report &relatorio)
{
    relatorio.setDocumentName(QStringLiteral("Relação Inconsistências Contabilização"));
    relatorio.pageSetup().setPaper(QPageSize::A4);
    relatorio.pageSetup().setOrientation(QPageLayout::Portrait);
    relatorio.pageSetup().setMargins(6.35, 6.35, 6.35, 19.05);
    pageHeader(relatorio.pageHeader());
    detail(relatorio.detail());
    pageFooter().build(relatorio.pageFooter());
}

} // namespace korva
