/*
 * Checks how the columns of a grid become a printed listing, from the report objects down to the
 * words and images of the written PDF. Before a test, init opens a fresh session and fills a small
 * table. The test then binds a grid to it with bindGrid, takes a listing with a fixed print time
 * and lets CriaRelatorio build the columns. Prepare lays the pages out, and the result is read
 * from the document or, through PdfText, from the PDF. Query, data source and grid are linked by
 * raw pointers, so the table is filled before the grid is bound.
 */
#include "PdfText.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"
#include "SessionFixture.h"

#include "Band.h"
#include "DataSource.h"
#include "DataText.h"
#include "DbGrid.h"
#include "GridColumn.h"
#include "ImageItem.h"
#include "Label.h"
#include "LineItem.h"
#include "PageViewer.h"
#include "PdfExport.h"
#include "Query.h"
#include "ReportDocument.h"
#include "SkipOrFail.h"
#include "SystemData.h"
#include "U_Datamodule_Library.h"
#include "U_Listagem5.h"
#include "U_Preview.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

using namespace korva;
using namespace korva::forms;

namespace {

using test::PdfPage;
using test::PdfText;

// Page width less the 10 mm margin on either side: 210 - 20 = 190 upright, 297 - 20 = 277 turned.
constexpr double portraitWidth = 190;  // mm inside the margins
constexpr double landscapeWidth = 277;

double points(double mm)
{
    return mm * PdfText::pointsPerMm;
}

// Page x, in points, of a band position given in screen units.
double bandX(double screenUnits)
{
    // The 10 is the left margin in mm; band positions count from inside it, while PDF words are
    // measured from the edge of the paper.
    return points(10 + TF_Relatorio_Default5::units(screenUnits));
}

ui::GridColumn column(const QString &field, const QString &caption, int width, bool hidden = false)
{
    ui::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.hidden = hidden;
    return c;
}

enum class GridKind { Classic, TableView, BandedView };

// Sets both properties for any kind. Classic also gets the Table view, so banded applies to
// BandedView alone.
void setGridKind(ui::DbGrid &grid, GridKind kind)
{
    grid.setKind(kind == GridKind::Classic ? ui::DbGrid::Kind::Plain : ui::DbGrid::Kind::Suite);
    grid.setView(kind == GridKind::BandedView ? ui::DbGrid::View::Banded : ui::DbGrid::View::Table);
}

// The word with this text on the line of another word.
const test::PdfWord *onLineOf(const PdfPage &page, const QString &text, const test::PdfWord &other)
{
    // Two words share a line when their top edges differ by less than one point. The first match
    // in page order wins.
    for (const test::PdfWord &word : page.words)
        if (word.text == text && std::abs(word.box.top() - other.box.top()) < 1)
            return &word;
    // Null means no such word on that line, so callers verify the result before they read its box.
    return nullptr;
}

// Pads the row to three digits, so 7 gives Produto007. Without a space in it, the name comes back
// from the PDF as one word, and the same function serves the inserted data and the expected text.
QString nameOf(int row)
{
    return QStringLiteral("Produto%1").arg(row, 3, 10, QChar(u'0'));
}

} // namespace

// Lets GridKind be a column type in the QTest data tables. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(GridKind)

class Listagem5Test : public QObject {
    Q_OBJECT

private slots:
    // QTest calls initTestCase once before the tests, and init and cleanup around each test
    // function, once per data row where there is a data table.
    void initTestCase();
    void init();
    void cleanup();

    void defaultLayout();
    void columnsTakeTheGridsTitlesWidthsAndFields();
    void alignmentFollowsTheFieldKind_data();
    void alignmentFollowsTheFieldKind();
    void hiddenColumns_data();
    void hiddenColumns();
    void portraitFooterInThePdf();
    void wideGridTurnsToLandscapeOnce();
    void columnsThatStillDoNotFitAreLeftOut();
    void gridWithoutDataSetPrintsHeaderAndFooterOnly();
    void companyLogo_data();
    void companyLogo();
    void logoIsReadOncePerReport();
    void previewShowsTheListing();

private:
    void fillTable(int rows);
    void bindGrid(const QList<ui::GridColumn> &columns, GridKind kind = GridKind::Classic);
    std::unique_ptr<TF_Listagem5> listing();
    QList<PdfPage> pdf(TF_Listagem5 &listagem, const QString &name);

