/*
 * Tests the on-screen report viewer against a real window and a three-page report. For each test
 * init builds the chain database, query, report and viewer, and cleanup takes it down from the
 * other end. The tests call produce to lay the report out, then drive navigation, zoom, scrolling
 * and printing and compare the page number, the signals, the geometry and the drawn pixels. Page
 * numbers start at 1, with 0 for no pages, while the document's page() counts from 0.
 */
#include "ReportDatabase.h"

#include "Band.h"
#include "DataText.h"
#include "Label.h"
#include "PageViewer.h"
#include "PrintService.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportError.h"

#include "Query.h"

#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <stdexcept>

using namespace korva;
using namespace korva::report;

namespace {

// A4 less two 10 mm margins is 277 mm; less a 20 mm header and a 17 mm footer leaves 240 mm, or 30
// details of 8 mm. So 70 rows fill pages of 30, 30 and 10.
constexpr int rowCount = 70; // 30 lines a page: three pages

// Keeps what it was asked to print.
class RecordingPrintService : public PrintService {
public:
    // The argument is the answer print will give, as if a user had accepted or cancelled.
    explicit RecordingPrintService(bool accept) : m_accept(accept) {}
    bool print(const ReportDocument &document, QWidget *parent) override
    {
        pageCounts << document.pageCount();
        parents << parent;
        return m_accept;
    }
    QList<int> pageCounts;
    QList<QWidget *> parents;

private:
    bool m_accept;
};

} // namespace

class PageViewerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void producingShowsTheFirstPage();
    void navigationStaysWithinThePages_data();
    void navigationStaysWithinThePages();
    void zoomSetsTheScale_data();
    void zoomSetsTheScale();
    void scrollRangeFollowsThePageAndStaysOnPageChange();
    void pageIsDrawnOnTheSurround();
    void failedProductionLeavesNoPagesAndCanBeRepeated();
    void printingGoesThroughTheService();
    void attachingAnotherReportDropsThePages();

private:
    void buildReport();

    // The members stand in order of dependence: the query uses the database, the report the query
    // and the viewer the report. Destruction runs the other way round, so nothing outlives what it
    // points to.
    std::unique_ptr<test::ReportDatabase> m_data;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<PageViewer> m_viewer;
};

void PageViewerTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// The window must be exposed before the tests measure anything, because zoom and scroll range come
// from the viewport's actual size. The report is attached last and not yet produced.
void PageViewerTest::init()
{
    m_data = std::make_unique<test::ReportDatabase>();
    QString script = QStringLiteral("create table item (id integer primary key, code varchar2(10));\n");
    // The code is padded to three digits: row 1 becomes C001.
    for (int id = 1; id <= rowCount; ++id)
        script += QStringLiteral("insert into item values (%1, 'C%2');\n").arg(id).arg(id, 3, 10, QChar(u'0'));
    m_data->run(script);
    m_query = m_data->query({QStringLiteral("select id, code from item order by id")});
    buildReport();
    m_viewer = std::make_unique<PageViewer>();
    m_viewer->resize(700, 500);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setReport(m_report.get());
}

void PageViewerTest::cleanup()
{
    // Users go before what they use: the viewer holds a pointer to the report, the report one to
    // the query.
    m_viewer.reset();
    m_report.reset();
    m_query.reset();
    m_data.reset();
}

void PageViewerTest::buildReport()
{
    m_report = std::make_unique<Report>(m_query.get());
    Band &header = m_report->pageHeader();
    header.setHeight(20);
    header.add<Label>(QStringLiteral("head"), QStringLiteral("Viewer")).setGeometry(0, 2, 100, 6);
    Band &detail = m_report->detail();
    detail.setHeight(8);
    detail.add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);
    // The footer has no items; its 17 mm are there to make exactly 30 lines fit on a page.
    m_report->pageFooter().setHeight(17);
}

// Before producing, the page number is 0. Going to page 1 gives one page-change signal, while the
// status may be announced more than once on the way.
void PageViewerTest::producingShowsTheFirstPage()
{
    QSignalSpy pages(m_viewer.get(), &PageViewer::pageChanged);
    QSignalSpy status(m_viewer.get(), &PageViewer::statusChanged);
    QCOMPARE(m_viewer->absolutePageNo(), 0);

    m_viewer->produce();

    QCOMPARE(m_viewer->pageCount(), 3);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_viewer->status(), QStringLiteral("Página 1 de 3"));
    QCOMPARE(pages.count(), 1);
    QVERIFY(status.count() >= 1);
    QCOMPARE(m_viewer->document().page(0).texts(QStringLiteral("code")).first(), QStringLiteral("C001"));
}

