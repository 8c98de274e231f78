/*
 * Measures how long two reports take from data to PDF against a lower bound that only draws their
 * text. One is a listing made from a grid, the other a banded report with two sub-reports per
 * sheet. For each, a first run yields the document whose text lines the bound replays; then bound,
 * layout alone and layout with PDF are timed in turn. The ratio of layout with PDF to the bound is
 * checked against a goal. The number of sheets is chosen beforehand from the pages wanted, so the
 * queries get an upper id as their limit.
 */
#include "ReportScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "Samples.h"
#include "SheetStatements.h"

#include "Band.h"
#include "DataSource.h"
#include "DataText.h"
#include "Database.h"
#include "DbGrid.h"
#include "GridColumn.h"
#include "Label.h"
#include "LineItem.h"
#include "PdfExport.h"
#include "Query.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "SubReport.h"
#include "SystemData.h"
#include "U_Listagem5.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

namespace korva::bench {

namespace {

// Pages aimed at; a data set with fewer sheets gives fewer.
constexpr int fullPages = 500;
constexpr int quickPages = 5;

// ------------------------------------------------------------------ lower bound

struct TextLine {
    QFont font;
    QRectF rect; // mm
    int flags;
    QString text;
};

// Every text line the engine drew, page by page: what the lower bound writes.
std::vector<std::vector<TextLine>> textLines(const report::ReportDocument &document)
{
    std::vector<std::vector<TextLine>> pages;
    for (const report::ReportPage &page : document.pages()) {
        std::vector<TextLine> &lines = pages.emplace_back();
        for (const report::PlacedItem &item : page.items()) {
            if (item.kind != report::PlacedItem::Kind::Text)
                continue;
            // The item's full alignment is kept, vertical part included. TextDontClip lets a line
            // wider or taller than its rectangle be drawn whole.
            const int flags = int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip;
            // An item without a line height is one line in its own rectangle. Otherwise the lines
            // are stacked: with top 20 and line height 4, the third starts at 28.
            if (item.lineHeight <= 0) {
                lines.push_back({item.font, item.rect, flags, item.text});
                continue;
            }
            for (qsizetype i = 0; i < item.lines.size(); ++i)
                lines.push_back({item.font, QRectF(item.rect.left(), item.rect.top() + double(i) * item.lineHeight, item.rect.width(),
                                                   item.lineHeight),
                                 flags, item.lines[i]});
        }
    }
    return pages;
}

void writePlain(const std::vector<std::vector<TextLine>> &pages, const report::PageSetup &setup, const QString &file)
{
    // Opening the writer, drawing and closing it all happen within this call, so a caller that
    // times it measures the complete file.
    QPdfWriter writer(file);
    writer.setPageLayout(setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw BenchError(QStringLiteral("cannot write %1").arg(file));
    // Rectangles are in millimetres and the painter works in device dots; at 1200 dpi one
    // millimetre is about 47.24 dots.
    const double scale = writer.logicalDpiX() / 25.4;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The painter already starts on a first page, so a new one is needed only from the second
        // on; otherwise the file would open with a blank page.
        if (p > 0)
            writer.newPage();
        for (const TextLine &line : pages[p]) {
            painter.setFont(line.font);
            const QRectF &r = line.rect;
            painter.drawText(QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale), line.flags, line.text);
        }
    }
    // Finishes the document while the writer still exists.
    painter.end();
}

// ------------------------------------------------------------------ data

// The id below which the first `count` sheets lie (by id), and how many there are.
std::pair<double, int> firstSheets(korva::db::Database &db, int count)
{
    korva::db::Query ids(&db);
    ids.setSql({QStringLiteral("select id_ficha_tecnica from korva_pcp.ficha_tecnica order by id_ficha_tecnica")});
    ids.open();
    if (ids.isEmpty())
        throw BenchError(QStringLiteral("the data set has no technical sheets"));
    // Capped at the records there are: asking for 20000 from 300 sheets gives 300, and the caller
    // learns this from the second value.
    const int taken = std::min(count, ids.recordCount());
    // Gets the count itself and not count - 1, so record numbers are taken to start at 1. The id
    // read next is the last sheet's, which the statements include with <=.
    ids.moveTo(taken);
    return {ids.field(0).asFloat(), taken};
}

QStringList listStatement()
{
    // The added lines rely on the base statement naming its table v and ending where a where
    // clause can follow.
    QStringList sql = korva::sheets::MainTableSql();
    sql << QStringLiteral(" where v.id_ficha_tecnica <= :ultimo") << QStringLiteral(" order by v.id_ficha_tecnica");
    return sql;
}

ui::GridColumn column(const QString &field, const QString &caption, int width)
{
    ui::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    return c;
}

// The sheet list as its browse window shows it.
struct ListGrid {
    explicit ListGrid(korva::db::Database &db, double lastId)
        : query(&db)
    {
        query.setSql(listStatement());
        // The parameter belongs to the statement set above and must have its value before the
        // query opens.
        query.paramByName(QStringLiteral("ultimo")).value = lastId;
        query.open();
        source.setDataSet(&query);
        grid.setKind(ui::DbGrid::Kind::Suite);
        grid.setColumns({column(QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("Código"), 80),
                         column(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300),
                         column(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 110),
                         column(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und"), 40),
                         column(QStringLiteral("FATOR"), QStringLiteral("Fator"), 60),
                         column(QStringLiteral("DESCRICAO_COR"), QStringLiteral("Cor"), 100)});
        grid.setDataSource(&source);
    }

    // Members are destroyed in reverse order: the grid goes before the source it shows, and the
    // source before its query. Keep this order.
    korva::db::Query query;
    korva::db::DataSource source;
    ui::DbGrid grid;
};

report::ReportDocument listing(ListGrid &list, const QString &file)
{
    // A new form is made for each call, so its creation is part of every timed run. The list query
    // was opened once, by ListGrid.
    forms::TF_Listagem5 listagem;
    listagem.CriaRelatorio(list.grid);
    // The title has to be set before Prepare, which produces the document.
    listagem.QRLabel1->setText(QStringLiteral("Listagem Fichas Técnicas"));
    report::ReportDocument document = listagem.Prepare();
    // An empty file name means layout only; compare uses this to time the layout by itself.
    if (!file.isEmpty())
        report::PdfExport::write(document, file);
    return document;
}

// ------------------------------------------------------------------ sheet report

QStringList sheetsStatement()
{
    // The limit is by id but the order is by code, because the report groups on the code: rows of
    // one group must follow each other.
    return {QStringLiteral("select F.id_ficha_tecnica,"), QStringLiteral("       F.codigo_ficha_tecnica,"),
            QStringLiteral("       F.codigo_ficha_tecnica || ' - ' || F.descricao descricao_ficha_tecnica"),
            QStringLiteral("  from korva_pcp.ficha_tecnica F"), QStringLiteral(" where F.id_ficha_tecnica <= :ultimo"),
            QStringLiteral("ORDER BY F.codigo_ficha_tecnica")};
}

QStringList productsStatement()
{
    // The parameter is filled anew for each sheet by the sub-report's prepare callback, as it is
    // for the items.
    return {QStringLiteral("SELECT P.codigo_produto, P.descricao descricao_produto"), QStringLiteral("  FROM korva_ven.produto P"),
            QStringLiteral(" WHERE P.id_ficha_tecnica = :id_ficha_tecnica"), QStringLiteral("ORDER BY P.codigo_produto")};
}

QStringList itemsStatement()
{
    // Oracle forms: decode picks the component's text for 'C', the material's for 'M' and the
    // item's own description otherwise. The (+) marks the side that may be missing, so an item
    // without component, material or colour still gives a row.
    return {QStringLiteral("SELECT decode(FI.tipo, 'C', F.codigo_ficha_tecnica || ' - ' || F.descricao, 'M', "
                           "M.codigo_material || ' - ' || M.nome, FI.descricao) descricao_item,"),
            QStringLiteral("       FI.quantidade, FI.consumo_real, FI.codigo_unidade_medida, C.descricao descricao_cor"),
            QStringLiteral("  from korva_pcp.ficha_tecnica F, korva_mat.material M, korva_pcp.cor C, korva_pcp.ficha_tecnica_item FI"),
            QStringLiteral(" where F.id_ficha_tecnica (+) = FI.id_ficha_tecnica_componente"),
            QStringLiteral("   and M.codigo_material (+) = FI.codigo_material"), QStringLiteral("   and C.id_cor (+) = FI.id_cor"),
            QStringLiteral("   and FI.id_ficha_tecnica = :id_ficha_tecnica"), QStringLiteral("ORDER BY FI.id_ficha_tecnica_item")};
}

report::Label &text(report::Band &band, const QString &caption, double left, double top, double points)
{
    // The band keeps the label; the reference returned lets the caller set bold or italic in the
    // same statement.
    auto &label = band.add<report::Label>(QString(), caption);
    label.setGeometry(left, top, 60, 5);
    label.setFontSize(points);
    label.setAutoSize(true);
    return label;
}

report::DataText &value(report::Band &band, const QString &field, double left, double width)
{
    auto &item = band.add<report::DataText>(field, field);
    item.setGeometry(left, 0.5, width, 3.5);
    item.setFontSize(8);
    return item;
}

void numberColumn(report::Band &band, const QString &field, double left, double width)
{
    report::DataText &number = value(band, field, left, width);
    number.setAlignment(Qt::AlignRight | Qt::AlignTop);
    number.setDisplayFormat(QStringLiteral(",0.0000"));
    // A zero quantity or consumption leaves its cell empty instead of printing 0.0000.
    number.setBlankWhenZero(true);
}

// One sheet a page: its heading, then its products and its items stacked below.
struct SheetReport {
    SheetReport(korva::db::Database &db, double lastId)
        : sheets(&db), products(&db), items(&db), report(&sheets, QStringLiteral("FichaTecnica"))
    {
        sheets.setSql(sheetsStatement());
        sheets.paramByName(QStringLiteral("ultimo")).value = lastId;
        // The products and items queries get only their SQL here. They cannot open yet, as their
        // parameter depends on the current sheet.
        products.setSql(productsStatement());
        items.setSql(itemsStatement());
        layout();
    }