    // Shared by all tests of the run and removed with the test object; tests therefore write under
    // different file names.
    QTemporaryDir m_dir;
    // The order matters: each of query, source and grid is given a pointer to the one before it,
    // and the query one to the session's database. Destruction in reverse order takes the user
    // before what it uses.
    std::unique_ptr<test::SessionFixture> m_session;
    std::unique_ptr<ui::ScriptedUiServices> m_ui;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_source;
    std::unique_ptr<ui::DbGrid> m_grid;
};

void Listagem5Test::initTestCase()
{
    // The expected dates and numbers are in Brazilian form, such as 05/03/2025, so the result must
    // not depend on the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
    if (!PdfText::available() || !PdfText::available(QStringLiteral("pdfimages")))
        KORVA_SKIP("poppler-utils (pdftotext, pdfimages) is not installed");
}

void Listagem5Test::init()
{
    m_session = std::make_unique<test::SessionFixture>();
    // Company 2 has no logo, so a test that does not choose a company prints without an image.
    m_session->dataModule().SetEmpresa(2);
    m_ui = std::make_unique<ui::ScriptedUiServices>();
    // Three rows suffice for most tests; those that need page breaks call fillTable again with
    // more.
    fillTable(3);
}

// Releases in reverse order of use: the grid before its source, the source before its query, the
// query before the session that owns the database.
void Listagem5Test::cleanup()
{
    m_grid.reset();
    m_source.reset();
    m_query.reset();
    m_ui.reset();
    m_session.reset();
}

// Can be called again within a test: the table is kept, its rows are replaced, and a new query and
// source take over from the old ones. A grid bound earlier would still refer to the old source, so
// bindGrid comes afterwards.
void Listagem5Test::fillTable(int rows)
{
    QSqlQuery sql(m_session->connection());
    QVERIFY2(sql.exec(QStringLiteral("create table if not exists listagem (codigo integer, nome varchar2(60), preco number(12,2),"
                                     " cadastro date, foto blob, obs varchar2(200))")),
             qPrintable(sql.lastError().text()));
    QVERIFY(sql.exec(QStringLiteral("delete from listagem")));
    // Values follow from the row number. Row 1 gets Produto001, 1000.50, 2025-03-02 and Obs1. The
    // remainder by 28 keeps the day between 1 and 28, valid in March: row 27 gives 28, row 28
    // gives 01.
    for (int row = 1; row <= rows; ++row)
        QVERIFY2(sql.exec(QStringLiteral("insert into listagem values (%1, '%2', %3, '2025-03-%4 00:00:00', null, 'Obs%1')")
                              .arg(row)
                              .arg(nameOf(row))
                              .arg(row * 1000 + 0.5, 0, 'f', 2)
                              .arg(row % 28 + 1, 2, 10, QChar(u'0'))),
                 qPrintable(sql.lastError().text()));
    m_query = std::make_unique<db::Query>(&m_session->db());
    // Sorting by codigo makes the record number equal to the code, on which the checks of row
    // order and of recNo rely.
    m_query->setSql({QStringLiteral("select codigo, nome, preco, cadastro, foto, obs from listagem order by codigo")});
    m_query->open();
    m_source = std::make_unique<db::DataSource>();
    m_source->setDataSet(m_query.get());
}

// Builds a new grid on each call. It gets a bare pointer to m_source, which stays owned by the
// test object.
void Listagem5Test::bindGrid(const QList<ui::GridColumn> &columns, GridKind kind)
{
    m_grid = std::make_unique<ui::DbGrid>();
    setGridKind(*m_grid, kind);
    m_grid->setColumns(columns);
    m_grid->setDataSource(m_source.get());
}

