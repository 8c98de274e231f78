/*
 * Tests the layout engine that turns a report into placed bands and items on pages. The usual path
 * is to fill a scratch database, open a query, build a Report from bands and items, call
 * ReportLayout::run and compare the returned document with positions worked out by hand. Item
 * geometry is given in millimetres from the band's corner, and results are in millimetres from the
 * page's corner, so 10 mm of margin appears in most expected values. Texts are checked across
 * pages as well, which shows that no row is lost or doubled at a break.
 */
#include "ReportDatabase.h"

#include "Band.h"
#include "DataText.h"
#include "ImageItem.h"
#include "Label.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "SubReport.h"
#include "SystemData.h"
#include "TextMeasurer.h"

#include "Query.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>
#include <cmath>

using namespace korva;
using namespace korva::report;

// Positions are sums of doubles, so they are compared to a millionth of a millimetre rather than
// exactly. The message shows the expression with both values. The first argument is evaluated more
// than once and must have no side effects.
#define QCOMPARE_MM(actual, expected)                                                                                  \
    QVERIFY2(std::abs(double(actual) - double(expected)) < 1e-6,                                                      \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(QStringLiteral(#actual)).arg(actual).arg(expected)))

namespace {

// A4 portrait with 10 mm margins: the printable area runs from 10 to 287 mm down the page.
constexpr double pageHeaderHeight = 20;
// The title stands on the first page only, which therefore has 12 mm less for rows than the
// following pages.
constexpr double titleHeight = 12;
constexpr double columnHeaderHeight = 7;
// Chosen so that rows do not fill the first page evenly: 228 mm hold 28 lines and leave 4 mm over,
// while the 240 mm of later pages hold exactly 30.
constexpr double detailHeight = 8;
constexpr double pageFooterHeight = 10;
// 277 mm. The footer stands at the bottom of the printable area even when the rows above it end
// early, as on the last page of most reports here.
constexpr double footerTop = 287 - pageFooterHeight;

// Padded to three digits, so code(7) is C007.
QString code(int id)
{
    return QStringLiteral("C%1").arg(id, 3, 10, QChar(u'0'));
}

// Columns other than the id may stay empty: each test inserts those it prints or groups by.
QString itemTable()
{
    return QStringLiteral("create table item (id integer primary key, code varchar2(10), name varchar2(60), grp varchar2(10),"
                          " lvl number(4), note varchar2(4000));\n");
}

// With a count of 0 the script is empty and the table has no rows. The rows share one group and
// one level, so they cause no group break.
QString itemRows(int count)
{
    QString script;
    for (int id = 1; id <= count; ++id)
        script += QStringLiteral("insert into item (id, code, name, grp, lvl) values (%1, '%2', 'Name %1', 'G', 1);\n").arg(id).arg(code(id));
    return script;
}

// The expected column of codes, both ends included. codes(1, 0) is empty, which is what a report
// without rows prints.
QStringList codes(int from, int to)
{
    QStringList result;
    for (int id = from; id <= to; ++id)
        result << code(id);
    return result;
}

// The report most tests start from: header, title, column header, one line per row, footer.
void decorate(Report &report)
{
    // Header, title and column header take 20 + 12 + 7 = 39 mm below the margin, so the first
    // detail starts at 49 mm on page 1 and at 37 mm on later pages. Tests change the result before
    // running it when they need other room.
    Band &header = report.pageHeader();
    header.setHeight(pageHeaderHeight);
    header.add<Label>(QStringLiteral("head"), QStringLiteral("Test report")).setGeometry(0, 2, 100, 6);
    Band &title = report.title();
    title.setHeight(titleHeight);
    title.add<Label>(QStringLiteral("title"), QStringLiteral("Items")).setGeometry(0, 0, 100, 8);
    Band &columns = report.columnHeader();
    columns.setHeight(columnHeaderHeight);
    columns.add<Label>(QStringLiteral("colCode"), QStringLiteral("Code")).setGeometry(0, 1, 30, 5);
    Band &detail = report.detail();
    detail.setHeight(detailHeight);
    // The first argument names the item, for finding it in the document; the second is the query's
    // field.
    detail.add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);
    Band &footer = report.pageFooter();
    footer.setHeight(pageFooterHeight);
    footer.add<Label>(QStringLiteral("foot"), QStringLiteral("Korva")).setGeometry(0, 2, 60, 5);
}

} // namespace

// Every test gets its own empty database from init and creates the tables it needs. Reports
// without a query are laid out as well: they print their title and footer once.
class ReportLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageCountFollowsRows_data();
    void pageCountFollowsRows();
    void pageHeaderOnEveryPageTitleOnFirst();
    void pageHeaderFooterPageOptions_data();
    void pageHeaderFooterPageOptions();
    void groupStartsNewPage_data();
    void groupStartsNewPage();
    void groupHeaderKeepsWithItsFirstRow();
    void groupHeaderOnlyWhenConditionHolds_data();
    void groupHeaderOnlyWhenConditionHolds();
    void textFitsItsBox_data();
    void textFitsItsBox();
    void stretchedTextGrowsItsBand();
    void stretchedTextContinuesOnNextPage();
    void pageWithOnlyHeadersTakesTheTallBand();
    void subReportsStackPerMasterRow();
    void subReportBreaksPageWithHeaders();
    void beforePrintHookMovesItemsPerRow();
    void pageNumberTexts();
    void dataTextFormats_data();
    void dataTextFormats();
    void imagesFromBlobAndStatic();
    void autoSizeKeepsTheAlignedEdge_data();
    void autoSizeKeepsTheAlignedEdge();
    void missingFieldIsAnError();
    void mainQueryKeepsItsRow();
    void reportBeforePrintRunsFirst();
    void alignToBandFollowsThePage_data();
    void alignToBandFollowsThePage();
    void bandFrameRunsAlongItsEdges_data();
    void bandFrameRunsAlongItsEdges();
    void textIsCutOnlyWhenItOverflows_data();
    void textIsCutOnlyWhenItOverflows();

private:
    // Queries are locals of the tests and are gone before cleanup deletes the database they read.
    std::unique_ptr<test::ReportDatabase> m_data;
};

void ReportLayoutTest::initTestCase()
{
    // The expected number texts depend on this locale, with a comma for decimals and a dot for
    // thousands, as in 1.234,50.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ReportLayoutTest::init()
{
    m_data = std::make_unique<test::ReportDatabase>();
}

void ReportLayoutTest::cleanup()
{
    m_data.reset();
}

// The rows sit on both sides of each page end: 28 fill the first page, 58 = 28 + 30 the second. Of
// 100 rows, 88 fill three pages and 12 go on a fourth. A report without rows still has one page.
void ReportLayoutTest::pageCountFollowsRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("firstPageRows");
    // First page: 277 - 20 - 12 - 7 - 10 = 228 mm = 28 lines; later pages: 240 mm = 30 lines.
    QTest::newRow("no rows") << 0 << 1 << 0;
    QTest::newRow("one row") << 1 << 1 << 1;
    QTest::newRow("first page full") << 28 << 1 << 28;
    QTest::newRow("one over the first page") << 29 << 2 << 28;
    QTest::newRow("second page full") << 58 << 2 << 28;
    QTest::newRow("one over the second page") << 59 << 3 << 28;
    QTest::newRow("hundred rows") << 100 << 4 << 28;
}

// Header and footer are counted once per page, so the empty report prints them too. The codes are
// compared over the whole document as well as by count on the first page.
void ReportLayoutTest::pageCountFollowsRows()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, firstPageRows);
    m_data->run(itemTable() + itemRows(rows));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")}, QStringLiteral("Q_Item"));
    Report report(query.get());
    decorate(report);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), pages);
    QCOMPARE(document.page(0).texts(QStringLiteral("code")).size(), firstPageRows);
    // Comparing the joined list, not its size, shows that the row which did not fit opens the next
    // page, neither skipped nor printed twice.
    QCOMPARE(document.texts(QStringLiteral("code")), codes(1, rows));
    QCOMPARE(document.texts(QStringLiteral("head")).size(), pages);
    QCOMPARE(document.texts(QStringLiteral("foot")).size(), pages);
}

