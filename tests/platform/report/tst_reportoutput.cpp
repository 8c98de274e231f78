/*
 * Runs a 70-row listing through layout and then through PDF export, printing, page rendering and
 * the print dialog, checking what comes out. A fresh database and query are built before every
 * test run, data rows included, and listing() turns them into a three-page document that most
 * tests share. PDF results are read back as text or tool output from files in one temporary
 * directory, which lasts for the whole run. Tests that need an external PDF tool skip when it is
 * absent. The expected text relies on the Brazilian default locale set at the start.
 */
#include "PdfText.h"
#include "ReportDatabase.h"

#include "Band.h"
#include "DataText.h"
#include "DialogPrintService.h"
#include "FontSubstitutions.h"
#include "Label.h"
#include "LineItem.h"
#include "PagePainter.h"
#include "PdfExport.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportPrinter.h"
#include "SkipOrFail.h"
#include "SystemData.h"

#include "Query.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace korva;
using namespace korva::report;

namespace {

// The page count follows from the band heights in listing(), so changing either breaks the
// expected splits of 30, 30 and 10 and the "de 3" footers.
constexpr int rowCount = 70; // 30 lines a page: pages of 30, 30 and 10

// Pads the number to three digits, so 7 gives C007. The fixed width is what the pattern in
// detailLines() looks for.
QString code(int id)
{
    return QStringLiteral("C%1").arg(id, 3, 10, QChar(u'0'));
}

// One detail row as found in the extracted page text. The positions are character offsets within
// its line, with amountEnd one past the last character, so columns can be compared between rows.
struct DetailLine {
    QString code;
    QString amount;
    qsizetype codeStart;
    qsizetype amountStart;
    qsizetype amountEnd;
};

// Picks the detail rows out of a page's text in reading order and drops titles, captions and
// footers, which don't fit the pattern. A page without rows gives an empty list.
QList<DetailLine> detailLines(const QString &pageText)
{
    // Groups 2 and 4 are the code and the amount. For "C002      4.446,00" the code starts at 0,
    // the amount starts at 10 and amountEnd is 18. The anchors reject lines that carry other text
    // as well.
    static const QRegularExpression pattern(QStringLiteral("^(\\s*)(C\\d{3})(\\s+)([\\d.,]+)\\s*$"));
    QList<DetailLine> lines;
    for (const QString &line : pageText.split(u'\n')) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            lines << DetailLine{match.captured(2), match.captured(4), match.capturedStart(2), match.capturedStart(4), match.capturedEnd(4)};
    }
    return lines;
}

// Gives the index of the first line containing the text, or -1 when none does.
qsizetype lineIndexOf(const QStringList &lines, const QString &text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

} // namespace

class ReportOutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pdfHoldsTheTextsInPlace();
    void pdfPageSize_data();
    void pdfPageSize();
    void printerPrintsTheChosenPages_data();
    void printerPrintsTheChosenPages();
    void arialIsMetricCompatible();
    void pageImageShowsBackgroundsAndLines();
    void unwritablePdfIsAnError();
    void dialogPrintServiceAsksThenPrints_data();
    void dialogPrintServiceAsksThenPrints();

private:
    ReportDocument listing();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Shared by all tests and data rows, so a file written by one is still there for the next
    // unless it is overwritten.
    QTemporaryDir m_dir;
    std::unique_ptr<test::ReportDatabase> m_data;
    // Declared after the database it reads from, so that it is destroyed first.
    std::unique_ptr<db::Query> m_query;
};