std::unique_ptr<TF_Listagem5> Listagem5Test::listing()
{
    auto listagem = std::make_unique<TF_Listagem5>();
    // A fixed time makes the issue date and time in the footer predictable: 05/03/2025 14:30:15.
    listagem->QuickRep.setPrintTime(QDateTime(QDate(2025, 3, 5), QTime(14, 30, 15)));
    return listagem;
}

// Prepares the report anew on each call, writes it and reads the words of each page back from the
// file, so the checks see what a reader of the PDF would.
QList<PdfPage> Listagem5Test::pdf(TF_Listagem5 &listagem, const QString &name)
{
    const QString file = m_dir.filePath(name);
    report::PdfExport::write(listagem.Prepare(), file);
    return PdfText::words(file);
}

// Checks the base report first, then what the listing changes in it, such as a header of 66 units
// instead of 56. Sizes go through units() because the layout is given in screen units and the
// report measures in mm.
void Listagem5Test::defaultLayout()
{
    TF_Relatorio_Default5 base;
    const report::PageSetup &page = base.QuickRep.pageSetup();
    QCOMPARE(page.pageSize(), QSizeF(210, 297));
    QCOMPARE(page.margins(), QMarginsF(10, 10, 10, 10));
    QCOMPARE(base.QuickRep.documentName(), QStringLiteral("Visualização"));
    QCOMPARE(base.QRBand2->height(), TF_Relatorio_Default5::units(56));
    QCOMPARE(base.QRImage1->width(), TF_Relatorio_Default5::units(145));
    QCOMPARE(base.QRImage1->height(), TF_Relatorio_Default5::units(47));
    QCOMPARE(base.QRImage1->scaling(), report::ImageItem::Scaling::Stretch);
    QCOMPARE(base.QRLabel1->text(), QStringLiteral("Título do Relatório"));
    QCOMPARE(base.QRLabel1->font().pointSizeF(), 14.0);
    QVERIFY(base.QRShape2->isVisible());
    QCOMPARE(base.QRBand4->height(), TF_Relatorio_Default5::units(33));
    QCOMPARE(base.QRLabel4->text(), QStringLiteral(" KORVA - Sistemas Corporativos"));
    QCOMPARE(base.QRLabel5->text(), QStringLiteral("Emissão:"));
    QCOMPARE(base.QRLabel6->text(), QStringLiteral("Página:"));
    QCOMPARE(base.QRSysData1->kind(), report::SystemData::Kind::DateTime);
    QCOMPARE(base.QRSysData2->kind(), report::SystemData::Kind::PageNumber);
    QVERIFY(base.QRBand2->printOnFirstPage());
    QVERIFY(base.QRBand4->printOnLastPage());

    TF_Listagem5 listagem;
    QCOMPARE(listagem.QRBand2->height(), TF_Relatorio_Default5::units(66));
    QCOMPARE(listagem.QRLabel1->top(), TF_Relatorio_Default5::units(40));
    QCOMPARE(listagem.QRImage1->height(), TF_Relatorio_Default5::units(61));
    // The base report shows this shape; the listing hides it, and its footer band has a top edge
    // as its frame.
    QVERIFY(!listagem.QRShape2->isVisible());
    QVERIFY(!listagem.ShapeRodape->isVisible());
    QCOMPARE(listagem.QRBand4->frame(), Qt::Edges(Qt::TopEdge));
    QCOMPARE(listagem.QRSysData2->top(), TF_Relatorio_Default5::units(4));
    QCOMPARE(listagem.ColumnHeaderBand1->height(), TF_Relatorio_Default5::units(20));
    QCOMPARE(listagem.ColumnHeaderBand1->background(), QColor(192, 192, 192));
    QCOMPARE(listagem.DetailBand1->height(), TF_Relatorio_Default5::units(17));
    // Both bands start without items; CriaRelatorio adds a label to one and a data text to the
    // other for each column it accepts.
    QVERIFY(listagem.ColumnHeaderBand1->items().empty());
    QVERIFY(listagem.DetailBand1->items().empty());
}