// Walks the pages and checks order and place of the bands. The document keeps them from top to
// bottom, so the page header comes first and the page footer last.
void ReportLayoutTest::pageHeaderOnEveryPageTitleOnFirst()
{
    m_data->run(itemTable() + itemRows(100));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")});
    Report report(query.get());
    decorate(report);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 4);
    for (const ReportPage &page : document.pages()) {
        const QStringList names = page.bandNames();
        const bool first = page.number() == 1;
        QCOMPARE(names.first(), QStringLiteral("Report.PageHeader"));
        QCOMPARE(names.last(), QStringLiteral("Report.PageFooter"));
        QCOMPARE(names.count(QStringLiteral("Report.Title")), first ? 1 : 0);
        // The column header follows the title on page 1 and the page header directly on later
        // pages.
        QCOMPARE(names.at(1), first ? QStringLiteral("Report.Title") : QStringLiteral("Report.ColumnHeader"));
        QCOMPARE_MM(page.band(QStringLiteral("Report.PageHeader"))->rect.top(), 10);
        QCOMPARE_MM(page.item(QStringLiteral("head"))->rect.top(), 12);
        QCOMPARE_MM(page.band(QStringLiteral("Report.PageFooter"))->rect.top(), footerTop);
        // 10 + 20 + 12 = 42 mm on the first page and 30 mm on the others. The first detail begins
        // 7 mm below that.
        const double columnsTop = 10 + pageHeaderHeight + (first ? titleHeight : 0);
        QCOMPARE_MM(page.band(QStringLiteral("Report.ColumnHeader"))->rect.top(), columnsTop);
        const auto details = page.bandsNamed(QStringLiteral("Report.Detail"));
        QVERIFY(!details.empty());
        QCOMPARE_MM(details.front()->rect.top(), columnsTop + columnHeaderHeight);
        // On a full later page the last detail ends exactly where the footer starts: 37 + 30 * 8 =
        // 277. The small tolerance keeps rounding from failing that case.
        QVERIFY(details.back()->rect.bottom() <= footerTop + 1e-6);
    }
}

// Each single option is switched off alone, then all four together. The middle page is the one
// that must print both bands in every row.
void ReportLayoutTest::pageHeaderFooterPageOptions_data()
{
    QTest::addColumn<bool>("headerOnFirst");
    QTest::addColumn<bool>("headerOnLast");
    QTest::addColumn<bool>("footerOnFirst");
    QTest::addColumn<bool>("footerOnLast");
    QTest::newRow("every page") << true << true << true << true;
    QTest::newRow("header not on the first page") << false << true << true << true;
    QTest::newRow("header not on the last page") << true << false << true << true;
    QTest::newRow("footer not on the first page") << true << true << false << true;
    QTest::newRow("footer not on the last page") << true << true << true << false;
    QTest::newRow("neither on first nor last") << false << false << false << false;
}

// Seventy rows make three pages under every option. The first page takes between 28 and 32 of them
// and the second 30, so at least 8 are left for the third. There is thus always a page that is
// neither first nor last.
void ReportLayoutTest::pageHeaderFooterPageOptions()
{
    QFETCH(bool, headerOnFirst);
    QFETCH(bool, headerOnLast);
    QFETCH(bool, footerOnFirst);
    QFETCH(bool, footerOnLast);
    m_data->run(itemTable() + itemRows(70));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")});
    Report report(query.get());
    decorate(report);
    report.pageHeader().setPrintOnFirstPage(headerOnFirst);
    report.pageHeader().setPrintOnLastPage(headerOnLast);
    report.pageFooter().setPrintOnFirstPage(footerOnFirst);
    report.pageFooter().setPrintOnLastPage(footerOnLast);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 3);
    for (const ReportPage &page : document.pages()) {
        const bool first = page.number() == 1;
        const bool last = page.number() == document.pageCount();
        // An option speaks only for its own page: page 2 prints both bands whatever the settings.
        // On a single page, being first and last at once, both options would have to allow the
        // band.
        const bool header = (!first || headerOnFirst) && (!last || headerOnLast);
        const bool footer = (!first || footerOnFirst) && (!last || footerOnLast);
        QCOMPARE(page.band(QStringLiteral("Report.PageHeader")) != nullptr, header);
        QCOMPARE(page.item(QStringLiteral("head")) != nullptr, header);
        QCOMPARE(page.band(QStringLiteral("Report.PageFooter")) != nullptr, footer);
        QCOMPARE(page.item(QStringLiteral("foot")) != nullptr, footer);
    }
    // The first page gives the body the room its header and footer leave.
    const double room = 277 - (headerOnFirst ? pageHeaderHeight : 0) - titleHeight - columnHeaderHeight
        - (footerOnFirst ? pageFooterHeight : 0);
    // A part of a line does not count, hence the floor. With both bands the room is 228 mm and 28
    // lines; without the header 248 mm and 31; without both 258 mm and 32.
    QCOMPARE(document.page(0).texts(QStringLiteral("code")).size(), qsizetype(std::floor(room / detailHeight)));
    // Leaving out bands changes where the pages break, not which rows are printed.
    QCOMPARE(document.texts(QStringLiteral("code")), codes(1, 70));
}

void ReportLayoutTest::groupStartsNewPage_data()
{
    // A group may break on a field or on the value a function makes of the row. Both rows use the
    // values of GRP, so they must give the same document.
    QTest::addColumn<bool>("keyFunction");
    QTest::newRow("break on a field") << false;
    QTest::newRow("break on a key function") << true;
}

void ReportLayoutTest::groupStartsNewPage()
{
    QFETCH(bool, keyFunction);
    QString script = itemTable();
    // Rows 1 to 3 are group A, 4 and 5 are B, and the 40 rows from 6 to 45 are C, which is too
    // long for one page.
    for (int id = 1; id <= 45; ++id) {
        const QString group = id <= 3 ? QStringLiteral("A") : id <= 5 ? QStringLiteral("B") : QStringLiteral("C");
        script += QStringLiteral("insert into item (id, code, grp) values (%1, '%2', '%3');\n").arg(id).arg(code(id), group);
    }
    m_data->run(script);
    auto query = m_data->query({QStringLiteral("select id, code, grp from item order by id")});
    Report report(query.get());
    decorate(report);
    // The report owns the group and returns a reference to it. The function gets the query
    // standing on the row being looked at.
    Group &group = keyFunction ? report.addGroup([](const db::Query &row) { return row.fieldByName(QStringLiteral("GRP")).value(); })
                               : report.addGroup(QStringLiteral("GRP"));
    group.setNewPage(true);
    group.header().setHeight(8);
    group.header().add<DataText>(QStringLiteral("groupName"), QStringLiteral("GRP")).setGeometry(0, 1, 30, 5);
    group.footer().setHeight(6);
    // The footer prints a field of the group's last row, not of the row that started the next
    // group: C003 under A, C005 under B.
    group.footer().add<DataText>(QStringLiteral("groupLast"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);

    const ReportDocument document = ReportLayout::run(report);

    // A on page 1, B on page 2, C from page 3: 29 lines there (232 mm), 11 on page 4.
    QCOMPARE(document.pageCount(), 4);
    // One list per page. The fourth page continues C and prints no group header again, while the
    // footer of C waits for that page, where its last row is.
    const QList<QStringList> headers{{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}, {}};
    const QList<QStringList> footers{{code(3)}, {code(5)}, {}, {code(45)}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(document.page(i).texts(QStringLiteral("groupName")), headers[i]);
        QCOMPARE(document.page(i).texts(QStringLiteral("groupLast")), footers[i]);
    }
    // On pages 2 and 3 the group header starts at 37 mm, straight below the column header. Page 1
    // is left out because the title pushes its header down, page 4 because it has none.
    for (int i = 1; i < 3; ++i)
        QCOMPARE_MM(document.page(i).band(QStringLiteral("Report.Group1Header"))->rect.top(), 10 + pageHeaderHeight + columnHeaderHeight);
    // C's header ends at 45 mm, so 232 mm are left above the footer: 29 lines, rows 6 to 34.
    QCOMPARE(document.page(2).texts(QStringLiteral("code")), codes(6, 34));
    QCOMPARE(document.texts(QStringLiteral("code")), codes(1, 45));
}

void ReportLayoutTest::groupHeaderKeepsWithItsFirstRow()
{
    // Group A fills the first page but 12 mm: room for B's header, not for its first row.
    QString script = itemTable();
    // The details start at 49 mm and A's header takes 8, so 26 rows end at 57 + 208 = 265 mm. The
    // footer starts at 277. B's header and first row need 16 mm and only 12 are free.
    for (int id = 1; id <= 30; ++id)
        script += QStringLiteral("insert into item (id, code, grp) values (%1, '%2', '%3');\n").arg(id).arg(code(id), id <= 26 ? QStringLiteral("A") : QStringLiteral("B"));
    m_data->run(script);
    auto query = m_data->query({QStringLiteral("select id, code, grp from item order by id")});
    Report report(query.get());
    decorate(report);
    Group &group = report.addGroup(QStringLiteral("GRP"));
    group.header().setHeight(8);
    group.header().add<DataText>(QStringLiteral("groupName"), QStringLiteral("GRP")).setGeometry(0, 1, 30, 5);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 2);
    // B's header would have fitted on page 1 by itself. Its absence there shows that the header is
    // placed together with the row it introduces.
    QCOMPARE(document.page(0).texts(QStringLiteral("groupName")), QStringList{QStringLiteral("A")});
    QCOMPARE(document.page(0).texts(QStringLiteral("code")), codes(1, 26));
    QCOMPARE(document.page(1).texts(QStringLiteral("groupName")), QStringList{QStringLiteral("B")});
    QCOMPARE_MM(document.page(1).band(QStringLiteral("Report.Group1Header"))->rect.top(), 10 + pageHeaderHeight + columnHeaderHeight);
}