void ReportOutputTest::initTestCase()
{
    // Amounts are expected with a dot for thousands and a comma for decimals, as in 1.111,50.
    // Setting the locale here keeps the result independent of the machine's own settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

// Builds the table anew for each test function and each data row, so no run sees a query already
// read to its end by another.
void ReportOutputTest::init()
{
    m_data = std::make_unique<test::ReportDatabase>();
    QString script = QStringLiteral("create table item (id integer primary key, code varchar2(10), amount number(12,2));\n");
    // The amount grows with the square of the id, from 1111.50 for row 1 to 5446350.00 for row 70,
    // which gives texts of different widths for the alignment check. Plain %3 formats with a
    // decimal point whatever the default locale, as the SQL needs.
    for (int id = 1; id <= rowCount; ++id)
        script += QStringLiteral("insert into item values (%1, '%2', %3);\n").arg(id).arg(code(id)).arg(id * id * 1111.5, 0, 'f', 2);
    m_data->run(script);
    m_query = m_data->query({QStringLiteral("select id, code, amount from item order by id")});
}

void ReportOutputTest::cleanup()
{
    // The query goes before the database it was made from.
    m_query.reset();
    m_data.reset();
}

// A listing of codes and right-aligned amounts, three pages long.
ReportDocument ReportOutputTest::listing()
{
    Report report(m_query.get(), QStringLiteral("Listagem"));
    Band &header = report.pageHeader();
    header.setHeight(20);
    auto &title = header.add<Label>(QStringLiteral("head"), QStringLiteral("Relatório de Teste"));
    title.setGeometry(0, 4, 120, 8);
    title.setFontSize(14);
    title.setBold(true);
    Band &columns = report.columnHeader();
    columns.setHeight(7);
    columns.setBackground(Qt::lightGray);
    columns.add<Label>(QStringLiteral("colCode"), QStringLiteral("Código")).setGeometry(0, 1, 30, 5);
    auto &amountTitle = columns.add<Label>(QStringLiteral("colAmount"), QStringLiteral("Valor"));
    amountTitle.setGeometry(60, 1, 40, 5);
    amountTitle.setAlignment(Qt::AlignRight);
    Band &detail = report.detail();
    // Thirty rows of 8 mm fill the 240 mm between the column header's end at 37 mm and the
    // footer's start at 277 mm.
    detail.setHeight(8);
    detail.add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);
    auto &amount = detail.add<DataText>(QStringLiteral("amount"), QStringLiteral("AMOUNT"));
    amount.setGeometry(60, 1, 40, 5);
    amount.setAlignment(Qt::AlignRight);
    amount.setDisplayFormat(QStringLiteral(",0.00"));
    Band &footer = report.pageFooter();
    footer.setHeight(10);
    auto &rule = footer.add<LineItem>(QStringLiteral("rule"));
    // Zero height makes this a horizontal line on the footer's top edge, where the page image test
    // looks for it.
    rule.setGeometry(0, 0, 190, 0);
    rule.setPenWidth(2);
    auto &pageOf = footer.add<SystemData>(QStringLiteral("pageOf"), SystemData::Kind::PageNumberOfCount);
    pageOf.setGeometry(140, 3, 50, 5);
    pageOf.setAlignment(Qt::AlignRight);
    // %1 takes the page number and %2 the page count, so the second page reads "Página 2 de 3".
    pageOf.setFormat(QStringLiteral("Página %1 de %2"));
    return ReportLayout::run(report);
}

void ReportOutputTest::pdfHoldsTheTextsInPlace()
{
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    const ReportDocument document = listing();
    QCOMPARE(document.pageCount(), 3);
    const QString file = path(QStringLiteral("listing.pdf"));

    PdfExport::write(document, file);

    const QStringList pages = test::PdfText::pages(file);
    QCOMPARE(pages.size(), 3);
    // Runs on across the pages, so a row lost or repeated at a page break shifts every later code
    // and fails the comparison.
    int nextId = 1;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList lines = pages[p].split(u'\n');
        // Without the blank lines, the first line must be the title and the last one the footer.
        lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        QVERIFY2(lines.first().contains(QStringLiteral("Relatório de Teste")), qPrintable(pages[p]));
        QVERIFY2(lines.last().contains(QStringLiteral("Página %1 de 3").arg(p + 1)), qPrintable(pages[p]));
        const qsizetype columnsAt = lineIndexOf(lines, QStringLiteral("Código"));
        // Rejects both -1, when the caption is missing, and 0, when it stands where the title
        // belongs.
        QVERIFY(columnsAt > 0);
        QVERIFY(lines[columnsAt].indexOf(QLatin1String("Valor")) > lines[columnsAt].indexOf(QStringLiteral("Código")));

        const QList<DetailLine> details = detailLines(pages[p]);
        QCOMPARE(details.size(), p < 2 ? 30 : 10);
        QVERIFY(lineIndexOf(lines, details.first().code) > columnsAt);
        // Collects the leftmost and rightmost end of the amounts on this page. The later check
        // allows them one character column of difference.
        qsizetype minEnd = details.first().amountEnd, maxEnd = minEnd;
        for (const DetailLine &line : details) {
            QCOMPARE(line.code, code(nextId));
            QCOMPARE(line.amount, QLocale().toString(nextId * nextId * 1111.5, 'f', 2));
            QCOMPARE(line.codeStart, details.first().codeStart);
            minEnd = std::min(minEnd, line.amountEnd);
            maxEnd = std::max(maxEnd, line.amountEnd);
            ++nextId;
        }
        // Right-aligned: the amounts end together and longer ones start further left.
        QVERIFY2(maxEnd - minEnd <= 1, qPrintable(pages[p]));
        // Only page 1 meets this condition: 1.111,50 has 8 characters and 1.000.350,00 has 12. On
        // the other pages the first and last amounts are equally long, so their starts prove
        // nothing.
        if (details.first().amount.size() < details.last().amount.size())
            QVERIFY(details.last().amountStart < details.first().amountStart);
    }
    // Confirms that all 70 rows were seen, since nextId ends one past the last.
    QCOMPARE(nextId, rowCount + 1);
}