void Listagem5Test::columnsTakeTheGridsTitlesWidthsAndFields()
{
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80),
              column(QStringLiteral("NOME"), QStringLiteral("Nome"), 200),
              column(QStringLiteral("PRECO"), QStringLiteral("Preço"), 100)});
    // Moves off the first row, so that the check of recNo at the end can tell whether preparing
    // the report puts the position back. All three rows must be listed all the same.
    m_query->moveTo(2);
    auto listagem = listing();

    listagem->CriaRelatorio(*m_grid);
    const report::ReportDocument document = listagem->Prepare();

    // The last column ends at 301 + 100 = 401 units, well inside the 718 of an upright page.
    QVERIFY(!listagem->QuickRep.pageSetup().isLandscape());
    QCOMPARE(listagem->QuickRep.query(), m_query.get());
    QCOMPARE(document.pageCount(), 1);
    const report::ReportPage &page = document.page(0);
    const QStringList fields{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("PRECO")};
    const QStringList captions{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Preço")};
    // With the widths below: 1 + 80 + 10 = 91, then 91 + 200 + 10 = 301.
    const QList<double> lefts{1, 91, 301}; // 1, then 10 units after the right edge before
    const QList<double> widths{80, 200, 100};
    for (int i = 0; i < 3; ++i) {
        const report::PlacedItem *label = page.item(QStringLiteral("QRLabel_") + fields[i]);
        QVERIFY(label);
        QCOMPARE(label->text, captions[i]);
        QVERIFY(label->font.bold());
        // The label has no background colour of its own; the grey belongs to the column header
        // band.
        QVERIFY(!label->background.isValid());
        QCOMPARE(label->bandName, QStringLiteral("ColumnHeaderBand1"));
        // Placed items are measured in mm from the edge of the paper, hence the margin of 10 added
        // to the position in the band.
        QVERIFY(std::abs(label->rect.left() - (10 + TF_Relatorio_Default5::units(lefts[i]))) < 1e-9);
        QVERIFY(std::abs(label->rect.width() - TF_Relatorio_Default5::units(widths[i])) < 1e-9);
        const auto values = page.itemsNamed(QStringLiteral("QRDBText_") + fields[i]);
        // One placed value per record, each in the same box as the label above it.
        QCOMPARE(values.size(), size_t(3));
        for (const report::PlacedItem *value : values) {
            QCOMPARE(value->rect.left(), label->rect.left());
            QCOMPARE(value->rect.width(), label->rect.width());
            QCOMPARE(value->alignment & Qt::AlignHorizontal_Mask, label->alignment & Qt::AlignHorizontal_Mask);
        }
    }
    QCOMPARE(page.texts(QStringLiteral("QRDBText_NOME")), QStringList({nameOf(1), nameOf(2), nameOf(3)}));
    QCOMPARE(page.texts(QStringLiteral("QRDBText_CODIGO")), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(page.bandNames().first(), QStringLiteral("QRBand2"));
    QCOMPARE(page.bandNames().mid(1, 2), QStringList({QStringLiteral("ColumnHeaderBand1"), QStringLiteral("DetailBand1")}));
    QCOMPARE(m_query->recNo(), 2); // the grid's row is left where it was
}

void Listagem5Test::alignmentFollowsTheFieldKind_data()
{
    QTest::addColumn<GridKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("right");
    // Whether each field is right-aligned, first in the classic grid, then in the two views.
    // Numbers go right everywhere; text and dates go right in the views only; a blob stays left.
    const struct {
        const char *field;
        bool classic;
        bool views;
    } kinds[] = {{"NOME", false, true},     // text
                 {"CODIGO", true, true},    // integer
                 {"PRECO", true, true},     // number
                 {"CADASTRO", false, true}, // date and time
                 {"FOTO", false, false}};   // any other
    // Five fields by three kinds of grid give fifteen rows; both views share one expectation.
    for (const auto &k : kinds) {
        QTest::addRow("%s, classic grid", k.field) << GridKind::Classic << QString::fromLatin1(k.field) << k.classic;
        QTest::addRow("%s, table view", k.field) << GridKind::TableView << QString::fromLatin1(k.field) << k.views;
        QTest::addRow("%s, banded view", k.field) << GridKind::BandedView << QString::fromLatin1(k.field) << k.views;
    }
}

void Listagem5Test::alignmentFollowsTheFieldKind()
{
    QFETCH(GridKind, kind);
    QFETCH(QString, field);
    QFETCH(bool, right);
    bindGrid({column(field, QStringLiteral("Coluna"), 120)}, kind);
    auto listagem = listing();

    // Alignment is settled when the columns are created, so the items can be checked without
    // preparing the report.
    listagem->CriaRelatorio(*m_grid);

    const Qt::Alignment expected = right ? Qt::AlignRight : Qt::AlignLeft;
    const auto *label = listagem->ColumnHeaderBand1->itemAs<report::Label>(QStringLiteral("QRLabel_") + field);
    const auto *text = listagem->DetailBand1->itemAs<report::DataText>(QStringLiteral("QRDBText_") + field);
    // Each pointer is null if the band has no such item, so both are verified before use.
    QVERIFY(label && text);
    // The mask drops the vertical flags, which share the same value and are of no interest here.
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, expected);
    QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, expected);
    QCOMPARE(text->fieldName(), field);
}