void ReportLayoutTest::groupHeaderOnlyWhenConditionHolds_data()
{
    // The two ways of leaving out a header must give the same bands in the same places.
    QTest::addColumn<bool>("byCondition");
    QTest::newRow("header condition") << true;
    QTest::newRow("before-print hook hides the band") << false;
}

void ReportLayoutTest::groupHeaderOnlyWhenConditionHolds()
{
    QFETCH(bool, byCondition);
    // The breaks come where the value changes, so this makes five groups: 1, then 2 2, then 1 1,
    // then 3, then 1. A later 1 is a new group, and three of the five print a header.
    const QList<int> levels{1, 2, 2, 1, 1, 3, 1};
    QString script = itemTable();
    for (int i = 0; i < levels.size(); ++i)
        script += QStringLiteral("insert into item (id, code, lvl) values (%1, '%2', %3);\n").arg(i + 1).arg(code(i + 1)).arg(levels[i]);
    m_data->run(script);
    auto query = m_data->query({QStringLiteral("select id, code, lvl from item order by id")});
    Report report(query.get());
    // The names given here replace the default ones, such as Report.Detail, in the document's list
    // of bands.
    report.detail().setName(QStringLiteral("Line"));
    report.detail().setHeight(4.763);
    report.detail().add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 0, 30, 4);
    Group &level = report.addGroup(QStringLiteral("LVL"));
    level.header().setName(QStringLiteral("Separator"));
    level.header().setHeight(2.381);
    // The condition belongs to the group and gets the row by reference. The hook belongs to the
    // band and gets a pointer to the row; it sets the visibility to true or false for each group,
    // not just to false.
    if (byCondition)
        level.setHeaderCondition([](const db::Query &row) { return row.fieldByName(QStringLiteral("LVL")).asInteger() == 1; });
    else
        level.header().setBeforePrint([](Band &band, const db::Query *row) {
            band.setVisible(row->fieldByName(QStringLiteral("LVL")).asInteger() == 1);
        });

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 1);
    const ReportPage &page = document.page(0);
    // Separators stand before rows 1, 4 and 7. The groups of level 2 and 3 follow the line above
    // them without one.
    QCOMPARE(page.bandNames().join(u' '), QStringLiteral("Separator Line Line Line Separator Line Line Line Separator Line"));
    const auto &bands = page.bands();
    for (size_t i = 1; i < bands.size(); ++i)
        QCOMPARE_MM(bands[i].rect.top(), bands[i - 1].rect.bottom());
    // A header that is left out takes no room. Three separators and seven lines below the 10 mm
    // margin end at 10 + 7.143 + 33.341 = 50.484 mm.
    QCOMPARE_MM(bands.back().rect.bottom(), 10 + 3 * 2.381 + 7 * 4.763);
}

// With 0 expected lines the text was not broken at all, which differs from -1, where every line of
// it must be there. The height is the box's own in the first two cases.
void ReportLayoutTest::textFitsItsBox_data()
{
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("expectedLines"); // -1: every line of the text
    QTest::addColumn<double>("expectedHeight"); // -1: the lines' height
    QTest::newRow("one line, cut at the sides") << false << false << 0 << 8.0;
    QTest::newRow("wrapped in a fixed box") << true << false << 2 << 8.0;
    QTest::newRow("wrapped and stretched") << true << true << -1 << -1.0;
}

// One text goes into a box of 30 by 8 mm in three ways. Unwrapped it stays one line and is cut at
// the side; wrapped it keeps the lines that fit, 2 of 3.6 mm; stretched it keeps them all and the
// box grows.
void ReportLayoutTest::textFitsItsBox()
{
    QFETCH(bool, wordWrap);
    QFETCH(bool, stretch);
    QFETCH(int, expectedLines);
    QFETCH(double, expectedHeight);
    const QString text = QStringLiteral("Every word of this description is printed when the box may grow, and only what fits otherwise.");
    Report report;
    report.title().setHeight(10);
    auto &label = report.title().add<Label>(QStringLiteral("text"), text);
    label.setGeometry(0, 0, 30, 8); // 9 pt lines are about 3.6 mm: two fit
    label.setFontSize(9);
    label.setWordWrap(wordWrap);
    label.setStretch(stretch);

    const ReportDocument document = ReportLayout::run(report);

    const PlacedItem *placed = document.page(0).item(QStringLiteral("text"));
    QVERIFY(placed);
    // The placed item carries the full text even where only some of its lines are printed.
    QCOMPARE(placed->text, text);
    QCOMPARE(placed->clip, true);
    TextMeasurer measurer;
    // The expected lines come from the same measuring class, so the test does not depend on the
    // exact widths of the installed font.
    const QStringList all = measurer.wrap(text, label.font(), 30);
    // At least four lines are needed: they are taller than the 8 mm box and the 10 mm band, so
    // cutting and growing can be told apart.
    QVERIFY(all.size() > 3);
    if (expectedLines == 0) {
        // An unbroken text has neither lines nor a line height.
        QCOMPARE(placed->lineHeight, 0.0);
        QVERIFY(placed->lines.isEmpty());
    } else {
        QCOMPARE(placed->lines, expectedLines < 0 ? all : all.mid(0, expectedLines));
        QCOMPARE_MM(placed->lineHeight, measurer.lineSpacing(label.font()));
    }
    QCOMPARE_MM(placed->rect.height(), expectedHeight < 0 ? all.size() * placed->lineHeight : expectedHeight);
    // The band follows its tallest content but does not shrink below its own height: 10 mm for the
    // fixed boxes, the height of the text for the stretched one.
    QCOMPARE_MM(document.page(0).band(QStringLiteral("Report.Title"))->rect.height(), std::max(10.0, placed->rect.height()));
}