void ReportOutputTest::pdfPageSize_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("points");
    // Sizes are in points, 72 to the inch: 210 mm is 210 * 72 / 25.4, about 595.3. Landscape swaps
    // width and height.
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << false << QSizeF(595.3, 841.9);
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << true << QSizeF(841.9, 595.3);
    QTest::newRow("Letter portrait") << int(QPageSize::Letter) << false << QSizeF(612, 792);
    QTest::newRow("Letter landscape") << int(QPageSize::Letter) << true << QSizeF(792, 612);
}

void ReportOutputTest::pdfPageSize()
{
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, points);
    if (!test::PdfText::available(QStringLiteral("pdfinfo")))
        KORVA_SKIP("pdfinfo (poppler-utils) is not installed");
    Report report(m_query.get());
    report.pageSetup().setPaper(QPageSize::PageSizeId(paper));
    report.pageSetup().setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    report.detail().setHeight(8);
    report.detail().add<DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);
    const ReportDocument document = ReportLayout::run(report);
    const QString file = path(QStringLiteral("size.pdf"));

    PdfExport::write(document, file);

    const QString info = test::PdfText::toolOutput(QStringLiteral("pdfinfo"), file);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(match.hasMatch(), qPrintable(info));
    // A point of tolerance absorbs rounding of the page size to whole points.
    QVERIFY2(std::abs(match.captured(1).toDouble() - points.width()) < 1 && std::abs(match.captured(2).toDouble() - points.height()) < 1,
             qPrintable(info));
    const QRegularExpressionMatch pagesMatch = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // The count is taken from the document because the number of rows that fit depends on the
    // paper. If the pattern finds nothing, the captured text is empty and converts to 0, which
    // fails too.
    QCOMPARE(pagesMatch.captured(1).toInt(), document.pageCount());
}

void ReportOutputTest::printerPrintsTheChosenPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("pages");
    // A start of 0 means that the test leaves the printer's range untouched.
    QTest::newRow("every page") << 0 << 0 << QList<int>{1, 2, 3};
    QTest::newRow("pages 2 to 3") << 2 << 3 << QList<int>{2, 3};
    QTest::newRow("page 1 only") << 1 << 1 << QList<int>{1};
    // The document ends at page 3, so asking for 3 to 9 must print that page alone.
    QTest::newRow("range past the end") << 3 << 9 << QList<int>{3};
}

void ReportOutputTest::printerPrintsTheChosenPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, pages);
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    const ReportDocument document = listing();
    const QString file = path(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the test read back what was printed without a physical printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }

    ReportPrinter::print(document, printer);

    const QStringList printed = test::PdfText::pages(file);
    QCOMPARE(printed.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(printed[i].contains(QStringLiteral("Página %1 de 3").arg(pages[i])), qPrintable(printed[i]));
        // With 30 rows a page, page 3 starts at (3 - 1) * 30 + 1 = 61, code C061. The footer keeps
        // the document's own page number and count even when only part of it is printed.
        QCOMPARE(detailLines(printed[i]).first().code, code((pages[i] - 1) * 30 + 1));
    }
}