// Only the banded view leaves a hidden column out; the classic grid and the table view still list
// it.
void Listagem5Test::hiddenColumns_data()
{
    QTest::addColumn<GridKind>("kind");
    QTest::addColumn<bool>("listed");
    QTest::newRow("classic grid") << GridKind::Classic << true;
    QTest::newRow("table view") << GridKind::TableView << true;
    QTest::newRow("banded view") << GridKind::BandedView << false;
}

void Listagem5Test::hiddenColumns()
{
    QFETCH(GridKind, kind);
    QFETCH(bool, listed);
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80),
              column(QStringLiteral("NOME"), QStringLiteral("Nome"), 200, true),
              column(QStringLiteral("PRECO"), QStringLiteral("Preço"), 100)},
             kind);
    auto listagem = listing();

    listagem->CriaRelatorio(*m_grid);
    const report::ReportDocument document = listagem->Prepare();

    const report::ReportPage &page = document.page(0);
    QCOMPARE(page.item(QStringLiteral("QRLabel_NOME")) != nullptr, listed);
    QCOMPARE(page.texts(QStringLiteral("QRDBText_NOME")), listed ? QStringList({nameOf(1), nameOf(2), nameOf(3)}) : QStringList());
    // A hidden column keeps its configured width in the listing; without it the next closes up.
    const double priceLeft = listed ? 1 + 80 + 10 + 200 + 10 : 1 + 80 + 10;
    // PRECO starts at 301 units when NOME is listed and at 91 when it is not.
    QVERIFY(std::abs(page.item(QStringLiteral("QRLabel_PRECO"))->rect.left() - (10 + TF_Relatorio_Default5::units(priceLeft))) < 1e-9);
    QCOMPARE(page.texts(QStringLiteral("QRDBText_PRECO")).size(), 3);
}

void Listagem5Test::portraitFooterInThePdf()
{
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80), column(QStringLiteral("NOME"), QStringLiteral("Nome"), 200)});
    auto listagem = listing();
    listagem->CriaRelatorio(*m_grid);
    listagem->QRLabel1->setText(QStringLiteral("Listagem Produtos"));

    const QList<PdfPage> pages = pdf(*listagem, QStringLiteral("portrait.pdf"));

    QCOMPARE(pages.size(), 1);
    const PdfPage &page = pages[0];
    QVERIFY(std::abs(page.size.width() - points(210)) < 0.5);
    // Prints the words of the page when one is missing, to make a failure readable. The result can
    // be null, so the words are verified before their boxes are used.
    const auto at = [&](const QString &word) {
        const test::PdfWord *found = page.find(word);
        if (!found)
            qWarning() << "not found:" << word << page.texts();
        return found;
    };
    QVERIFY(at(QStringLiteral("Emissão:")) && at(QStringLiteral("05/03/2025")) && at(QStringLiteral("14:30:15")));
    QVERIFY(at(QStringLiteral("Página:")) && at(QStringLiteral("KORVA")) && at(QStringLiteral("Produtos")));
    QVERIFY(std::abs(at(QStringLiteral("Emissão:"))->box.left() - bandX(384)) < 1);
    QVERIFY(std::abs(at(QStringLiteral("Página:"))->box.left() - bandX(640)) < 1);
    // Page number and title end at the band's right edge.
    const test::PdfWord *number = onLineOf(page, QStringLiteral("1"), *at(QStringLiteral("Página:")));
    // The search is limited to the line of the page label because the code of the first row is
    // also a 1.
    QVERIFY(number);
    QVERIFY2(std::abs(number->box.right() - points(10 + portraitWidth)) < 1.5, qPrintable(QString::number(number->box.right())));
    QVERIFY(std::abs(at(QStringLiteral("Produtos"))->box.right() - points(10 + portraitWidth)) < 1.5);
    // An integer column is right-aligned in its box (1 to 81), a text column left-aligned.
    QVERIFY(std::abs(at(QStringLiteral("Código"))->box.right() - bandX(81)) < 1.5);
    QVERIFY(std::abs(at(QStringLiteral("Nome"))->box.left() - bandX(91)) < 1);
    QVERIFY(at(nameOf(3)));
}