// A long note stands between two short ones, so the test can see the band grow for one row and
// return to 6 mm for the next.
void ReportLayoutTest::stretchedTextGrowsItsBand()
{
    const QString longNote = QStringLiteral(
        "The planned consumption of every material is printed as stored on the item row, without any computation,"
        " and the theoretical consumption beside it, so that planners can compare both at a glance.");
    m_data->run(itemTable()
                + QStringLiteral("insert into item (id, code, note) values (1, 'C001', 'Short');\n"
                                 "insert into item (id, code, note) values (2, 'C002', '%1');\n"
                                 "insert into item (id, code, note) values (3, 'C003', 'Tail');\n")
                      .arg(longNote));
    auto query = m_data->query({QStringLiteral("select id, code, note from item order by id")});
    Report report(query.get());
    Band &detail = report.detail();
    detail.setHeight(6);
    detail.add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 0, 20, 5);
    auto &note = detail.add<DataText>(QStringLiteral("note"), QStringLiteral("NOTE"));
    note.setGeometry(25, 0, 60, 5);
    note.setFontSize(9);
    note.setWordWrap(true);
    note.setStretch(true);

    const ReportDocument document = ReportLayout::run(report);

    const ReportPage &page = document.page(0);
    const auto bands = page.bandsNamed(QStringLiteral("Report.Detail"));
    QCOMPARE(bands.size(), size_t(3));
    const auto notes = page.itemsNamed(QStringLiteral("note"));
    const PlacedItem &grown = *notes[1];
    QVERIFY2(grown.lines.size() > 2, qPrintable(grown.lines.join(u'|')));
    // Wrapping drops just the space at each break, so joining the lines with spaces must give back
    // the note.
    QCOMPARE(grown.lines.join(u' '), longNote);
    TextMeasurer measurer;
    for (const QString &line : grown.lines)
        QVERIFY2(measurer.width(line, note.font()) <= 60 + 1e-6, qPrintable(line));
    QCOMPARE_MM(grown.rect.height(), grown.lines.size() * grown.lineHeight);
    QCOMPARE_MM(bands[0]->rect.height(), 6);
    // The note starts at the band's top, so the grown band is exactly as high as the note. The
    // rows around it keep their 6 mm, and the tops below show that they are moved, not overlapped.
    QCOMPARE_MM(bands[1]->rect.height(), grown.rect.height());
    QCOMPARE_MM(bands[2]->rect.height(), 6);
    QCOMPARE_MM(bands[1]->rect.top(), bands[0]->rect.bottom());
    QCOMPARE_MM(bands[2]->rect.top(), bands[1]->rect.bottom());
    // Items are placed with their band, so the third code comes down with it.
    QCOMPARE_MM(page.itemsNamed(QStringLiteral("code"))[2]->rect.top(), bands[2]->rect.top());
}

// One row is taller than a whole page and must be cut between lines. Every piece stands between
// the repeated headers and the footer.
void ReportLayoutTest::stretchedTextContinuesOnNextPage()
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line %1").arg(i);
    m_data->run(itemTable() + QStringLiteral("insert into item (id, code, note) values (1, 'C001', '%1');\n").arg(lines.join(u'\n')));
    auto query = m_data->query({QStringLiteral("select id, code, note from item order by id")});
    Report report(query.get());
    decorate(report);
    // Without its 12 mm title the first page offers the same 240 mm as the others. The label has
    // to go too, since it would still be an item of the band.
    report.title().setHeight(0);
    report.title().removeItem(report.title().item(QStringLiteral("title")));
    auto &note = report.detail().add<DataText>(QStringLiteral("note"), QStringLiteral("NOTE"));
    note.setGeometry(40, 0, 100, 5);
    // No word wrap is set; the lines of this text come from the newlines stored in it.
    note.setStretch(true);

    const ReportDocument document = ReportLayout::run(report);

    QVERIFY(document.pageCount() >= 2);
    QStringList printed;
    for (const ReportPage &page : document.pages()) {
        QVERIFY(page.band(QStringLiteral("Report.PageHeader")));
        const auto pieces = page.itemsNamed(QStringLiteral("note"));
        // There is one piece per page: a second one would mean that the remainder was placed
        // twice, and a page without one that it was left empty on the way.
        QVERIFY2(pieces.size() == 1, qPrintable(QStringLiteral("page %1: %2").arg(page.number()).arg(page.bandNames().join(u' '))));
        QVERIFY(pieces.front()->rect.bottom() <= footerTop + 1e-6);
        if (page.number() > 1)
            QCOMPARE_MM(pieces.front()->rect.top(), 10 + pageHeaderHeight + columnHeaderHeight);
        printed << pieces.front()->lines;
    }
    // The lines of all pieces joined must be the original 150, so none is lost or repeated where
    // the pages break.
    QCOMPARE(printed, lines);
    // The code beside the note is printed with the first piece and not again on the pages that
    // continue it.
    QCOMPARE(document.texts(QStringLiteral("code")).size(), 1);
}

void ReportLayoutTest::pageWithOnlyHeadersTakesTheTallBand()
{
    // A band a little taller than the room below the column header: leaving the first
    // page with headers only would gain nothing, the next page offers no more room.
    const QFont font(QStringLiteral("Arial"), 10);
    const double lineHeight = TextMeasurer().lineSpacing(font);
    // Below both headers there are 277 - 20 - 7 = 250 mm, below the page header alone 257. The aim
    // is a height in the middle, 253.5 mm. With lines of 4 mm that would be 63 lines, or 252 mm.
    const int count = int(253.5 / lineHeight);
    // The line height depends on the installed font. If it does not allow a height between the two
    // limits, the test would prove nothing, so it stops here.
    QVERIFY2(count * lineHeight > 250 && count * lineHeight < 257, qPrintable(QString::number(count * lineHeight)));
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    m_data->run(itemTable() + QStringLiteral("insert into item (id, code, note) values (1, 'C001', '%1');\n").arg(lines.join(u'\n')));
    auto query = m_data->query({QStringLiteral("select id, code, note from item order by id")});
    Report report(query.get());
    report.pageHeader().setHeight(pageHeaderHeight);
    report.pageHeader().add<Label>(QStringLiteral("head"), QStringLiteral("Notes")).setGeometry(0, 0, 50, 6);
    report.columnHeader().setHeight(columnHeaderHeight);
    report.columnHeader().add<Label>(QStringLiteral("colNote"), QStringLiteral("Note")).setGeometry(0, 0, 50, 5);
    auto &note = report.detail().add<DataText>(QStringLiteral("note"), QStringLiteral("NOTE"));
    note.setGeometry(0, 0, 100, 5);
    note.setFont(font);
    note.setStretch(true);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 2);
    const PlacedItem *first = document.page(0).item(QStringLiteral("note"));
    QVERIFY(first);
    QCOMPARE_MM(first->rect.top(), 10 + pageHeaderHeight + columnHeaderHeight);
    // The first page takes as many whole lines as 250 mm hold. With lines of 4 mm that is 62 of
    // 63, which leaves one for the second page.
    QCOMPARE(first->lines.size(), qsizetype(250 / lineHeight));
    QCOMPARE(first->lines + document.page(1).item(QStringLiteral("note"))->lines, lines);
}