    void layout()
    {
        report.pageSetup().setMargins(6.35, 6.35, 6.35, 6.35);
        report::Band &header = report.pageHeader();
        header.setHeight(18.521);
        text(header, QStringLiteral("Ficha Técnica"), 147.638, 8.467, 20).setBold(true);
        header.add<report::LineItem>().setGeometry(0, 17.463, 196.85, 0);
        // A change of this field starts a group, and setNewPage gives each group its own page. Two
        // sheets with the same code in a row would share a group.
        report::Group &group = report.addGroup(QStringLiteral("CODIGO_FICHA_TECNICA"));
        group.setNewPage(true);
        group.header().setHeight(8.202);
        text(group.header(), QStringLiteral("Ficha Técnica:"), 0, 1, 14).setBold(true);
        value(group.header(), QStringLiteral("DESCRICAO_FICHA_TECNICA"), 35.983, 160).setFontSize(14);
        // Makes the prepare callback for one sub-report. It captures this and refers to the query
        // member itself, so the callbacks are valid only while this SheetReport stays where it is;
        // do not copy or move it once layout has run.
        const auto reopen = [this](korva::db::Query &query) {
            return [this, &query](report::SubReport &) {
                query.close();
                // The key comes from the record on which sheets stands at that moment. Closing
                // first and opening last makes the query run again with the new key; left open, it
                // would still hold the previous sheet's rows.
                query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheets.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).value();
                query.open();
            };
        };
        // The products are added before the items, which puts them first under each sheet's
        // heading.
        report::SubReport &productReport = report.detail().addSubReport(&products, QStringLiteral("Produtos"));
        productReport.setPrepare(reopen(products));
        productReport.title().setHeight(10);
        text(productReport.title(), QStringLiteral("Produtos"), 1, 2, 12).setItalic(true);
        productReport.detail().setHeight(3.969);
        value(productReport.detail(), QStringLiteral("CODIGO_PRODUTO"), 0.265, 19.844).setAlignment(Qt::AlignRight | Qt::AlignTop);
        value(productReport.detail(), QStringLiteral("DESCRICAO_PRODUTO"), 21.431, 170);
        report::SubReport &itemReport = report.detail().addSubReport(&items, QStringLiteral("Itens"));
        itemReport.setPrepare(reopen(items));
        itemReport.title().setHeight(17.463);
        text(itemReport.title(), QStringLiteral("Itens"), 1, 2, 12).setItalic(true);
        text(itemReport.title(), QStringLiteral("Descrição"), 1.323, 11.642, 9);
        text(itemReport.title(), QStringLiteral("Consumo Previsto"), 112, 11.642, 9);
        itemReport.detail().setHeight(4.763);
        value(itemReport.detail(), QStringLiteral("DESCRICAO_ITEM"), 5, 110.596);
        numberColumn(itemReport.detail(), QStringLiteral("QUANTIDADE"), 116.946, 25.665);
        numberColumn(itemReport.detail(), QStringLiteral("CONSUMO_REAL"), 143.669, 23.548);
        value(itemReport.detail(), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), 168.011, 7);
        value(itemReport.detail(), QStringLiteral("DESCRICAO_COR"), 175.948, 20);
        report::Band &footer = report.pageFooter();
        footer.setHeight(5.821);
        footer.setFrame(Qt::TopEdge);
        text(footer, QStringLiteral("Korva - Sistemas Corporativos - RB"), 0, 1, 9);
        footer.add<report::SystemData>(QString(), report::SystemData::Kind::DateTime).setGeometry(140, 1, 35, 4);
        footer.add<report::SystemData>(QString(), report::SystemData::Kind::PageNumber).setGeometry(185, 1, 10, 4);
    }