void Listagem5Test::wideGridTurnsToLandscapeOnce()
{
    // At 35 lines a page, 50 rows give 35 on the first page and 15 on the second.
    fillTable(50);
    // 1..301, 311..611, 621..921 (beyond 718: landscape), 931..1031.
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 300), column(QStringLiteral("NOME"), QStringLiteral("Nome"), 300),
              column(QStringLiteral("PRECO"), QStringLiteral("Preço"), 300), column(QStringLiteral("OBS"), QStringLiteral("Observação"), 100)});
    auto listagem = listing();

    listagem->CriaRelatorio(*m_grid);
    const QList<PdfPage> pages = pdf(*listagem, QStringLiteral("landscape.pdf"));

    QVERIFY(listagem->QuickRep.pageSetup().isLandscape());
    // Turning the page moves this label by 328 units, from 384 to 712. The fourth column also lies
    // beyond 718, and a second turn would move the label again.
    QVERIFY(std::abs(listagem->QRLabel5->left() - TF_Relatorio_Default5::units(384 + 328)) < 1e-9);
    QCOMPARE(pages.size(), 2); // 35 lines a page
    // Counts on across the pages, so a row lost or repeated at the page break shows up as a wrong
    // name.
    int row = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const PdfPage &page = pages[p];
        QVERIFY(std::abs(page.size.width() - points(297)) < 0.5);
        QVERIFY(std::abs(page.size.height() - points(210)) < 0.5);
        const test::PdfWord *issued = page.find(QStringLiteral("Emissão:"));
        const test::PdfWord *pageLabel = page.find(QStringLiteral("Página:"));
        QVERIFY(issued && pageLabel);
        QVERIFY2(std::abs(issued->box.left() - bandX(384 + 328)) < 1, qPrintable(QString::number(issued->box.left())));
        QVERIFY(std::abs(pageLabel->box.left() - bandX(640 + 328)) < 1);
        const test::PdfWord *number = onLineOf(page, QString::number(p + 1), *pageLabel);
        QVERIFY(number);
        QVERIFY(std::abs(number->box.right() - points(10 + landscapeWidth)) < 1.5);
        for (const QString &caption : {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Preço"), QStringLiteral("Observação")})
            QVERIFY2(page.find(caption), qPrintable(caption));
        // The last column, 931 to 1031, still fits on the turned page.
        QVERIFY(std::abs(page.find(QStringLiteral("Observação"))->box.left() - bandX(931)) < 1);
        for (const test::PdfWord &word : page.words)
            if (word.text.startsWith(QLatin1String("Produto")))
                QCOMPARE(word.text, nameOf(++row));
    }
    QCOMPARE(row, 50);
}