// Each sheet prints its products and then its parts below its own line. The data cover the cases:
// S1 has both, S2 has no products and S3 no parts.
void ReportLayoutTest::subReportsStackPerMasterRow()
{
    m_data->run(QStringLiteral(
        "create table sheet (id integer primary key, name varchar2(20));\n"
        "create table product (id integer primary key, sheet_id integer, name varchar2(20));\n"
        "create table part (id integer primary key, sheet_id integer, name varchar2(20));\n"
        "insert into sheet values (1, 'S1'); insert into sheet values (2, 'S2'); insert into sheet values (3, 'S3');\n"
        "insert into product values (1, 1, 'P1a'); insert into product values (2, 1, 'P1b'); insert into product values (3, 3, 'P3a');\n"
        "insert into part values (1, 1, 'I1a'); insert into part values (2, 1, 'I1b'); insert into part values (3, 1, 'I1c');\n"
        "insert into part values (4, 2, 'I2a'); insert into part values (5, 2, 'I2b');\n"));
    auto sheets = m_data->query({QStringLiteral("select id, name from sheet order by id")});
    // These two queries are not opened here. They have a parameter that depends on the sheet, and
    // the prepare functions open them for each one.
    db::Query products(&m_data->db());
    products.setSql({QStringLiteral("select name from product where sheet_id = :sheet_id order by id")});
    db::Query parts(&m_data->db());
    parts.setSql({QStringLiteral("select name from part where sheet_id = :sheet_id order by id")});

    Report report(sheets.get());
    Band &detail = report.detail();
    detail.setName(QStringLiteral("Sheet"));
    detail.setHeight(6);
    detail.add<DataText>(QStringLiteral("sheetName"), QStringLiteral("NAME")).setGeometry(0, 0, 50, 5);
    int prepared = 0;
    // Makes the prepare function for one sub-report's query. The layout calls it while sheets
    // stands on the current row, so closing, setting the id from that row and opening again reads
    // the rows of that sheet.
    const auto reopenFor = [&](db::Query &query) {
        return [&](SubReport &) {
            ++prepared;
            query.close();
            query.paramByName(QStringLiteral("sheet_id")).value = sheets->fieldByName(QStringLiteral("ID")).value();
            query.open();
        };
    };
    SubReport &productReport = detail.addSubReport(&products, QStringLiteral("Products"));
    productReport.setLeft(5);
    productReport.setPrepare(reopenFor(products));
    productReport.title().setHeight(5);
    productReport.title().add<Label>(QStringLiteral("productsTitle"), QStringLiteral("Products")).setGeometry(0, 0, 50, 5);
    productReport.detail().setHeight(4);
    productReport.detail().add<DataText>(QStringLiteral("productName"), QStringLiteral("NAME")).setGeometry(2, 0, 50, 4);
    SubReport &partReport = detail.addSubReport(&parts, QStringLiteral("Items"));
    partReport.setLeft(5);
    partReport.setTop(1.5);
    partReport.setPrepare(reopenFor(parts));
    partReport.title().setHeight(5);
    partReport.title().add<Label>(QStringLiteral("itemsTitle"), QStringLiteral("Items")).setGeometry(0, 0, 50, 5);
    partReport.detail().setHeight(4);
    partReport.detail().add<DataText>(QStringLiteral("itemName"), QStringLiteral("NAME")).setGeometry(0, 0, 50, 4);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 1);
    // Two sub-reports for three sheets: prepare runs even where the query then finds no rows,
    // since that is known only after opening it.
    QCOMPARE(prepared, 6);
    const ReportPage &page = document.page(0);
    // A sub-report without rows leaves out its title too: S2 has no Products.Title and S3 no
    // Items.Title. The products come before the parts because they were added first.
    QCOMPARE(page.bandNames().join(u' '),
             QStringLiteral("Sheet Products.Title Products.Detail Products.Detail Items.Title Items.Detail Items.Detail Items.Detail"
                            " Sheet Items.Title Items.Detail Items.Detail"
                            " Sheet Products.Title Products.Detail"));
    QCOMPARE(page.texts(QStringLiteral("sheetName")), QStringList({QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}));
    QCOMPARE(page.texts(QStringLiteral("productName")),
             QStringList({QStringLiteral("P1a"), QStringLiteral("P1b"), QStringLiteral("P3a")}));
    QCOMPARE(page.texts(QStringLiteral("itemName")),
             QStringList({QStringLiteral("I1a"), QStringLiteral("I1b"), QStringLiteral("I1c"), QStringLiteral("I2a"), QStringLiteral("I2b")}));
    const auto &bands = page.bands();
    for (size_t i = 1; i < bands.size(); ++i) {
        // The top of a sub-report is a gap above its first band, kept also for S2, where the parts
        // follow the sheet line directly.
        const double gap = bands[i].name == QLatin1String("Items.Title") ? 1.5 : 0;
        QCOMPARE_MM(bands[i].rect.top(), bands[i - 1].rect.bottom() + gap);
    }
    // Left offsets add up: the margin of 10, the sub-report's 5 and the item's own 2 make 17 mm.
    QCOMPARE_MM(page.item(QStringLiteral("productName"))->rect.left(), 10 + 5 + 2);
    QCOMPARE_MM(page.item(QStringLiteral("sheetName"))->rect.left(), 10);
}

// A sub-report runs over the page end. The new page must repeat the headers of the report and of
// the sub-report, but not the rows and titles already printed.
void ReportLayoutTest::subReportBreaksPageWithHeaders()
{
    QString script = QStringLiteral("create table sheet (id integer primary key, name varchar2(20));\n"
                                    "create table part (id integer primary key, sheet_id integer, name varchar2(20));\n"
                                    "insert into sheet values (1, 'S1');\n");
    for (int id = 1; id <= 80; ++id)
        script += QStringLiteral("insert into part values (%1, 1, '%2');\n").arg(id).arg(code(id));
    m_data->run(script);
    auto sheets = m_data->query({QStringLiteral("select id, name from sheet order by id")});
    db::Query parts(&m_data->db());
    parts.setSql({QStringLiteral("select name from part where sheet_id = :sheet_id order by id")});

    Report report(sheets.get());
    report.pageHeader().setHeight(pageHeaderHeight);
    report.pageHeader().add<Label>(QStringLiteral("head"), QStringLiteral("Sheets")).setGeometry(0, 0, 50, 6);
    report.columnHeader().setHeight(columnHeaderHeight);
    report.columnHeader().add<Label>(QStringLiteral("masterColumns"), QStringLiteral("Sheet")).setGeometry(0, 0, 50, 5);
    report.detail().setHeight(6);
    report.detail().add<DataText>(QStringLiteral("sheetName"), QStringLiteral("NAME")).setGeometry(0, 0, 50, 5);
    SubReport &items = report.detail().addSubReport(&parts, QStringLiteral("Items"));
    // Reads the parts of the sheet being printed. There is one sheet, so this runs once, before
    // the first page, and the page break must go on with the same open query.
    items.setPrepare([&](SubReport &) {
        parts.close();
        parts.paramByName(QStringLiteral("sheet_id")).value = sheets->fieldByName(QStringLiteral("ID")).value();
        parts.open();
    });
    items.title().setHeight(5);
    items.title().add<Label>(QStringLiteral("itemsTitle"), QStringLiteral("Items")).setGeometry(0, 0, 50, 5);
    items.columnHeader().setHeight(6);
    items.columnHeader().add<Label>(QStringLiteral("itemColumns"), QStringLiteral("Name")).setGeometry(0, 0, 50, 5);
    items.detail().setHeight(4);
    items.detail().add<DataText>(QStringLiteral("itemName"), QStringLiteral("NAME")).setGeometry(0, 0, 50, 4);

    const ReportDocument document = ReportLayout::run(report);

    // Page 1: lines from 54 mm, 58 of them; page 2: from 43 mm, the other 22.
    QCOMPARE(document.pageCount(), 2);
    QCOMPARE(document.texts(QStringLiteral("itemName")), codes(1, 80));
    // The headers, the sheet line, the title and the item columns end at 10 + 20 + 7 + 6 + 5 + 6 =
    // 54 mm. Down to 287 there are 233 mm, which hold 58 lines of 4 mm.
    QCOMPARE(document.page(0).texts(QStringLiteral("itemName")).size(), 58);
    QCOMPARE(document.texts(QStringLiteral("itemsTitle")).size(), 1);
    const ReportPage &second = document.page(1);
    // The column headers come from the outside in, the report's before the sub-report's. The
    // sub-report's title is missing because it belongs to its start.
    QCOMPARE(second.bandNames().mid(0, 4),
             QStringList({QStringLiteral("Report.PageHeader"), QStringLiteral("Report.ColumnHeader"), QStringLiteral("Items.ColumnHeader"),
                          QStringLiteral("Items.Detail")}));
    QCOMPARE_MM(second.band(QStringLiteral("Items.Detail"))->rect.top(), 10 + pageHeaderHeight + columnHeaderHeight + 6);
    // The sheet's own line is not printed again on the page where its parts continue.
    QCOMPARE(second.texts(QStringLiteral("sheetName")), QStringList());
}