// The last column counts real changes, not calls. "n n n n" moves from 1 to 2 to 3 and then stays,
// which makes 2. "2 0" goes to 2 and is held at 1, also 2. "p" on page 1 gives none.
void PageViewerTest::navigationStaysWithinThePages_data()
{
    QTest::addColumn<QString>("steps"); // f first, p prior, n next, l last, a number: go to it
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("changes"); // page-change notices after producing
    QTest::newRow("next") << "n" << 2 << 1;
    QTest::newRow("next past the last") << "n n n n" << 3 << 2;
    QTest::newRow("prior on the first") << "p" << 1 << 0;
    QTest::newRow("last then prior") << "l p" << 2 << 2;
    QTest::newRow("last then first") << "l f" << 1 << 2;
    QTest::newRow("go to 3") << "3" << 3 << 1;
    QTest::newRow("go to 0") << "2 0" << 1 << 2;
    QTest::newRow("go past the end") << "99" << 3 << 1;
}

void PageViewerTest::navigationStaysWithinThePages()
{
    QFETCH(QString, steps);
    QFETCH(int, page);
    QFETCH(int, changes);
    m_viewer->produce();
    // The spy starts after produce, so the signal for showing the first page is not counted.
    QSignalSpy spy(m_viewer.get(), &PageViewer::pageChanged);

    for (const QString &step : steps.split(u' ')) {
        if (step == QLatin1String("f"))
            m_viewer->firstPage();
        else if (step == QLatin1String("p"))
            m_viewer->priorPage();
        else if (step == QLatin1String("n"))
            m_viewer->nextPage();
        else if (step == QLatin1String("l"))
            m_viewer->lastPage();
        else
            m_viewer->gotoPage(step.toInt());
    }

    QCOMPARE(m_viewer->absolutePageNo(), page);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(m_viewer->status(), QStringLiteral("Página %1 de 3").arg(page));
}

// The percentage is 0 in the two fitting rows, where the test works out its expected scale from
// the viewport instead.
void PageViewerTest::zoomSetsTheScale_data()
{
    QTest::addColumn<int>("setting"); // PageViewer::ZoomSetting
    QTest::addColumn<int>("percent");
    QTest::newRow("page width") << int(PageViewer::ZoomSetting::PageWidth) << 0;
    QTest::newRow("whole page") << int(PageViewer::ZoomSetting::WholePage) << 0;
    QTest::newRow("50%") << int(PageViewer::ZoomSetting::Percentage) << 50;
    QTest::newRow("100%") << int(PageViewer::ZoomSetting::Percentage) << 100;
    QTest::newRow("150%") << int(PageViewer::ZoomSetting::Percentage) << 150;
}

void PageViewerTest::zoomSetsTheScale()
{
    QFETCH(int, setting);
    QFETCH(int, percent);
    m_viewer->produce();
    const auto zoom = PageViewer::ZoomSetting(setting);

    if (zoom == PageViewer::ZoomSetting::Percentage)
        m_viewer->setZoomPercentage(percent);
    else
        m_viewer->setZoomSetting(zoom);

    const QSize room = m_viewer->viewport()->size();
    const double dead = m_viewer->deadSpace();
    // At 100 % a millimetre takes dpi / 25.4 pixels. With 96 dpi that is 3.78, and 1.89 at 50 %.
    double expected = m_viewer->logicalDpiX() / 25.4 * percent / 100;
    if (zoom == PageViewer::ZoomSetting::PageWidth)
        expected = (room.width() - 2 * dead) / 210;
    else if (zoom == PageViewer::ZoomSetting::WholePage)
        expected = std::min((room.width() - 2 * dead) / 210, (room.height() - 2 * dead) / 297);
    QCOMPARE(m_viewer->zoomSetting(), zoom);
    QVERIFY2(std::abs(m_viewer->pixelsPerMm() - expected) < 1e-9, qPrintable(QString::number(m_viewer->pixelsPerMm())));
    const QRect page = m_viewer->pageRect();
    QCOMPARE(page.width(), int(std::lround(210 * expected)));
    QCOMPARE(page.height(), int(std::lround(297 * expected)));
    // The smaller of the two scales is in use here, so the page fits both ways and there is
    // nothing to scroll.
    if (zoom == PageViewer::ZoomSetting::WholePage) {
        QVERIFY(m_viewer->viewport()->rect().contains(page));
        QCOMPARE(m_viewer->verticalScrollBar()->maximum(), 0);
    }
}