void Listagem5Test::columnsThatStillDoNotFitAreLeftOut()
{
    // 1..301; 311..811 turns the page; 821..1221 does not fit; 821..921 closes up; 931..1131 does not fit.
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 300), column(QStringLiteral("NOME"), QStringLiteral("Nome"), 500),
              column(QStringLiteral("PRECO"), QStringLiteral("Preço"), 400), column(QStringLiteral("CADASTRO"), QStringLiteral("Cadastro"), 100),
              column(QStringLiteral("OBS"), QStringLiteral("Observação"), 200)});
    auto listagem = listing();

    // A column that does not fit takes no space and does not end the listing; the narrower ones
    // after it are still tried at the same position.
    listagem->CriaRelatorio(*m_grid);
    const QList<PdfPage> pages = pdf(*listagem, QStringLiteral("leftout.pdf"));

    // CODIGO, NOME and CADASTRO remain, with a header label and a data text each.
    QCOMPARE(listagem->ColumnHeaderBand1->items().size(), size_t(3));
    QCOMPARE(listagem->DetailBand1->items().size(), size_t(3));
    QCOMPARE(pages.size(), 1);
    const PdfPage &page = pages[0];
    QVERIFY(std::abs(page.size.width() - points(297)) < 0.5);
    QVERIFY(page.find(QStringLiteral("Código")) && page.find(QStringLiteral("Nome")));
    QVERIFY(!page.find(QStringLiteral("Preço")));
    QVERIFY(!page.find(QStringLiteral("Observação")));
    QVERIFY(!page.find(QStringLiteral("Obs1")));
    // The price of row 1, written in the default locale set by initTestCase. The values of a
    // left-out column must be missing as well as its title.
    QVERIFY(!page.find(QLocale().toString(1000.5, 'f', 2)));
    const test::PdfWord *registered = page.find(QStringLiteral("Cadastro"));
    QVERIFY(registered);
    QVERIFY2(std::abs(registered->box.left() - bandX(821)) < 1, qPrintable(QString::number(registered->box.left())));
    // The date of row 1: 1 % 28 + 1 = 2, so the 2nd of March.
    const test::PdfWord *date = page.find(QStringLiteral("02/03/2025"));
    QVERIFY(date);
    QVERIFY(std::abs(date->box.left() - bandX(821)) < 1);
    QVERIFY(std::abs(page.find(QStringLiteral("Emissão:"))->box.left() - bandX(384 + 328)) < 1);
}

void Listagem5Test::gridWithoutDataSetPrintsHeaderAndFooterOnly()
{
    // A grid of its own without a data source, so the report gets no query although a column is
    // configured.
    ui::DbGrid grid;
    grid.setColumns({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80)});
    auto listagem = listing();
    listagem->CriaRelatorio(grid);
    listagem->QRLabel1->setText(QStringLiteral("Listagem Vazia"));

    const report::ReportDocument document = listagem->Prepare();
    const QList<PdfPage> pages = pdf(*listagem, QStringLiteral("empty.pdf"));

    QCOMPARE(listagem->QuickRep.query(), nullptr);
    QCOMPARE(document.pageCount(), 1);
    // Without a data set the column header is not printed either, only the title and footer bands.
    QCOMPARE(document.page(0).bandNames(), QStringList({QStringLiteral("QRBand2"), QStringLiteral("QRBand4")}));
    QCOMPARE(pages.size(), 1);
    // The whole text of the page, word by word, so that a stray column title or value would fail
    // the comparison.
    QCOMPARE(pages[0].texts(), QStringList({QStringLiteral("Listagem"), QStringLiteral("Vazia"), QStringLiteral("KORVA"), QStringLiteral("-"),
                                            QStringLiteral("Sistemas"), QStringLiteral("Corporativos"), QStringLiteral("Emissão:"),
                                            QStringLiteral("05/03/2025"), QStringLiteral("14:30:15"), QStringLiteral("Página:"), QStringLiteral("1")}));
}

void Listagem5Test::companyLogo_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("logo");
    QTest::newRow("company with a logo") << 1 << true;
    QTest::newRow("company without a logo") << 2 << false;
    // Logo data that cannot be read as an image must give the same result as no logo, not an
    // error.
    QTest::newRow("logo that is no image") << 3 << false;
}