void ReportLayoutTest::beforePrintHookMovesItemsPerRow()
{
    // The fourth row returns to level 1 after a level 3, which shows whether anything set for an
    // earlier row is left over.
    const QList<int> levels{1, 2, 3, 1};
    QString script = itemTable();
    for (int i = 0; i < levels.size(); ++i)
        script += QStringLiteral("insert into item (id, code, name, lvl) values (%1, '%2', 'Name %1', %3);\n")
                      .arg(i + 1)
                      .arg(code(i + 1))
                      .arg(levels[i]);
    m_data->run(script);
    auto query = m_data->query({QStringLiteral("select id, code, name, lvl from item order by id")});
    Report report(query.get());
    Band &detail = report.detail();
    detail.setHeight(4.763);
    detail.add<DataText>(QStringLiteral("desc"), QStringLiteral("NAME")).setGeometry(0, 0, 100, 4);
    detail.add<DataText>(QStringLiteral("unit"), QStringLiteral("CODE")).setGeometry(150, 0, 20, 4);
    // The hook runs for each row before the band is measured and changes the band's own items. It
    // therefore sets every property for every level: level 1 gives left 8, top 0 and size 8; level
    // 3 gives left 14, top 1, size 6 and no unit.
    detail.setBeforePrint([](Band &band, const db::Query *row) {
        const qlonglong level = row->fieldByName(QStringLiteral("LVL")).asInteger();
        auto *description = band.itemAs<DataText>(QStringLiteral("desc"));
        description->setLeft(double(level) * 3 + 5);
        description->setTop(level == 1 ? 0 : 1);
        // The levels have sizes of their own: 8 points for the first, 7 for the second and 6 below
        // that.
        description->setFontSize(level == 1 ? 8 : level == 2 ? 7 : 6);
        band.item(QStringLiteral("unit"))->setVisible(level < 3);
    });

    const ReportDocument document = ReportLayout::run(report);

    const ReportPage &page = document.page(0);
    const auto descriptions = page.itemsNamed(QStringLiteral("desc"));
    const auto bands = page.bandsNamed(QStringLiteral("Report.Detail"));
    QCOMPARE(descriptions.size(), size_t(4));
    const QList<double> sizes{8, 7, 6, 8};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(descriptions[size_t(i)]->text, QStringLiteral("Name %1").arg(i + 1));
        QCOMPARE_MM(descriptions[size_t(i)]->rect.left(), 10 + levels[i] * 3 + 5);
        QCOMPARE_MM(descriptions[size_t(i)]->rect.top() - bands[size_t(i)]->rect.top(), levels[i] == 1 ? 0 : 1);
        // Placed items keep the font they were printed with. The first row still has 8 points
        // although the hook changed the same item three times afterwards.
        QCOMPARE(descriptions[size_t(i)]->font.pointSizeF(), sizes[i]);
    }
    // The unit of row 3 is hidden and leaves no item in the document, not even an empty one.
    QCOMPARE(page.texts(QStringLiteral("unit")), QStringList({code(1), code(2), code(4)}));
}

// The page count is printed in the header of page 1, before the number of pages can be known from
// the rows, so the layout has to fill it in after the last page.
void ReportLayoutTest::pageNumberTexts()
{
    m_data->run(itemTable() + itemRows(70));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")});
    Report report(query.get());
    decorate(report);
    // A fixed print time makes the expected text independent of the clock.
    report.setPrintTime(QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    auto &printed = report.pageHeader().add<SystemData>(QStringLiteral("printed"), SystemData::Kind::DateTime);
    printed.setGeometry(120, 2, 60, 5);
    printed.setFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    report.pageHeader().add<SystemData>(QStringLiteral("count"), SystemData::Kind::PageCount).setGeometry(120, 10, 20, 5);
    auto &pageOf = report.pageFooter().add<SystemData>(QStringLiteral("pageOf"), SystemData::Kind::PageNumberOfCount);
    pageOf.setGeometry(150, 2, 40, 5);
    // The first place is the page and the second the count.
    pageOf.setFormat(QStringLiteral("Página %1 de %2"));
    // A row's page number must be that of the page it ends up on, also for the row that did not
    // fit and moved on.
    report.detail().add<SystemData>(QStringLiteral("rowPage"), SystemData::Kind::PageNumber).setGeometry(150, 1, 10, 5);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 3);
    QCOMPARE(document.texts(QStringLiteral("pageOf")),
             QStringList({QStringLiteral("Página 1 de 3"), QStringLiteral("Página 2 de 3"), QStringLiteral("Página 3 de 3")}));
    QCOMPARE(document.texts(QStringLiteral("printed")), QStringList(3, QStringLiteral("05/03/2025 14:30")));
    // One text per page, and the same total on each of them.
    QCOMPARE(document.texts(QStringLiteral("count")), QStringList(3, QStringLiteral("3")));
    for (const ReportPage &page : document.pages()) {
        const QStringList rowPages = page.texts(QStringLiteral("rowPage"));
        QCOMPARE(rowPages.size(), page.texts(QStringLiteral("code")).size());
        QCOMPARE(rowPages, QStringList(rowPages.size(), QString::number(page.number())));
    }
}

// A picture such as ",0.00" is written with a dot for decimals and a comma for grouping, but the
// result follows the locale: 1234.5 gives 1.234,50. Without a picture there is no grouping. A null
// gives an empty text and does not reach the number function. Blank-when-zero is decided before
// both picture and function, while the function wins over the picture.
void ReportLayoutTest::dataTextFormats_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<bool>("blankWhenZero");
    QTest::addColumn<bool>("numberText"); // numbers written by a function of the value
    QTest::addColumn<QString>("expected");
    QTest::newRow("number with picture") << "AMOUNT" << ",0.00" << "" << false << false << "1.234,50";
    QTest::newRow("number without picture") << "AMOUNT" << "" << "" << false << false << "1234,5";
    QTest::newRow("zero printed") << "ZERO_AMOUNT" << "0.00" << "" << false << false << "0,00";
    QTest::newRow("zero blank") << "ZERO_AMOUNT" << "0.00" << "" << true << false << "";
    QTest::newRow("zero blank without picture") << "ZERO_AMOUNT" << "" << "" << true << false << "";
    QTest::newRow("blank when zero keeps other numbers") << "AMOUNT" << ",0.00" << "" << true << false << "1.234,50";
    QTest::newRow("null number") << "NULL_AMOUNT" << ",0.00" << "" << false << false << "";
    QTest::newRow("integer picture") << "ID" << "000" << "" << false << false << "007";
    QTest::newRow("date format") << "BORN" << "" << "dd/MM/yyyy" << false << false << "05/03/2025";
    QTest::newRow("other date format") << "BORN" << "" << "yyyy-MM" << false << false << "2025-03";
    QTest::newRow("text") << "NAME" << "" << "" << false << false << "Ana";
    QTest::newRow("number text over the picture") << "AMOUNT" << ",0.00" << "" << false << true << "[1234.5]";
    QTest::newRow("number text of an integer") << "ID" << "000" << "" << false << true << "[7]";
    QTest::newRow("zero blank before the number text") << "ZERO_AMOUNT" << "" << "" << true << true << "";
    QTest::newRow("zero through the number text") << "ZERO_AMOUNT" << "" << "" << false << true << "[0]";
    QTest::newRow("null number beside a number text") << "NULL_AMOUNT" << "" << "" << false << true << "";
    // The number function concerns numbers alone, so a date field beside it still follows its date
    // format.
    QTest::newRow("dates keep their format beside a number text") << "BORN" << "" << "dd/MM/yyyy" << false << true
                                                                  << "05/03/2025";
}