void ReportOutputTest::arialIsMetricCompatible()
{
    // Has to come before the font lookup below, which reports the family actually matched and not
    // the one asked for.
    FontSubstitutions::install();
    // Arial itself where a machine has it, else its metric twin; never another font.
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    QVERIFY2(family == QLatin1String("Liberation Sans") || family == QLatin1String("Arial"), qPrintable(family));
    if (!test::PdfText::available(QStringLiteral("pdffonts")))
        KORVA_SKIP("pdffonts (poppler-utils) is not installed");
    const QString file = path(QStringLiteral("fonts.pdf"));
    PdfExport::write(listing(), file);
    const QString fonts = test::PdfText::toolOutput(QStringLiteral("pdffonts"), file);
    // Font names inside a PDF are written without the space, hence "LiberationSans" here and
    // "Liberation Sans" above.
    QVERIFY2(fonts.contains(QLatin1String("LiberationSans")) || fonts.contains(QLatin1String("Arial")), qPrintable(fonts));
    // A single text falling back to another font would still pass the check above, so the fallback
    // is ruled out separately.
    QVERIFY2(!fonts.contains(QLatin1String("DejaVu")), qPrintable(fonts));
}

void ReportOutputTest::pageImageShowsBackgroundsAndLines()
{
    const ReportDocument document = listing();
    const double dpi = 72;
    // Converts millimetres from the page's top left corner to a pixel index, rounding down: 33.5
    // mm is 94.96 and gives 94.
    const auto pixel = [dpi](double mm) { return int(mm * dpi / 25.4); };

    const QImage page = PagePainter::render(document.page(0), dpi);

    // An A4 page at 72 dpi measures 595.28 by 841.89 pixels, and rounding up gives 596 by 842.
    QCOMPARE(page.size(), QSize(int(std::ceil(210 * dpi / 25.4)), int(std::ceil(297 * dpi / 25.4))));
    // Column header background (lines 30 to 37 mm), clear of its captions.
    QCOMPARE(page.pixelColor(pixel(150), pixel(33.5)), QColor(Qt::lightGray));
    QCOMPARE(page.pixelColor(pixel(5), pixel(5)), QColor(Qt::white));
    // The 2 pt rule along the footer's top edge (277 mm).
    QVERIFY(qGray(page.pixel(pixel(100), int(std::lround(277 * dpi / 25.4)))) < 128);
    // Sampling 7 mm higher shows that the dark pixel belongs to the rule and not to a filled area.
    QCOMPARE(page.pixelColor(pixel(100), pixel(270)), QColor(Qt::white));
}

void ReportOutputTest::unwritablePdfIsAnError()
{
    const ReportDocument document = listing();
    // Has to be registered before the export runs. The pattern accepts a warning of any wording,
    // but the test also fails if no warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    QVERIFY_THROWS_EXCEPTION(ReportError, PdfExport::write(document, path(QStringLiteral("no/such/folder/report.pdf"))));
}

void ReportOutputTest::dialogPrintServiceAsksThenPrints_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void ReportOutputTest::dialogPrintServiceAsksThenPrints()
{
    QFETCH(bool, accept);
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    const ReportDocument document = listing();
    // Each outcome has its own file name, so the file left by the accepted row cannot upset the
    // check that cancelling writes nothing.
    const QString file = path(QStringLiteral("dialog-%1.pdf").arg(accept));
    QStringList asked;
    // Stands in for the modal display: the dialog is never shown, the "user" picks a PDF file.
    DialogPrintService service([&](QDialog &dialog) {
        auto &printDialog = static_cast<QPrintDialog &>(dialog);
        asked << dialog.objectName() << QStringLiteral("%1-%2").arg(printDialog.minPage()).arg(printDialog.maxPage());
        // The output is set up even when the dialog is about to be cancelled, so a print that went
        // ahead anyway would leave a file at the checked path.
        printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog.printer()->setOutputFileName(file);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });

    const bool printed = service.print(document, nullptr);

    QCOMPARE(printed, accept);
    // Exact equality also proves that the dialog was asked for once only, offering pages 1 to 3.
    QCOMPARE(asked, QStringList({QStringLiteral("PrintDialog"), QStringLiteral("1-3")}));
    QCOMPARE(QFileInfo::exists(file), accept);
    if (accept) {
        const QStringList pages = test::PdfText::pages(file);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[2].contains(QStringLiteral("Página 3 de 3")));
    }
}

QTEST_MAIN(ReportOutputTest)
#include "tst_reportoutput.moc"