void Listagem5Test::companyLogo()
{
    QFETCH(int, company);
    QFETCH(bool, logo);
    // At 54 lines a page, 80 rows give 54 and 26, so the header is printed twice.
    fillTable(80); // 54 lines a page
    // Chosen before the listing exists, because a report keeps the logo it found first.
    m_session->dataModule().SetEmpresa(company);
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80), column(QStringLiteral("NOME"), QStringLiteral("Nome"), 200)});
    auto listagem = listing();
    listagem->CriaRelatorio(*m_grid);
    const QString file = m_dir.filePath(QStringLiteral("logo%1.pdf").arg(company));

    const report::ReportDocument document = listagem->Prepare();
    report::PdfExport::write(document, file);

    QCOMPARE(document.pageCount(), 2);
    // The tag is 1 in all three cases, so it does not tell whether there is an image.
    QCOMPARE(listagem->QRImage1->tag(), 1);
    const QList<test::PdfImage> images = PdfText::images(file);
    if (logo) {
        QCOMPARE(images.size(), 2); // the header of each page
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(images[i].page, i + 1);
            QCOMPARE(images[i].size, QSize(8, 4));
        }
    } else {
        QVERIFY(images.isEmpty());
    }
    // The header prints either way.
    const QList<PdfPage> pages = PdfText::words(file);
    QVERIFY(pages[1].find(QStringLiteral("Título")) && pages[1].find(QStringLiteral("Código")));
}

// The absence of a logo is remembered too: a report prepared under company 2 stays without an
// image after the switch to company 1, while a new report picks the logo up.
void Listagem5Test::logoIsReadOncePerReport()
{
    m_session->dataModule().SetEmpresa(2);
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80)});
    auto listagem = listing();
    listagem->CriaRelatorio(*m_grid);

    const report::ReportDocument without = listagem->Prepare();
    m_session->dataModule().SetEmpresa(1);
    const report::ReportDocument still = listagem->Prepare();
    auto another = listing();
    another->CriaRelatorio(*m_grid);
    const report::ReportDocument fresh = another->Prepare();

    // The image item is placed on the page even without a logo; only its image is null.
    QVERIFY(without.page(0).item(QStringLiteral("QRImage1"))->image.isNull());
    QVERIFY(still.page(0).item(QStringLiteral("QRImage1"))->image.isNull());
    QCOMPARE(fresh.page(0).item(QStringLiteral("QRImage1"))->image.size(), QSize(8, 4));
}

void Listagem5Test::previewShowsTheListing()
{
    // At 54 lines a page, 120 rows give 54, 54 and 12: three pages.
    fillTable(120);
    bindGrid({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80), column(QStringLiteral("NOME"), QStringLiteral("Nome"), 200)});
    auto listagem = listing();
    listagem->CriaRelatorio(*m_grid);
    listagem->QRLabel1->setText(QStringLiteral("Listagem Produtos"));
    report::Report *attached = nullptr;
    int pages = 0;
    QStringList titles;
    // Set up before Preview, which shows the dialog this answers. The callback only records what
    // it sees; the checks follow after Preview, since a failed QCOMPARE in here would leave just
    // the callback.
    m_ui->modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        auto *preview = qobject_cast<TF_Preview *>(&dialog);
        // On an early return the recorded values stay empty and the checks below fail.
        if (!preview)
            return;
        QApplication::setActiveWindow(preview);
        if (!QTest::qWaitForWindowActive(preview))
            return;
        attached = preview->ppViewer1->report();
        pages = preview->ppViewer1->pageCount();
        titles = preview->ppViewer1->document().texts(QStringLiteral("QRLabel1"));
        // Clicked last, once the viewer has been read.
        preview->B_Sair->click();
    });

    listagem->Preview();

    QCOMPARE(m_ui->modal().shown(), QStringList{QStringLiteral("F_Preview")});
    // The viewer works on the listing's own report object, not on a copy.
    QCOMPARE(attached, &listagem->QuickRep);
    QCOMPARE(pages, 3);
    // The title changed after CriaRelatorio appears once on each of the three pages.
    QCOMPARE(titles, QStringList(3, QStringLiteral("Listagem Produtos")));
}

// Supplies a main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(Listagem5Test)
#include "tst_listagem5.moc"