void ReportLayoutTest::dataTextFormats()
{
    QFETCH(QString, field);
    QFETCH(QString, picture);
    QFETCH(QString, dateFormat);
    QFETCH(bool, blankWhenZero);
    QFETCH(bool, numberText);
    QFETCH(QString, expected);
    // One row holds a value of each kind: a plain number, a zero, a null, an integer, a date and a
    // text.
    m_data->run(QStringLiteral("create table val (id integer, amount number(12,2), zero_amount number(12,2), null_amount number(12,2),"
                               " born date, name varchar2(20));\n"
                               "insert into val values (7, 1234.5, 0, null, '2025-03-05', 'Ana');\n"));
    auto query = m_data->query({QStringLiteral("select id, amount, zero_amount, null_amount, born, name from val")});
    Report report(query.get());
    report.detail().setHeight(5);
    auto &value = report.detail().add<DataText>(QStringLiteral("value"), field);
    value.setGeometry(0, 0, 40, 5);
    value.setDisplayFormat(picture);
    value.setDateFormat(dateFormat);
    value.setBlankWhenZero(blankWhenZero);
    // Even a function that returns the usual text would override the picture, so it is set just
    // for the rows that ask for it. QString::number writes a dot in any locale, which is why
    // "[1234.5]" is expected.
    if (numberText)
        value.setNumberText([](double number) { return u'[' + QString::number(number) + u']'; });

    const ReportDocument document = ReportLayout::run(report);

    // There is one row, so exactly one text, and a blank value counts as an empty text, not as a
    // missing item.
    QCOMPARE(document.texts(QStringLiteral("value")), QStringList{expected});
}

// Covers an image read from a field, a null in that field and a fixed image given to the item.
void ReportLayoutTest::imagesFromBlobAndStatic()
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(red.save(&buffer, "PNG"));
    // The PNG is written into the script as a hexadecimal blob literal, so the image takes the way
    // through the database and has to be decoded again.
    m_data->run(QStringLiteral("create table pic (id integer, picture blob);\n"
                               "insert into pic values (1, X'%1');\n"
                               "insert into pic values (2, null);\n")
                    .arg(QString::fromLatin1(png.toHex())));
    auto query = m_data->query({QStringLiteral("select id, picture from pic order by id")});
    Report report(query.get());
    report.detail().setHeight(25);
    auto &picture = report.detail().add<ImageItem>(QStringLiteral("picture"));
    picture.setFieldName(QStringLiteral("PICTURE"));
    picture.setScaling(ImageItem::Scaling::KeepAspect);
    picture.setGeometry(0, 0, 20, 20);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    auto &logo = report.detail().add<ImageItem>(QStringLiteral("logo"));
    logo.setImage(blue);
    logo.setGeometry(30, 0, 15, 8);

    const ReportDocument document = ReportLayout::run(report);

    const auto pictures = document.page(0).itemsNamed(QStringLiteral("picture"));
    QCOMPARE(pictures.size(), size_t(2));
    // The picture keeps its own pixels; scaling changes the rectangle it is drawn into.
    QCOMPARE(pictures[0]->image.size(), QSize(40, 20));
    QCOMPARE(pictures[0]->image.pixelColor(5, 5), QColor(Qt::red));
    // 40 by 20 pixels in a box of 20 by 20 mm: the width sets the scale at half a millimetre per
    // pixel, and the height becomes 10 mm.
    QCOMPARE_MM(pictures[0]->rect.width(), 20);
    QCOMPARE_MM(pictures[0]->rect.height(), 10);
    // A null field still places its item, with a null image, so the rows and their items stay in
    // step.
    QVERIFY(pictures[1]->image.isNull());
    const auto logos = document.page(0).itemsNamed(QStringLiteral("logo"));
    QCOMPARE(logos.size(), size_t(2));
    QCOMPARE(logos[1]->image.pixelColor(0, 0), QColor(Qt::blue));
    // No scaling is set for the logo, and its 10 by 10 pixels take the whole box of 15 by 8 mm.
    // The same image is placed again for the second row, 25 mm lower.
    QCOMPARE_MM(logos[1]->rect.width(), 15);
    QCOMPARE_MM(logos[1]->rect.height(), 8);
    QCOMPARE_MM(logos[1]->rect.top(), 10 + 25);
}

// The box runs from 100 to 110 mm in the band, or 110 to 120 on the page. Its left edge, right
// edge or middle at 115 is what must not move.
void ReportLayoutTest::autoSizeKeepsTheAlignedEdge_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("anchor"); // page x that must stay where it is
    QTest::newRow("left") << int(Qt::AlignLeft) << 110.0;
    QTest::newRow("right") << int(Qt::AlignRight) << 120.0;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << 115.0;
}

// An item sized to its text gets a new width. The alignment decides to which side the difference
// goes: right-aligned text grows to the left, centred text grows on both sides.
void ReportLayoutTest::autoSizeKeepsTheAlignedEdge()
{
    QFETCH(int, alignment);
    QFETCH(double, anchor);
    Report report;
    report.title().setHeight(10);
    auto &label = report.title().add<Label>(QStringLiteral("caption"), QStringLiteral("Relação Inconsistências Contabilização"));
    label.setGeometry(100, 0, 10, 6);
    label.setAutoSize(true);
    label.setAlignment(Qt::Alignment(alignment));

    const ReportDocument document = ReportLayout::run(report);

    const PlacedItem *placed = document.page(0).item(QStringLiteral("caption"));
    QVERIFY(placed);
    TextMeasurer measurer;
    QCOMPARE_MM(placed->rect.width(), measurer.width(label.text(), label.font()));
    // Makes sure that the text is wider than the 10 mm box. With an unchanged width the edges
    // would agree without any adjustment.
    QVERIFY(placed->rect.width() > 10);
    const double edge = alignment == int(Qt::AlignLeft) ? placed->rect.left()
        : alignment == int(Qt::AlignRight)              ? placed->rect.right()
                                                        : placed->rect.center().x();
    QCOMPARE_MM(edge, anchor);
}

void ReportLayoutTest::missingFieldIsAnError()
{
    m_data->run(itemTable() + itemRows(2));
    // The query gets a name here because the error message is expected to contain it.
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")}, QStringLiteral("Q_Item"));
    Report report(query.get());
    report.detail().setHeight(5);
    report.detail().add<DataText>(QStringLiteral("ghost"), QStringLiteral("NO_SUCH_FIELD")).setGeometry(0, 0, 20, 5);

    try {
        ReportLayout::run(report);
        QFAIL("the layout went on without the field");
    } catch (const ReportError &error) {
        // The message must name the item, the field and the query, so that whoever reads it can
        // find the wrong definition in a large report.
        QVERIFY2(error.message().contains(QLatin1String("ghost")) && error.message().contains(QLatin1String("NO_SUCH_FIELD"))
                     && error.message().contains(QLatin1String("Q_Item")),
                 qPrintable(error.message()));
    }
}

// The layout reads the caller's own query from row to row. A form may be showing the same query,
// so it has to stand on row 5 again afterwards.
void ReportLayoutTest::mainQueryKeepsItsRow()
{
    m_data->run(itemTable() + itemRows(40));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")});
    query->moveTo(5);
    Report report(query.get());
    decorate(report);

    const ReportDocument document = ReportLayout::run(report);

    QCOMPARE(document.pageCount(), 2);
    QCOMPARE(query->recNo(), 5);
    QCOMPARE(query->fieldByName(QStringLiteral("CODE")).asString(), code(5));
}