    report::ReportDocument produce(const QString &file)
    {
        sheets.close(); // the layout opens it, as the preview does
        // The layout runs the queries as well: sheets once, and products and items through their
        // callbacks for each sheet. The timings therefore include database work that the lower
        // bound does not have.
        report::ReportDocument document = report::ReportLayout::run(report);
        if (!file.isEmpty())
            report::PdfExport::write(document, file);
        return document;
    }

    // The queries are declared before the report because it points to them; being destroyed in
    // reverse order, the report goes first.
    korva::db::Query sheets;
    korva::db::Query products;
    korva::db::Query items;
    report::Report report;
};

// ------------------------------------------------------------------ runs

qint64 fileSize(const QString &file)
{
    return QFileInfo(file).size();
}

// Returns the ratio of layout + PDF to the lower bound.
template <typename Produce>
double compare(BenchContext &c, const QString &what, Produce produce, const QTemporaryDir &dir)
{
    // The callable must take a file name, write a PDF only when that name is not empty, and return
    // the document.
    const QString engineFile = dir.filePath(what + QStringLiteral(".pdf"));
    const QString plainFile = dir.filePath(what + QStringLiteral("-plain.pdf"));
    const report::ReportDocument document = produce(engineFile); // warm-up, and the lines to write
    // Collected once, outside the clock, so the bound pays only for drawing and writing.
    const auto lines = textLines(document);
    size_t lineCount = 0;
    for (const auto &page : lines)
        lineCount += page.size();
    // An unmeasured first write for the bound too; it also gives the file whose size the note
    // reports.
    writePlain(lines, document.pageSetup(), plainFile);
    c.report.note(QStringLiteral("%1 pages, %2 text lines; PDF %3 (QPdfWriter alone: %4)")
                      .arg(document.pageCount())
                      .arg(lineCount)
                      .arg(BenchReport::bytes(double(fileSize(engineFile))), BenchReport::bytes(double(fileSize(plainFile)))));

    Samples bound, engine, layoutOnly;
    // The three sides take turns within each repetition, so a slow spell of the machine does not
    // fall on one side alone.
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        writePlain(lines, document.pageSetup(), plainFile);
        bound.add(plainClock.lap());
        const Stopwatch layoutClock;
        // No file name, so this is the layout without the export.
        produce(QString());
        layoutOnly.add(layoutClock.lap());
        const Stopwatch engineClock;
        // Does the whole work again, layout included; it does not build on the run just timed.
        produce(engineFile);
        engine.add(engineClock.lap());
    }
    c.report.bound(QStringLiteral("QPdfWriter alone, the same text lines"), bound);
    // Both engine timings are set against the same bound, but only this ratio is returned and
    // judged by the goal.
    const double ratio = c.report.timing(what + QStringLiteral(": layout + PDF"), engine, bound);
    c.report.timing(what + QStringLiteral(": layout alone"), layoutOnly, bound);
    return ratio;
}