void PageViewerTest::scrollRangeFollowsThePageAndStaysOnPageChange()
{
    m_viewer->produce();
    m_viewer->setZoomPercentage(150);
    QScrollBar *vertical = m_viewer->verticalScrollBar();
    const QRect page = m_viewer->pageRect();
    const int room = m_viewer->viewport()->height();
    // The range is what sticks out of the viewport: page height plus the dead space above and
    // below, less the visible height.
    QCOMPARE(vertical->maximum(), page.height() + 2 * m_viewer->deadSpace() - room);
    QCOMPARE(vertical->pageStep(), room);
    QVERIFY(vertical->singleStep() > 0);

    vertical->setValue(vertical->maximum() / 2);
    const int middle = vertical->value();
    // Scrolling down by n pixels moves the page up by n from its resting place one dead space
    // below the top.
    QCOMPARE(m_viewer->pageRect().top(), m_viewer->deadSpace() - middle);
    m_viewer->nextPage();

    QCOMPARE(m_viewer->absolutePageNo(), 2);
    // The next page opens at the same height, so a reader can compare one spot across pages.
    QCOMPARE(vertical->value(), middle);
}

void PageViewerTest::pageIsDrawnOnTheSurround()
{
    m_viewer->produce();
    m_viewer->setZoomSetting(PageViewer::ZoomSetting::WholePage);
    const QImage shot = m_viewer->viewport()->grab().toImage();
    const QRect page = m_viewer->pageRect();
    // The grabbed image is measured in device pixels and pageRect in logical ones. On a screen
    // with ratio 2, point (100, 50) is read at (200, 100).
    const double ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };

    QCOMPARE(at(page.left() - 5, page.top() + 5), QColor(Qt::darkGray));
    QCOMPARE(at(page.center().x(), page.bottom() - 3), m_viewer->palette().color(QPalette::Base));
    // The codes print in the page's top left quarter: some dark pixels there.
    const int top = page.top() + int(30 * m_viewer->pixelsPerMm());
    // The scan starts 30 mm down, after the 10 mm margin and the 20 mm header, and runs from 10 to
    // 30 mm across, where the code column begins. Any pixel darker than mid-grey counts, since
    // smoothing makes the exact colours unpredictable.
    int dark = 0;
    for (int y = top; y < top + int(20 * m_viewer->pixelsPerMm()); ++y)
        for (int x = page.left() + int(10 * m_viewer->pixelsPerMm()); x < page.left() + int(30 * m_viewer->pixelsPerMm()); ++x)
            dark += qGray(at(x, y).rgb()) < 128;
    QVERIFY(dark > 0);
}

void PageViewerTest::failedProductionLeavesNoPagesAndCanBeRepeated()
{
    int runs = 0;
    // Just the first run throws, so the same report and viewer can show both the failure and the
    // recovery.
    m_report->setBeforePrint([&](Report &) {
        if (++runs == 1)
            throw std::runtime_error("first run fails");
    });

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_viewer->produce());
    // After the exception the viewer is back in the state before any production: no pages, page 0
    // and an empty status.
    QVERIFY(!m_viewer->hasPages());
    QCOMPARE(m_viewer->absolutePageNo(), 0);
    QCOMPARE(m_viewer->status(), QString());

    m_viewer->produce();
    QCOMPARE(m_viewer->pageCount(), 3);
    QCOMPARE(runs, 2);
}

void PageViewerTest::printingGoesThroughTheService()
{
    // Without a print service the request is an error, not something silently ignored.
    QVERIFY_THROWS_EXCEPTION(ReportError, m_viewer->print());
    auto service = std::make_unique<RecordingPrintService>(true);
    // The viewer takes ownership of the service, so a plain pointer is kept to read its records
    // afterwards.
    RecordingPrintService *printer = service.get();
    m_viewer->setPrintService(std::move(service));

    QVERIFY(m_viewer->print()); // produces first

    // The service got the complete document once, with the viewer as parent window for a dialog.
    // Printing also leaves the viewer on page 1, as produce would.
    QCOMPARE(printer->pageCounts, QList<int>{3});
    QCOMPARE(printer->parents, QList<QWidget *>{m_viewer.get()});
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_viewer->status(), QStringLiteral("Página 1 de 3"));
}

void PageViewerTest::attachingAnotherReportDropsThePages()
{
    m_viewer->produce();
    // This report has no query. It prints its title once and so makes a single page.
    Report other;
    other.title().setHeight(10);
    other.title().add<Label>(QStringLiteral("only"), QStringLiteral("Só uma página")).setGeometry(0, 0, 50, 6);

    m_viewer->setReport(&other);
    // The pages of the old report must go as soon as another is attached, or the viewer would show
    // one report while holding the other.
    QVERIFY(!m_viewer->hasPages());
    m_viewer->produce();

    QCOMPARE(m_viewer->pageCount(), 1);
    QCOMPARE(m_viewer->document().texts(QStringLiteral("only")), QStringList{QStringLiteral("Só uma página")});
}

QTEST_MAIN(PageViewerTest)
#include "tst_pageviewer.moc"