// The hook may still change the page setup, the bands and the query, so it has to run before the
// query is opened and anything is measured. The report is laid out twice to show that the hook
// runs each time.
void ReportLayoutTest::reportBeforePrintRunsFirst()
{
    m_data->run(itemTable() + itemRows(40));
    db::Query query(&m_data->db());
    query.setSql({QStringLiteral("select id, code from item order by id")});
    Report report(&query);
    decorate(report);
    int runs = 0;
    // Starts as true so that the check below also fails if the hook is not called at all.
    bool queryWasOpen = true;
    report.setBeforePrint([&](Report &printing) {
        // Only the first run can tell: after it the query may have been left open.
        if (++runs == 1)
            queryWasOpen = query.isActive();
        printing.pageSetup().setOrientation(QPageLayout::Landscape);
        printing.pageHeader().itemAs<Label>(QStringLiteral("head"))->setText(QStringLiteral("Run %1").arg(runs));
    });

    const ReportDocument first = ReportLayout::run(report);
    const ReportDocument second = ReportLayout::run(report);

    QCOMPARE(runs, 2);
    QVERIFY(!queryWasOpen);
    // Landscape was set inside the hook and already applies to the first page, so the page size is
    // read after the hook has run.
    QCOMPARE(first.page(0).size(), QSizeF(297, 210));
    // 190 - 20 - 12 - 7 - 10 = 141 mm = 17 lines on the first landscape page.
    QCOMPARE(first.page(0).texts(QStringLiteral("code")).size(), 17);
    QCOMPARE(first.texts(QStringLiteral("head")), QStringList(first.pageCount(), QStringLiteral("Run 1")));
    // The first document was compared after the second run and still reads Run 1: a document keeps
    // its own texts and does not follow later changes to the report.
    QCOMPARE(second.texts(QStringLiteral("head")), QStringList(second.pageCount(), QStringLiteral("Run 2")));
    // The second run prints all 40 rows, so it starts again at the first row and not where the
    // earlier run stopped.
    QCOMPARE(second.texts(QStringLiteral("code")), codes(1, 40));
}

// The 30 mm box is placed within the printable width. On the right it starts at 200 - 30 = 170 or
// 287 - 30 = 257; centred at 10 + (190 - 30) / 2 = 90 or 10 + (277 - 30) / 2 = 133.5. Sized to its
// text, only its right edge is known beforehand.
void ReportLayoutTest::alignToBandFollowsThePage_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<double>("left");  // page x of the box; -1: its right edge is checked
    QTest::addColumn<double>("right");
    // Printable width: 190 mm portrait (10 to 200), 277 mm landscape (10 to 287).
    QTest::newRow("right, portrait") << int(Qt::AlignRight) << false << false << 170.0 << 200.0;
    QTest::newRow("right, landscape") << int(Qt::AlignRight) << true << false << 257.0 << 287.0;
    QTest::newRow("centre, portrait") << int(Qt::AlignHCenter) << false << false << 90.0 << 120.0;
    QTest::newRow("centre, landscape") << int(Qt::AlignHCenter) << true << false << 133.5 << 163.5;
    QTest::newRow("left, landscape") << int(Qt::AlignLeft) << true << false << 10.0 << 40.0;
    QTest::newRow("right, sized to its text") << int(Qt::AlignRight) << true << true << -1.0 << 287.0;
}

// Aligning to the band uses the band's width on the actual page, so one definition serves both
// orientations. The report has no query; its footer is printed once.
void ReportLayoutTest::alignToBandFollowsThePage()
{
    QFETCH(int, alignment);
    QFETCH(bool, landscape);
    QFETCH(bool, autoSize);
    QFETCH(double, left);
    QFETCH(double, right);
    Report report;
    report.pageSetup().setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    report.pageFooter().setHeight(10);
    auto &page = report.pageFooter().add<Label>(QStringLiteral("page"), QStringLiteral("Página: 12"));
    page.setGeometry(5, 2, 30, 5); // the left is the band's to decide
    page.setAlignment(Qt::Alignment(alignment));
    page.setAlignToBand(true);
    page.setAutoSize(autoSize);

    const ReportDocument document = ReportLayout::run(report);

    const PlacedItem *placed = document.page(0).item(QStringLiteral("page"));
    QVERIFY(placed);
    QCOMPARE_MM(placed->rect.right(), right);
    // A left of -1 marks the row whose width depends on the font, so the measured width of the
    // text is compared instead.
    if (left >= 0)
        QCOMPARE_MM(placed->rect.left(), left);
    else
        QCOMPARE_MM(placed->rect.width(), TextMeasurer().width(page.text(), page.font()));
    // Only the horizontal place comes from the band; the item's top of 2 mm is kept. The footer
    // starts at 190 mm in landscape and 277 in portrait, which gives 192 or 279.
    QCOMPARE_MM(placed->rect.top(), (landscape ? 200 : 287) - 10 + 2);
}

void ReportLayoutTest::bandFrameRunsAlongItsEdges_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

// A band's frame becomes line items in the document, drawn over the whole printable width whatever
// items the band has. The footer has a line at its top, each detail one at its bottom.
void ReportLayoutTest::bandFrameRunsAlongItsEdges()
{
    QFETCH(bool, landscape);
    m_data->run(itemTable() + itemRows(3));
    auto query = m_data->query({QStringLiteral("select id, code from item order by id")});
    Report report(query.get());
    decorate(report);
    // The orientation is set after the bands are filled, so their width has to be taken from the
    // page during the layout.
    report.pageSetup().setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    report.pageFooter().setFrame(Qt::TopEdge);
    report.pageFooter().setFrameWidth(1.5);
    report.detail().setFrame(Qt::BottomEdge);

    const ReportDocument document = ReportLayout::run(report);

    const double right = landscape ? 287 : 200;
    const double footer = (landscape ? 200 : 287) - pageFooterHeight;
    QList<QLineF> footerLines, detailLines;
    for (const PlacedItem &item : document.page(0).items()) {
        // Frame lines have no item name of their own to search for, so they are picked by kind and
        // then by the kind of band they belong to.
        if (item.kind != PlacedItem::Kind::Line)
            continue;
        // A line is stored as a rectangle between its end points; a horizontal one has no height,
        // and its corners give back the line.
        const QLineF line(item.rect.topLeft(), item.rect.bottomRight());
        if (item.bandKind == BandKind::PageFooter) {
            footerLines << line;
            QCOMPARE(item.penWidth, 1.5);
        } else if (item.bandKind == BandKind::Detail) {
            detailLines << line;
        }
    }
    // Comparing the whole list also shows that just the chosen edge was drawn, in one piece from
    // margin to margin.
    QCOMPARE(footerLines, QList<QLineF>{QLineF(10, footer, right, footer)});
    const auto details = document.page(0).bandsNamed(QStringLiteral("Report.Detail"));
    QCOMPARE(detailLines.size(), qsizetype(3));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(detailLines[i], QLineF(10, details[size_t(i)]->rect.bottom(), right, details[size_t(i)]->rect.bottom()));
}

// The same kinds of text come in a box that is wide enough and in one that is not, with and
// without letters outside Latin-1. A box sized to its text cannot overflow, whatever width it was
// given.
void ReportLayoutTest::textIsCutOnlyWhenItOverflows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("clip");
    QTest::newRow("fits") << QStringLiteral("Cadeira de jantar") << 60.0 << false << false;
    QTest::newRow("overflows") << QStringLiteral("Cadeira de jantar estofada em couro") << 20.0 << false << true;
    QTest::newRow("accents that fit") << QStringLiteral("Ação, função, órgão") << 60.0 << false << false;
    QTest::newRow("beyond Latin-1, fits") << QStringLiteral("Ωμέγα → fim") << 60.0 << false << false;
    QTest::newRow("beyond Latin-1, overflows") << QStringLiteral("Ωμέγα → fim do texto longo") << 10.0 << false << true;
    QTest::newRow("sized to its text") << QStringLiteral("Cadeira de jantar estofada em couro") << 20.0 << true << false;
}

// Cutting is asked for only when the text is wider than its box, so a text that fits is not
// trimmed at its edges.
void ReportLayoutTest::textIsCutOnlyWhenItOverflows()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, autoSize);
    QFETCH(bool, clip);
    Report report;
    report.title().setHeight(10);
    auto &label = report.title().add<Label>(QStringLiteral("text"), text);
    label.setGeometry(0, 0, width, 5);
    label.setAutoSize(autoSize);

    const ReportDocument document = ReportLayout::run(report);

    const PlacedItem *placed = document.page(0).item(QStringLiteral("text"));
    QVERIFY(placed);
    QCOMPARE(placed->clip, clip);
    // The rows mean what they say: the shaped text overflows exactly where it is cut.
    if (!autoSize)
        QCOMPARE(TextMeasurer().width(text, label.font()) > width, clip);
}

// Creates the application object, which fonts and text measuring need, and runs the tests. The moc
// file belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(ReportLayoutTest)
#include "tst_reportlayout.moc"