void pdfGoal(BenchContext &c, const QString &what, double ratio)
{
    // With a bound of 100 ms, a run of 250 ms gives 2.5 and meets the goal; 350 ms gives 3.5 and
    // misses it.
    c.report.goal(what + QStringLiteral(" to PDF <= 3x the lower bound"), ratio, 3.0, BenchReport::ratio(ratio));
}

int rowsPerPage(korva::db::Database &db)
{
    // Up to 200 sheets are laid out to see how many fit on a page. If the data set has fewer than
    // a page holds, the result is just that number.
    ListGrid probe(db, firstSheets(db, 200).first);
    const report::ReportDocument document = listing(probe, QString());
    // Each grid row prints one band of this name, so counting them on the first page gives the
    // rows per page.
    return int(document.page(0).bandsNamed(QStringLiteral("DetailBand1")).size());
}

} // namespace

void ReportScenario::run(BenchContext &c)
{
    // The cast also fails when there is no application object or only a QCoreApplication, which
    // cannot serve widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the report scenario needs a QApplication (fonts and the grid)"));
    korva::db::Database &db = c.database.db();
    const int pages = c.options.quick ? quickPages : fullPages;
    // Deletes the folder and its PDF files when it goes out of scope, so it has to outlive both
    // comparisons.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw BenchError(QStringLiteral("no temporary folder for the PDF files"));

    const int perPage = rowsPerPage(db);
    // At 40 rows a page, 500 pages ask for 20000 sheets.
    const auto [lastRow, rows] = firstSheets(db, perPage * pages);
    c.report.title(QStringLiteral("check listing to PDF: %1 grid rows (%2 a page), %3 runs of each side")
                       .arg(rows)
                       .arg(perPage)
                       .arg(c.options.repetitions));
    // Too little data is only noted: the comparison still runs, on fewer pages.
    if (rows < perPage * pages)
        c.report.note(QStringLiteral("the data set has only %1 sheets: fewer pages than %2").arg(rows).arg(pages));
    // Built and opened before the clock starts, then reused by every run of the listing.
    ListGrid list(db, lastRow);
    pdfGoal(c, QStringLiteral("check listing"),
            compare(c, QStringLiteral("listing"), [&list](const QString &file) { return listing(list, file); }, dir));

    // Each sheet starts a new page, so the number of pages wanted serves as the number of sheets.
    // A sheet with many items can run over several pages; the note in compare gives the real
    // count.
    const auto [lastSheet, sheets] = firstSheets(db, pages);
    c.report.title(QStringLiteral("banded report to PDF: %1 sheets a page each, products and items stacked, %2 runs of each side")
                       .arg(sheets)
                       .arg(c.options.repetitions));
    // One report object serves all runs; produce closes its main query each time, so every run
    // starts from the same state.
    SheetReport report(db, lastSheet);
    pdfGoal(c, QStringLiteral("sheet report"),
            compare(c, QStringLiteral("sheet report"), [&report](const QString &file) { return report.produce(file); }, dir));
}

} // namespace korva::bench
