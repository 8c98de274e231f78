// The technical-sheet report that the list's "Imprime" starts: the marked sheets in
// code order, each on a page of its own with its products and its exploded items,
// read back from the PDF (text boxes, images, a rendered page) and from the laid-out
// pages; the selection rows it writes, each session its own; a tree cut by the size
// guard and quantities of many digits, printed through the real windows.
#include "ColumnTree.h"
#include "CursorText.h"
#include "Database.h"
#include "DbGrid.h"
#include "ExtraConnection.h"
#include "FaultPlan.h"
#include "ItemSelectionRows.h"
#include "ItemTreeBuilder.h"
#include "ItemTreeLayout.h"
#include "NumEdit.h"
#include "PageViewer.h"
#include "PdfPrintService.h"
#include "PdfText.h"
#include "Query.h"
#include "RealWindows.h"
#include "ReportDocument.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SheetStatements.h"
#include "SheetsFixture.h"
#include "SkipOrFail.h"
#include "ShowActive.h"
#include "TestEngine.h"
#include "U_Datamodule_Library.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_Preview.h"
#include "UserInput.h"

#include <QApplication>
#include <QBuffer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

namespace {

constexpr double margin = 6.35; // mm, on every side
// Word boxes read from the PDF are in points, so dividing by this gives mm. Used bare as a
// threshold, as in wordRows, it stands for exactly 1 mm.
constexpr double pt = PdfText::pointsPerMm;
const QString noMarkMessage = QStringLiteral("É necessário selecionar a(s) ficha(s) técnica que deseja imprimir.");

// Columns of an item line, in mm from the page's left edge.
constexpr double quantityLeft = margin + 116.946;
constexpr double consumoRealLeft = margin + 143.669;
constexpr double undLeft = margin + 168.011;
constexpr double corLeft = margin + 175.948;

// One item line as the PDF shows it.
struct PrintedLine {
    QString description;
    double left = 0;   // mm, of its first word
    double top = 0;    // mm
    double height = 0; // points, of its first word's box: follows the type size
    QString quantidade;
    QString consumoReal;
    QString und;
    QString cor;
};

// Joins words with a single space and puts none before the first, so a cell that received nothing
// stays empty and compares equal to a blank column.
void append(QString &cell, const QString &word)
{
    cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + word;
}

// Words in rows as they sit on the page, top to bottom, each row left to right: words
// whose middles lie within 1 mm of each other share a row.
QList<QList<PdfWord>> wordRows(QList<PdfWord> words)
{
    // Sorting by vertical middle first means a word can only belong to the newest row or start
    // another, so the loop below compares with the last row alone.
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.box.center().y() < b.box.center().y();
    });
    QList<QList<PdfWord>> rows;
    for (const PdfWord &word : words) {
        // The distance is taken from the row's first word, not from the previous one, so a row
        // cannot drift down the page: with middles at 0, 0.8 and 1.6 mm the third word starts a
        // new row, although it lies only 0.8 mm below the second.
        if (rows.isEmpty() || word.box.center().y() - rows.last().first().box.center().y() > pt)
            rows.append(QList<PdfWord>());
        rows.last().append(word);
    }
    // The vertical sort leaves the words of a row in no particular horizontal order. Callers rely
    // on this second sort: row.first() must be the leftmost word, and joined words must read as
    // printed.
    for (QList<PdfWord> &row : rows)
        std::sort(row.begin(), row.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    return rows;
}

// The page's text, a line per row of words.
QStringList textLines(const PdfPage &page)
{
    QStringList lines;
    for (const QList<PdfWord> &row : wordRows(page.words)) {
        QStringList words;
        for (const PdfWord &word : row)
            words << word.text;
        lines << words.join(u' ');
    }
    return lines;
}

// The item lines of a page: the rows of words between the items' column captions
// and the page footer, each word in the column it lies in.
QList<PrintedLine> itemLines(const PdfPage &page)
{
    // Both landmarks are needed to bound the body. If either is missing no word is taken and the
    // result is an empty list, which callers notice through their checks on size or content.
    const PdfWord *captions = page.find(QStringLiteral("Real"));
    const PdfWord *footer = page.find(QStringLiteral("Korva"));
    QList<PdfWord> body;
    for (const PdfWord &word : page.words)
        if (captions && footer && word.box.top() > captions->box.bottom() && word.box.bottom() < footer->box.top())
            body << word;
    QList<PrintedLine> lines;
    for (const QList<PdfWord> &row : wordRows(body)) {
        // The row's leftmost word gives the line its position. Left and top are converted to mm,
        // while the height stays in points because it is only used as a ratio between lines.
        PrintedLine line{QString(), row.first().box.left() / pt, row.first().box.top() / pt, row.first().box.height(),
                         {}, {}, {}, {}};
        for (const PdfWord &word : row) {
            // The first two columns are decided by a word's right edge and the others by its left
            // edge, with 0.1 mm of slack. The borders lie at 123.296, 150.019, 174.361 and 182.298
            // mm. A description word that runs past 123.296 mm therefore lands in the quantity
            // cell, which longDescriptionsStayInTheirColumn uses to detect an overflow.
            const double x = word.box.left() / pt;
            const double right = word.box.right() / pt;
            if (right <= quantityLeft + 0.1)
                append(line.description, word.text);
            else if (right <= consumoRealLeft + 0.1)
                append(line.quantidade, word.text);
            else if (x < undLeft - 0.1)
                append(line.consumoReal, word.text);
            else if (x < corLeft - 0.1)
                append(line.und, word.text);
            else
                append(line.cor, word.text);
        }
        lines << line;
    }
    return lines;
}

// Gives one text per printed row, so a description that wraps contributes several entries.
QStringList descriptions(const QList<PrintedLine> &lines)
{
    QStringList texts;
    for (const PrintedLine &line : lines)
        texts << line.description;
    return texts;
}

// Builds a plain one-colour PNG in memory. Its pixel size is what identifies it later among the
// images extracted from the PDF, so it must differ from the 16 x 16 item icons.
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a run of the preview left: its pages, and the PDF "Salvar PDF" wrote.
struct PrintRun {
    // Copied while the preview is still open, so the pages can be examined after that window has
    // closed.
    report::ReportDocument document;
    QString pdf;
    // Stays false when no preview came up, which lets a test tell a report that was not produced
    // from an empty one.
    bool executed = false;
};

} // namespace

// Qt Test runs init and cleanup around each test function and, for those with a _data companion,
// around each data row. Every case therefore starts from freshly inserted sheets and its own
// temporary directory.
class FichaTecnicaRelatorioTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheetsPrintInCodeOrderEachOnANewPage();
    void itemLinesFollowTheTreeLevelByLevel();
    void levelGapOnlyWhereTheTreeComesBackToTheTop();
    void iconsAndTitleBarsOnTheRenderedPage();
    void itemRowsOfTheSheetPreparedLast();
    void failedItemRowsLeaveThoseOfTheSheetBefore();
    void markSetJustBeforePrintingCounts();
    void noMarkShowsTheErrorAndDeletesOnlyOwnRows();
    void twoSessionsEachReadTheirOwnRows();
    void logo_data();
    void logo();
    void longDescriptionsStayInTheirColumn();
    void cutCyclePrintsItsMark();
    void savedPdfHasThePagesAPdfPrinterGets();
    void treeCutBySizeGuardPrintsTheScreensMessage_data();
    void treeCutBySizeGuardPrintsTheScreensMessage();
    void quantitiesPrintAsTheTreeWritesThem_data();
    void quantitiesPrintAsTheTreeWritesThem();

private:
    void openList();
    void markSheets(const QList<double> &sheets);
    // The callback runs while the preview is open and before the PDF is saved, so a test can act
    // between the production of the report and its output.
    PrintRun print(const std::function<void(forms::TF_Preview &)> &inside = {});
    PrintRun printOne(double sheet);
    // The list opened, that sheet marked with a click and printed as a user does it, every
    // window in its own loop; a warning shown while the report is produced is answered
    // and its text kept when `warning` is given.
    PrintRun printAsTheUser(RealWindows &user, double sheet, QString *warning = nullptr);
    // Reads through the fixture's own connection and returns one string, with columns joined by
    // "|" and rows by ";". Selection rows of another session have to be read through that
    // session's connection instead.
    QString rows(const QString &sql, const QString &columns) { return m_fx->rows(sql, columns); }
    QStringList errors() const;

    // The list window works on the fixture's database, so the fixture must outlive it. The
    // declaration order gives this on destruction, and cleanup follows the same order.
    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<TF_FichaTecnica> m_list;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Not reset between tests, so each print gets a file name of its own, even when several runs
    // share a directory.
    int m_runs = 0;
};

// Builds three nested sheets whose explosion has known sizes: 12 lines for Mesa, 3 for Gaveta and
// 1 for Puxador. Most expected values below follow from these rows, so a change here shifts line
// indexes in many tests.
void FichaTecnicaRelatorioTest::init()
{
    // Comes first because the fixture below needs the database engine; the macro leaves init
    // before anything is created.
    KORVA_REQUIRE_ENGINE(testEngine());
    // The tools are checked up front, so that a missing one is reported by name instead of showing
    // up later as empty words, images or renderings.
    for (const QString &tool : {QStringLiteral("pdftotext"), QStringLiteral("pdfimages"), QStringLiteral("pdftoppm")})
        QVERIFY2(PdfText::available(tool), qPrintable(tool + QStringLiteral(" (poppler-utils) is missing")));
    m_dir = std::make_unique<QTemporaryDir>();
    m_fx = std::make_unique<SheetsFixture>();
    // Mesa: two uses of the drawer, a group, a material without quantity, one with
    // every value. Gaveta holds Puxador: three levels below Mesa.
    m_fx->addSheet(10, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"));
    m_fx->addSheet(20, QStringLiteral("C"), QStringLiteral("Gaveta"), QStringLiteral("UN"));
    m_fx->addSheet(30, QStringLiteral("C"), QStringLiteral("Puxador"), QStringLiteral("UN"));
    const QVariant none;
    // Items 101 and 102 both point to sheet 20 with different quantities, 2 and 1, so the two
    // expansions can be told apart on paper. Each brings 4 lines (Gaveta, Puxador, Parafuso,
    // Madeira); the group with its material adds 2, and items 104 and 105 one each: 4 + 4 + 2 + 1
    // + 1 = 12.
    m_fx->addItem(101, 10, QStringLiteral("C"), none, none, 20.0, QString(), 2, 1);
    m_fx->addItem(102, 10, QStringLiteral("C"), none, none, 20.0, QString(), 1, 2);
    m_fx->addItem(103, 10, QStringLiteral("G"), none, none, none, QStringLiteral("Ferragens"), 0, 3);
    m_fx->addItem(1031, 10, QStringLiteral("M"), 103.0, 1001.0, none, QString(), 8, 1);
    m_fx->addItem(104, 10, QStringLiteral("M"), none, 1002.0, none, QString(), 0, 4);
    m_fx->addItem(105, 10, QStringLiteral("M"), none, 1003.0, none, QString(), 3.5, 5);
    // Fills the theoretical consumption, unit and colour of this one item, making it the line that
    // checks every column. The same material under Gaveta, item 202, is left without them.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica_item set consumo_real = 4.25, codigo_unidade_medida = 'MT', "
                             "id_cor = 1 where id_ficha_tecnica_item = 105"));
    m_fx->addItem(201, 20, QStringLiteral("C"), none, none, 30.0, QString(), 1, 1);
    m_fx->addItem(202, 20, QStringLiteral("M"), none, 1003.0, none, QString(), 0.75, 2);
    m_fx->addItem(301, 30, QStringLiteral("M"), none, 1001.0, none, QString(), 2, 1);
    // Product 502 goes in before 501, so the expected printed order 501, 502 cannot come from the
    // order of insertion.
    m_fx->run(QStringLiteral("insert into korva_ven.produto (codigo_produto, descricao, id_ficha_tecnica) "
                             "values (502, 'Mesa branca', 10)"));
    m_fx->run(QStringLiteral("insert into korva_ven.produto (codigo_produto, descricao, id_ficha_tecnica) "
                             "values (501, 'Mesa preta', 10)"));
    // Gaveta gets one product and Puxador none, which covers a product section with several rows,
    // one row and no row.
    m_fx->run(QStringLiteral("insert into korva_ven.produto (codigo_produto, descricao, id_ficha_tecnica) "
                             "values (503, 'Gaveta avulsa', 20)"));
}

// The window goes before the fixture whose database it uses. Resetting an empty pointer does
// nothing, so this also suits a case that ended before the list was opened.
void FichaTecnicaRelatorioTest::cleanup()
{
    m_list.reset();
    m_fx.reset();
    m_dir.reset();
}

// The list ordered by description: Gaveta (20), Mesa (10), Puxador (30).
void FichaTecnicaRelatorioTest::openList()
{
    m_list = m_fx->openList(1);
}

// Ticks (or unticks) the print mark of these sheets' rows with the mouse.
void FichaTecnicaRelatorioTest::markSheets(const QList<double> &sheets)
{
    DbGrid *grid = m_list->DBTVFichaTecnica;
    db::Query &table = m_list->MainTable;
    // The row is searched by the sheet's key and not by a fixed position, because the list is
    // ordered by description. The table's row number is then used directly as the grid's row.
    const int id = table.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).index();
    for (const double sheet : sheets) {
        int row = 0;
        while (row < table.recordCount() && table.rowValue(row, id).toDouble() != sheet)
            ++row;
        // On failure this leaves only the helper: the test is recorded as failed, but its function
        // goes on to the next statement.
        QVERIFY2(row < table.recordCount(), qPrintable(QString::number(sheet)));
        // Column 5 holds the print mark. visualRect gives viewport coordinates, so the click must
        // be sent to the viewport and not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(row, 5));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

// Clicks "Imprime"; inside the preview (once it has produced the report, as it does
// when it opens) runs `inside`, then saves the pages as PDF and closes.
PrintRun FichaTecnicaRelatorioTest::print(const std::function<void(forms::TF_Preview &)> &inside)
{
    PrintRun run;
    run.pdf = m_dir->filePath(QStringLiteral("relatorio-%1.pdf").arg(++m_runs));
    // The answer has to be queued before the click at the end, since that click does not return
    // until the preview has closed. Capturing the local run by reference works for the same
    // reason: the callback finishes before this function returns.
    m_fx->ui().modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        auto *preview = qobject_cast<forms::TF_Preview *>(&dialog);
        if (!preview)
            return;
        showActive(*preview); // the page box takes the focus: the report is produced
        run.executed = preview->Executed;
        // Taken before the callback, so the document reflects the report as first produced,
        // whatever the callback does to the preview or the database.
        run.document = preview->ppViewer1->document();
        if (inside)
            inside(*preview);
        // The save button asks for its file name during the click, so the path must be scripted
        // beforehand.
        m_fx->ui().fileDialog().scriptPath(run.pdf);
        preview->B_SalvarPDF->click();
        preview->B_Sair->click();
    });
    // When this returns the preview has been closed and run is filled in. If another window came
    // up instead, run keeps its defaults and the PDF does not exist.
    QTest::mouseClick(m_list->B_Print, Qt::LeftButton);
    return run;
}

// The list opened, that sheet alone marked and printed.
PrintRun FichaTecnicaRelatorioTest::printOne(double sheet)
{
    openList();
    markSheets({sheet});
    return print();
}

// Does the work of print with real modal windows and typed input. Each expected window is
// registered before the click that opens it, because that click stays inside the window's event
// loop until it is closed.
PrintRun FichaTecnicaRelatorioTest::printAsTheUser(RealWindows &user, double sheet, QString *warning)
{
    using namespace userinput;
    PrintRun run;
    run.pdf = m_dir->filePath(QStringLiteral("impresso-%1.pdf").arg(++m_runs));
    openList();
    markSheets({sheet});
    user.answers().expect(QStringLiteral("F_Preview"), [&user, &run](QDialog &preview) {
        // The path is copied so that the inner callback holds its own value and does not depend on
        // run.
        const QString pdf = run.pdf;
        // Registered from inside the preview's callback, just ahead of the click on the save
        // button that brings the dialog up.
        user.answers().expect(QStringLiteral("SaveDialog"), [pdf](QDialog &save) {
            auto &name = child(save, QStringLiteral("fileNameEdit"));
            QTest::mouseClick(&name, Qt::LeftButton);
            typeText(name, pdf);
            pressKey(name, Qt::Key_Return);
        });
        click(preview, QStringLiteral("B_SalvarPDF"));
        // The cast is unchecked and relies on the window having been matched by the name
        // F_Preview.
        auto &shown = static_cast<forms::TF_Preview &>(preview);
        run.executed = shown.Executed;
        run.document = shown.ppViewer1->document();
        click(preview, QStringLiteral("B_Sair"));
    });
    // A warning is expected only when the caller asks for one. Callers also check user.faults()
    // after the run, so the two paths are both verified there.
    if (warning)
        user.expectMessage(QMessageBox::Ok, {}, warning);
    click(*m_list, QStringLiteral("B_Print"));
    return run;
}

// Collects errors and warnings in the order shown and leaves other kinds out, so a test may demand
// an empty list even if a purely informative message appeared.
QStringList FichaTecnicaRelatorioTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error || message.kind == MessageKind::Warning)
            texts << message.text;
    return texts;
}

void FichaTecnicaRelatorioTest::sheetsPrintInCodeOrderEachOnANewPage()
{
    // The grid shows Gaveta, Mesa, Puxador while the pages must come as 10, 20, 30. Page order can
    // therefore not be mistaken for grid order.
    openList();
    QTest::mouseClick(m_list->b_SelecionarTodos, Qt::LeftButton);

    // The footer's date is the day of printing: a run across midnight may print either day.
    const QDate dayBefore = QDate::currentDate();
    const PrintRun run = print();
    const QDate dayAfter = QDate::currentDate();

    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(m_fx->ui().modal().shown(), QStringList{QStringLiteral("F_Preview")});
    QVERIFY(run.executed);
    // Rows with key 1 are the sheets chosen for the report; all three must have been written for
    // this session.
    QCOMPARE(rows(QStringLiteral("select numero from korva.clausula_in where chave = 1 order by numero"),
                  QStringLiteral("NUMERO")),
             QStringLiteral("10;20;30"));
    const QList<PdfPage> pages = PdfText::words(run.pdf);
    QCOMPARE(pages.size(), 3);
    const QStringList headings{QStringLiteral("10 - Mesa"), QStringLiteral("20 - Gaveta"), QStringLiteral("30 - Puxador")};
    // Puxador has no product, so its list is empty and its section must run straight from the
    // column captions to the items title.
    const QStringList products[] = {{QStringLiteral("501 Mesa preta"), QStringLiteral("502 Mesa branca")},
                                    {QStringLiteral("503 Gaveta avulsa")},
                                    {}};
    const QStringList items[] = {
        {QStringLiteral("20 - Gaveta"), QStringLiteral("30 - Puxador"), QStringLiteral("1001 - Parafuso"),
         QStringLiteral("1003 - Madeira"), QStringLiteral("20 - Gaveta"), QStringLiteral("30 - Puxador"),
         QStringLiteral("1001 - Parafuso"), QStringLiteral("1003 - Madeira"), QStringLiteral("Ferragens"),
         QStringLiteral("1001 - Parafuso"), QStringLiteral("1002 - Tinta"), QStringLiteral("1003 - Madeira")},
        {QStringLiteral("30 - Puxador"), QStringLiteral("1001 - Parafuso"), QStringLiteral("1003 - Madeira")},
        {QStringLiteral("1001 - Parafuso")}};
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = textLines(pages[p]);
        // The colon separates the heading from the page title, which reads the same without it.
        // Finding exactly one such line proves that no second sheet begins on the page.
        QCOMPARE(lines.filter(QStringLiteral("Ficha Técnica:")), QStringList{QStringLiteral("Ficha Técnica: ") + headings[p]});
        QCOMPARE(lines.first(), QStringLiteral("Ficha Técnica"));
        const QString footer = QStringLiteral("Korva - Sistemas Corporativos - RB Emissão: %1 Pag.: %2");
        // The later day is tried first and the earlier one is the fallback. If neither fits, the
        // comparison below fails and shows the earlier day as the expected text.
        const QString printedDay = lines.last() == footer.arg(dayAfter.toString(QStringLiteral("dd/MM/yyyy"))).arg(p + 1)
                                       ? dayAfter.toString(QStringLiteral("dd/MM/yyyy"))
                                       : dayBefore.toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(lines.last(), footer.arg(printedDay).arg(p + 1));
        // indexOf gives -1 for a missing caption, which the added 1 turns into 0, so from > 0
        // proves the caption was found. For Puxador, from equals to and mid returns an empty list,
        // as expected.
        const qsizetype from = lines.indexOf(QStringLiteral("Código Descrição")) + 1;
        const qsizetype to = lines.indexOf(QStringLiteral("Itens"));
        QVERIFY(from > 0 && to >= from);
        QCOMPARE(lines.mid(from, to - from), products[p]);
        QCOMPARE(descriptions(itemLines(pages[p])), items[p]);
    }
}

void FichaTecnicaRelatorioTest::itemLinesFollowTheTreeLevelByLevel()
{
    const PrintRun run = printOne(10);

    QCOMPARE(run.document.pageCount(), 1);
    const QList<PrintedLine> lines = itemLines(PdfText::words(run.pdf).at(0));
    // Tree depth of each of the 12 lines in print order: two drawers as 1, 2, 3, 2, the group with
    // its material as 1, 2, then two plain materials.
    const QList<int> levels{1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 1, 1};
    QCOMPARE(lines.size(), levels.size());
    // The first line is at level 1 and serves as the yardstick. Comparing box heights as ratios
    // avoids depending on the font's metrics.
    const double baseHeight = lines[0].height;
    for (int i = 0; i < lines.size(); ++i) {
        const int level = levels[i];
        const QByteArray where = QStringLiteral("line %1: %2").arg(i).arg(lines[i].description).toUtf8();
        // Each level moves the description 3 mm to the right: 14.35 mm at level 1, 17.35 at level
        // 2 and 20.35 at level 3.
        QVERIFY2(std::abs(lines[i].left - (margin + level * 3 + 5)) < 0.3, where.constData());
        // Type size drops from 8 to 7 to 6 points and stays at 6 from level 3 on. The expected
        // ratios are 1, 0.875 and 0.75, far enough apart for the 0.02 tolerance to separate them.
        const double size = level == 1 ? 8 : level == 2 ? 7 : 6;
        QVERIFY2(std::abs(lines[i].height / baseHeight - size / 8) < 0.02, where.constData());
    }
    QCOMPARE(lines[0].quantidade, QStringLiteral("2"));
    QCOMPARE(lines[4].quantidade, QStringLiteral("1"));
    QCOMPARE(lines[9].quantidade, QStringLiteral("8"));
    // The quantity is the item's own and is not multiplied by its parent's: this Madeira sits
    // under the drawer used twice and still prints 0,75 with a decimal comma.
    QCOMPARE(lines[3].quantidade, QStringLiteral("0,75"));
    // Zero prints as a blank: the group, the paint, and every theoretical consumption but one.
    QCOMPARE(lines[8].quantidade, QString());
    QCOMPARE(lines[10].quantidade, QString());
    const PrintedLine &madeira = lines[11];
    QCOMPARE(madeira.quantidade + u'|' + madeira.consumoReal + u'|' + madeira.und + u'|' + madeira.cor,
             QStringLiteral("3,5|4,25|MT|Verde"));
    for (int i = 0; i < 11; ++i)
        QCOMPARE(lines[i].consumoReal, QString());
}

// The empty band of the level group prints before the first line and where the
// lines come back to level 1 after deeper ones, never between level-1 lines.
void FichaTecnicaRelatorioTest::levelGapOnlyWhereTheTreeComesBackToTheTop()
{
    const PrintRun run = printOne(10);

    // Only the two band kinds of interest are kept, in the order they were placed, so the whole
    // pattern can be compared as one string.
    QStringList sequence;
    for (const report::PlacedBand &band : run.document.page(0).bands())
        if (band.name == QLatin1String("ppGroupHeaderBand2"))
            sequence << QStringLiteral("gap");
        else if (band.name == QLatin1String("ppDetailBand3"))
            sequence << QStringLiteral("line");
    // The groups of lines are 4, 4, 2 and 2. The last pair is Tinta and Madeira, both at level 1,
    // and no gap separates them.
    QCOMPARE(sequence.join(u' '), QStringLiteral("gap line line line line gap line line line line gap line line "
                                                 "gap line line"));
    const auto gaps = run.document.page(0).bandsNamed(QStringLiteral("ppGroupHeaderBand2"));
    for (const report::PlacedBand *gap : gaps)
        QVERIFY(std::abs(gap->rect.height() - 2.381) < 1e-6);
    // On paper: three lines and a gap from the Ferragens line to the Tinta line, one
    // line pitch from Tinta to Madeira.
    const QList<PrintedLine> lines = itemLines(PdfText::words(run.pdf)[0]);
    QVERIFY(std::abs(lines[11].top - lines[10].top - 4.763) < 0.1);
    QVERIFY(std::abs(lines[10].top - lines[8].top - (2 * 4.763 + 2.381)) < 0.1);
}

void FichaTecnicaRelatorioTest::iconsAndTitleBarsOnTheRenderedPage()
{
    const PrintRun run = printOne(10);

    QList<PdfImage> icons = PdfText::images(run.pdf);
    QCOMPARE(icons.size(), 12); // one per item line, and no logo: the company has none
    for (const PdfImage &icon : icons)
        QCOMPARE(icon.size, QSize(16, 16));
    constexpr int dpi = 200;
    // Pixels per mm at the chosen resolution: 200 / 25.4, about 7.87. Every position in mm is
    // multiplied by this before it addresses the rendered image.
    const double px = dpi / 25.4;
    const QImage page = PdfText::render(run.pdf, 1, dpi);
    const QList<PdfPage> words = PdfText::words(run.pdf);
    for (const QString &title : {QStringLiteral("Produtos"), QStringLiteral("Itens")}) {
        const PdfWord *word = words[0].find(title);
        QVERIFY(word);
        // The sample is taken 40 mm to the right of the title word, at its mid height, so it hits
        // the bar's background and not a letter.
        const QPoint inBar(int((word->box.right() / pt + 40) * px), int(word->box.center().y() / pt * px));
        QCOMPARE(page.pixelColor(inBar), QColor(225, 225, 225));
    }
    // Each line's icon starts 3 mm further right per level: the first coloured pixel
    // of the line left of its description.
    const QList<PrintedLine> lines = itemLines(words[0]);
    const QList<int> levels{1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 1, 1};
    QList<double> iconLeft;
    for (const PrintedLine &line : lines) {
        // The scan stops 0.2 mm short of the description so that the edge of its first letter is
        // not taken for the icon.
        const int end = int((line.left - 0.2) * px);
        int left = end;
        // left only ever decreases, and the inner loop stops at its current value. After all the
        // pixel rows of the 3.2 mm strip it holds the leftmost dark pixel of the icon.
        for (int y = int(line.top * px); y < int((line.top + 3.2) * px); ++y)
            for (int x = int(margin * px); x < left; ++x)
                if (page.pixelColor(x, y).lightness() < 200)
                    left = x;
        // If left is still equal to end, no dark pixel was met in the strip.
        QVERIFY2(left < end, qPrintable(QStringLiteral("no icon before ") + line.description));
        iconLeft << left / px;
    }
    // Positions are compared with the first icon's, which cancels any pale border inside the
    // picture: 3 mm are expected at level 2 and 6 mm at level 3.
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(std::abs(iconLeft[i] - iconLeft[0] - 3 * (levels[i] - 1)) < 0.35,
                 qPrintable(QStringLiteral("%1 at %2 mm").arg(lines[i].description).arg(iconLeft[i])));
    // Ties the relative positions to the page: the first icon's dark part must begin between 9.25
    // and 10.85 mm from the left edge.
    QVERIFY(iconLeft[0] >= margin + 3 - 0.1 && iconLeft[0] < margin + 3 + 1.5);
}

void FichaTecnicaRelatorioTest::itemRowsOfTheSheetPreparedLast()
{
    openList();
    // Two sheets are prepared in a row to show that the second replaces the rows of the first and
    // does not add to them.
    m_list->FiltraItensTreeView(20);
    m_list->FiltraItensTreeView(10);

    // Each text is "000", then the level, then the line's position from 0. Dropping the first four
    // characters leaves the position, and to_number is needed so that 10 and 11 come after 9.
    const QString order = QStringLiteral("select numero, caracter from korva.clausula_in where chave = 2 "
                                         "order by to_number(substr(caracter, 5, 50))");
    // For example, 1031|00029 is level 2 at position 9, and 105|000111 is level 1 at position 11.
    // Item 301 appears twice, at positions 2 and 6, so the item number alone does not identify a
    // row.
    QCOMPARE(rows(order, QStringLiteral("NUMERO|CARACTER")),
             QStringLiteral("101|00010;201|00021;301|00032;202|00023;102|00014;201|00025;301|00036;202|00027;"
                            "103|00018;1031|00029;104|000110;105|000111"));
    // Checks the composition with a two-digit position at a deeper level: "000", level 2, position
    // 15.
    QCOMPARE(ItemSelectionRows::caracter(2, 15), QStringLiteral("000215"));
}

// The rows of a sheet go in as a whole: a failure among them leaves those of the
// sheet prepared before.
void FichaTecnicaRelatorioTest::failedItemRowsLeaveThoseOfTheSheetBefore()
{
    openList();
    m_list->FiltraItensTreeView(20);
    // Ordered by the text itself, so the rows come grouped by level. It only needs to be a stable
    // order, because the same query is repeated after the failure.
    const QString before = rows(QStringLiteral("select numero, caracter from korva.clausula_in where chave = 2 "
                                               "order by caracter"),
                                QStringLiteral("NUMERO|CARACTER"));
    QCOMPARE(before, QStringLiteral("201|00010;202|00012;301|00021"));
    // The first preparation of Mesa under this plan just counts statements, so the failure can be
    // placed from the end of the sequence without knowing how many statements come before the
    // inserts.
    auto plan = std::make_shared<db::FaultPlan>();
    m_fx->db().setFaultPlan(plan);
    m_list->FiltraItensTreeView(10);
    const int statements = plan->statementsSeen(); // ... 12 inserts, the commit
    plan->clear();
    // Puts Gaveta's rows back after the counting run, so that the state to be preserved is again
    // the one held in before. The second clear restarts the count for the run that is to fail.
    m_list->FiltraItensTreeView(20);
    plan->clear();
    // By this point the old rows have been deleted and several new ones inserted, so only a
    // rollback of the whole unit can give the expected result.
    plan->failStatement(statements - 4); // the tenth insert of Mesa's twelve

    QVERIFY_THROWS_EXCEPTION(std::exception, m_list->FiltraItensTreeView(10));

    // Confirms that the exception came from the planned failure and not from some other error.
    QCOMPARE(plan->failuresInjected(), 1);
    // The plan is removed before the checks, so their own queries run undisturbed. The session
    // must also be out of its transaction, otherwise the rows read could be an unfinished state.
    m_fx->db().setFaultPlan(nullptr);
    QVERIFY(!m_fx->db().inTransaction());
    QCOMPARE(rows(QStringLiteral("select numero, caracter from korva.clausula_in where chave = 2 order by caracter"),
                  QStringLiteral("NUMERO|CARACTER")),
             before);
}

void FichaTecnicaRelatorioTest::markSetJustBeforePrintingCounts()
{
    openList();
    // Nothing is done between the click on the mark and the print button, so the mark has to take
    // effect without the user leaving the row first.
    markSheets({30}); // Puxador, the mark stored as the cell is clicked

    const PrintRun run = print();

    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(run.document.pageCount(), 1);
    QCOMPARE(run.document.texts(QStringLiteral("ppDBFicha")), QStringList{QStringLiteral("30 - Puxador")});
    QCOMPARE(rows(QStringLiteral("select numero from korva.clausula_in where chave = 1"), QStringLiteral("NUMERO")),
             QStringLiteral("30"));
}

void FichaTecnicaRelatorioTest::noMarkShowsTheErrorAndDeletesOnlyOwnRows()
{
    openList();
    const std::unique_ptr<ExtraConnection> other = m_fx->connectAgain();
    // The other session gets a row with the same key 1 but a different sheet, which makes it
    // visible whether the delete reaches beyond this session.
    other->db().execSql(QStringLiteral("INSERT INTO korva.clausula_in (chave, numero) VALUES (1, 20)"));
    m_fx->run(QStringLiteral("INSERT INTO korva.clausula_in (chave, numero) VALUES (1, 10)"));
    // A row with key 2 stands for items prepared earlier. It must survive, because without a
    // marked sheet only the key 1 rows are cleared.
    m_fx->run(QStringLiteral("INSERT INTO korva.clausula_in (chave, numero) VALUES (2, 101)"));
    markSheets({20});
    markSheets({20}); // ticked and unticked again

    // Clicked directly and not through print, which would queue an answer for a preview that does
    // not open here.
    QTest::mouseClick(m_list->B_Print, Qt::LeftButton);

    QCOMPARE(errors(), QStringList{noMarkMessage});
    QVERIFY(m_fx->ui().modal().shown().isEmpty());
    // After the message the focus has to be back on the grid, where the user can set the missing
    // mark.
    QCOMPARE(QApplication::focusWidget(), m_list->DBTVFichaTecnica);
    QCOMPARE(rows(QStringLiteral("select chave, numero from korva.clausula_in order by chave"),
                  QStringLiteral("CHAVE|NUMERO")),
             QStringLiteral("2|101"));
    QCOMPARE(rowsText(*other->db().openQuery(QStringLiteral("select chave, numero from korva.clausula_in")),
                      QStringLiteral("CHAVE|NUMERO")),
             QStringLiteral("1|20"));
}

namespace {

// Another planner's program on the same database, preparing the report of one sheet
// with the statements of the module's routines and the same tree builder.
class OtherPlanner {
public:
    explicit OtherPlanner(std::unique_ptr<ExtraConnection> connection) : m_connection(std::move(connection))
    {
        // Prepares the tree's columns once, before the first build; the same tree is then used for
        // every later call of prepare.
        setUpItemTree(m_tree);
    }

    void prepare(double sheet)
    {
        db::Database &db = m_connection->db();
        // The previous choice is removed first, so repeated calls leave a single marked sheet in
        // this session.
        db.execSql(QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{QStringLiteral("Chave"), 1}});
        db.execSql(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
                   {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QString::number(sheet)}});
        db::Query items(&db);
        items.setSql(korva::sheets::QItemSql());
        // The parameter must be set before open, as the item query selects by sheet.
        items.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheet;
        items.open();
        ItemTreeBuilder builder(m_tree, db);
        // The tree has to be complete, since the selection rows are written from its nodes and a
        // cut tree would silently shorten the report.
        QVERIFY(!builder.create_menu(items, sheet).stopped);
        // Removing the old item rows and inserting the new ones form one unit, so a failure
        // between them does not leave the session with half a sheet.
        db.startTransaction();
        db.execSql(QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{QStringLiteral("Chave"), 2}});
        ItemSelectionRows(m_tree).insert(db);
        db.commit();
    }

    // The marked sheets and the items as the report's statements read them here.
    QString report()
    {
        // Neither statement is given a parameter: what they return depends on the selection rows
        // of the session that runs them. The sheet comes before the slash, its items with their
        // levels after it.
        return rowsText(*m_connection->db().openQuery(korva::sheets::QRelatorioSql().join(u'\n')),
                        QStringLiteral("DESCRICAO_FICHA_TECNICA"))
             + u'/'
             + rowsText(*m_connection->db().openQuery(korva::sheets::QRelatorioItensSql().join(u'\n')),
                        QStringLiteral("VALOR_LEVEL|DESCRICAO_ITEM"));
    }

private:
    std::unique_ptr<ExtraConnection> m_connection;
    ColumnTree m_tree;
};

} // namespace

void FichaTecnicaRelatorioTest::twoSessionsEachReadTheirOwnRows()
{
    openList();
    OtherPlanner other(m_fx->connectAgain());
    other.prepare(20);
    const QString othersReport =
        QStringLiteral("20 - Gaveta/1|30 - Puxador;2|1001 - Parafuso;1|1003 - Madeira");
    // Establishes the other session's result before this one prints, so that a later difference
    // can be blamed on the printing.
    QCOMPARE(other.report(), othersReport);
    markSheets({30});

    QString othersReportWhilePrinting;
    // Runs when this session has written its rows and produced the report but has not saved the
    // PDF yet. The other session is read first and prepared again afterwards; the reverse order
    // would hide a loss caused by the printing.
    const PrintRun run = print([&](forms::TF_Preview &) {
        othersReportWhilePrinting = other.report();
        other.prepare(20); // the other planner prints again meanwhile
    });

    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(othersReportWhilePrinting, othersReport);
    QCOMPARE(run.document.texts(QStringLiteral("ppDBFicha")), QStringList{QStringLiteral("30 - Puxador")});
    QCOMPARE(run.document.texts(QStringLiteral("ppDBDescricao")), QStringList{QStringLiteral("1001 - Parafuso")});
    // The report's own statements are run again on this session after the print, to show that the
    // other planner's second preparation left its rows alone.
    QCOMPARE(rows(korva::sheets::QRelatorioSql().join(u'\n'), QStringLiteral("DESCRICAO_FICHA_TECNICA")),
             QStringLiteral("30 - Puxador"));
    QCOMPARE(rows(korva::sheets::QRelatorioItensSql().join(u'\n'), QStringLiteral("VALOR_LEVEL|DESCRICAO_ITEM")),
             QStringLiteral("1|1001 - Parafuso"));
    QCOMPARE(other.report(), othersReport);
}

void FichaTecnicaRelatorioTest::logo_data()
{
    QTest::addColumn<QString>("company"); // none, no logo, broken, logo
    QTest::newRow("no company row") << "none";
    QTest::newRow("company without a logo") << "no logo";
    QTest::newRow("broken logo image") << "broken";
    QTest::newRow("logo") << "logo";
}

void FichaTecnicaRelatorioTest::logo()
{
    QFETCH(QString, company);
    if (company != QLatin1String("none")) {
        QByteArray bytes;
        // The bytes begin with a valid PNG signature but hold no image, so the failure occurs
        // while decoding and not while recognising the format.
        if (company == QLatin1String("broken"))
            bytes = QByteArrayLiteral("\x89PNG\r\n\x1a\n not a picture");
        else if (company == QLatin1String("logo"))
            bytes = pngOf(QSize(60, 20), QColor(200, 30, 30));
        // An empty array is stored as null, which is the case of a company without a logo; the
        // broken and the good image go in as bytes.
        m_fx->run(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) "
                                 "values (1, 'Fábrica', :logo)"),
                  {{QStringLiteral("logo"), bytes.isEmpty() ? QVariant() : QVariant(bytes)}});
        // Selects the company once its row exists. In the "none" case this call is skipped too.
        korva::DataModule_Library->SetEmpresa(1);
    }
    openList();
    // Marked in the order 20, 10, while the pages are expected as 10, 20.
    markSheets({20, 10});

    const PrintRun run = print();

    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(run.document.pageCount(), 2);
    // The item icons are images in the same PDF, so only pictures of the logo's own size are
    // counted.
    int logos = 0;
    for (const PdfImage &image : PdfText::images(run.pdf))
        if (image.size == QSize(60, 20))
            ++logos;
    QCOMPARE(logos, company == QLatin1String("logo") ? 2 : 0); // in the header of every page
    const QList<PdfPage> pages = PdfText::words(run.pdf);
    // The first two text lines must be the same in all four cases: a missing or undecodable logo
    // may not disturb the header.
    for (int p = 0; p < pages.size(); ++p)
        QCOMPARE(textLines(pages[p]).mid(0, 2),
                 QStringList({QStringLiteral("Ficha Técnica"),
                              QStringLiteral("Ficha Técnica: ") + (p == 0 ? QStringLiteral("10 - Mesa") : QStringLiteral("20 - Gaveta"))}));
}

void FichaTecnicaRelatorioTest::longDescriptionsStayInTheirColumn()
{
    const QString longText = QStringLiteral("Conjunto de ferragens para montagem do tampo e das laterais com "
                                            "parafusos cavilhas e cantoneiras");
    QVERIFY(longText.size() <= 100);
    // The same long text is given to the group in item 103 and to sheet 30, so wrapping is tested
    // at two indents and two type sizes.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica_item set descricao = :d where id_ficha_tecnica_item = 103"),
              {{QStringLiteral("d"), longText}});
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set descricao = :d where id_ficha_tecnica = 30"),
              {{QStringLiteral("d"), longText}});
    const PrintRun run = printOne(10);

    QCOMPARE(run.document.pageCount(), 1);
    const QList<PdfPage> pages = PdfText::words(run.pdf);
    const QList<PrintedLine> lines = itemLines(pages[0]);
    // Twice at level 2 (the handle of each drawer), once at level 1 (the group), each
    // broken into lines that start where its first line does and end before the
    // planned consumption's column.
    const QString all = descriptions(lines).join(u' ');
    // Joining the rows with spaces undoes the wrapping. The full text is found again only if its
    // parts follow each other directly with no other line between them. The count of 3 below
    // includes these 2.
    QCOMPARE(all.count(QStringLiteral("30 - ") + longText), 2);
    QCOMPARE(all.count(longText), 3);
    // There are 12 items, and each of the three long descriptions needs at least one extra row: 12
    // + 3 = 15.
    QVERIFY2(lines.size() >= 15, qPrintable(QString::number(lines.size())));
    for (const PrintedLine &line : lines) {
        // A description word that had spilled over the border would be sorted into one of these
        // cells and start with a letter.
        QVERIFY2(line.quantidade.isEmpty() || line.quantidade.front().isDigit(), qPrintable(line.quantidade));
        QVERIFY2(line.consumoReal.isEmpty() || line.consumoReal.front().isDigit(), qPrintable(line.consumoReal));
    }
    // Checks the right edge of each single word too, which would catch a spill even if the word
    // still counted as part of the description.
    for (const PdfWord &word : pages[0].words)
        if (longText.split(u' ').contains(word.text))
            QVERIFY2(word.box.right() / pt <= quantityLeft + 0.05, qPrintable(word.text));
    QVERIFY(errors().isEmpty());
}

void FichaTecnicaRelatorioTest::cutCyclePrintsItsMark()
{
    // Puxador holds Gaveta, which holds Puxador: below Mesa the second Gaveta is cut.
    m_fx->addItem(302, 30, QStringLiteral("C"), QVariant(), QVariant(), 20.0, QString(), 1, 2);
    // Puxador is the printed sheet itself, so the cycle closes when it turns up again below
    // Gaveta. That second Puxador prints with the mark and none of its items follow it.
    const PrintRun run = printOne(30);

    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    const QList<PrintedLine> lines = itemLines(PdfText::words(run.pdf)[0]);
    // Gaveta, item 302, comes ahead of Puxador's own material 301, with its branch printed in full
    // before that material.
    QCOMPARE(descriptions(lines), QStringList({QStringLiteral("20 - Gaveta"), QStringLiteral("30 - Puxador (ciclo)"),
                                               QStringLiteral("1003 - Madeira"), QStringLiteral("1001 - Parafuso")}));
    // The marked line is still placed as an ordinary level 2 line, at 6.35 + 6 + 5 = 17.35 mm.
    QVERIFY(std::abs(lines[1].left - (margin + 2 * 3 + 5)) < 0.3);
}

void FichaTecnicaRelatorioTest::savedPdfHasThePagesAPdfPrinterGets()
{
    // The logo is included so that the comparison of images covers the header as well as the item
    // icons.
    m_fx->run(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) "
                             "values (1, 'Fábrica', :logo)"),
              {{QStringLiteral("logo"), pngOf(QSize(60, 20), QColor(20, 90, 160))}});
    korva::DataModule_Library->SetEmpresa(1);
    openList();
    QTest::mouseClick(m_list->b_SelecionarTodos, Qt::LeftButton);
    const QString printed = m_dir->filePath(QStringLiteral("impresso.pdf"));
    int printCalls = 0;

    const PrintRun run = print([&](forms::TF_Preview &preview) {
        auto service = std::make_unique<PdfPrintService>(printed);
        // Ownership passes to the viewer in the next statement, so a plain pointer is kept to read
        // the call count. It is used only inside this callback, while the preview is alive.
        PdfPrintService *printer = service.get();
        preview.ppViewer1->setPrintService(std::move(service));
        preview.B_Imprime->click();
        printCalls = printer->calls;
    });

    QCOMPARE(printCalls, 1);
    const QList<PdfPage> saved = PdfText::words(run.pdf);
    const QList<PdfPage> onPrinter = PdfText::words(printed);
    QCOMPARE(saved.size(), 3);
    QCOMPARE(onPrinter.size(), saved.size());
    for (int p = 0; p < saved.size(); ++p) {
        // Comparing the texts first also guarantees equal word counts, so indexing both pages with
        // w below stays in range.
        QCOMPARE(onPrinter[p].texts(), saved[p].texts());
        QCOMPARE(onPrinter[p].size, saved[p].size);
        for (int w = 0; w < saved[p].words.size(); ++w) {
            // The boxes are in points, so the 0.5 allowed is less than 0.2 mm.
            const QRectF a = saved[p].words[w].box;
            const QRectF b = onPrinter[p].words[w].box;
            QVERIFY2(std::abs(a.left() - b.left()) < 0.5 && std::abs(a.top() - b.top()) < 0.5,
                     qPrintable(saved[p].words[w].text));
        }
    }
    QList<QSize> savedImages, printedImages;
    for (const PdfImage &image : PdfText::images(run.pdf))
        savedImages << image.size;
    for (const PdfImage &image : PdfText::images(printed))
        printedImages << image.size;
    QCOMPARE(printedImages, savedImages);
    // A coarse rendering is enough here, since text and positions were compared above; this
    // catches differences in bars, lines and pictures. Equal image sizes are required before
    // pixels are read pairwise.
    const QImage a = PdfText::render(run.pdf, 1, 50);
    const QImage b = PdfText::render(printed, 1, 50);
    QCOMPARE(a.size(), b.size());
    // Only clear differences count, more than 48 of 255 grey levels, and fewer than one pixel in
    // 200 may differ, which leaves room for edge smoothing.
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 48)
                ++differing;
    QVERIFY2(differing < a.width() * a.height() / 200, qPrintable(QString::number(differing)));
}

void FichaTecnicaRelatorioTest::treeCutBySizeGuardPrintsTheScreensMessage_data()
{
    QTest::addColumn<QByteArray>("limit");
    QTest::addColumn<QStringList>("items");
    const QStringList firstGaveta{QStringLiteral("20 - Gaveta"), QStringLiteral("30 - Puxador"),
                                  QStringLiteral("1001 - Parafuso"), QStringLiteral("1003 - Madeira")};
    const QStringList own{QStringLiteral("Ferragens"), QStringLiteral("1001 - Parafuso"), QStringLiteral("1002 - Tinta"),
                          QStringLiteral("1003 - Madeira")};
    // With room for 9 nodes the lines are 4 for the first drawer, 1 for the second and 4 for
    // Mesa's remaining items. The cut takes away a component's contents but not the lines that
    // follow it.
    QTest::newRow("the second drawer left unexpanded") << QByteArray("9")
                                                       << firstGaveta + QStringList{QStringLiteral("20 - Gaveta")} + own;
    // The limit equals the tree's size, 4 + 4 + 4 = 12, which shows that a tree that just fits is
    // not reported as cut.
    QTest::newRow("room for the whole tree") << QByteArray("12") << firstGaveta + firstGaveta + own;
}

// KORVA_MAX_TREE_NODES below the size of Mesa's tree: the warning the editor shows for
// the cut tree comes up while the report is produced, and the sheet's items end with it
// on paper too; a tree that fits prints no such line.
void FichaTecnicaRelatorioTest::treeCutBySizeGuardPrintsTheScreensMessage()
{
    QFETCH(QByteArray, limit);
    QFETCH(QStringList, items);
    const bool cut = limit == "9";
    // Set before the list is opened and the tree built, so the limit is in force for the whole
    // run.
    qputenv("KORVA_MAX_TREE_NODES", limit);
    // The guard removes the variable even when a failed check returns early; otherwise the limit
    // would carry over into the tests that follow.
    const auto unset = qScopeGuard([] { qunsetenv("KORVA_MAX_TREE_NODES"); });
    RealWindows user;
    QString warning;

    const PrintRun run = printAsTheUser(user, 10, cut ? &warning : nullptr);

    QVERIFY2(user.faults().isEmpty(), qPrintable(user.faults()));
    QVERIFY(run.executed);
    const QString message = QStringLiteral("A árvore de itens chegou ao limite de %1 nós. A expansão dos componentes foi "
                                           "interrompida e há componentes mostrados sem os seus itens.")
                                .arg(QString::fromLatin1(limit));
    QCOMPARE(warning, cut ? message : QString());
    QCOMPARE(run.document.texts(QStringLiteral("ppDBDescricao")), items);
    // The label must be absent from the laid-out pages when nothing was cut, not merely blank.
    QCOMPARE(run.document.texts(QStringLiteral("ppLabelLimite")), cut ? QStringList{message} : QStringList{});
    // On paper: the message below the last item line, before the page footer.
    const QList<PdfPage> pages = PdfText::words(run.pdf);
    QCOMPARE(pages.size(), 1);
    const QString page = textLines(pages[0]).join(u' ');
    // Checking one continuous piece of text proves the order and that nothing lies between: last
    // item, then the message if cut, then the footer.
    QVERIFY2(page.contains(QStringLiteral("1003 - Madeira 3,5 4,25 MT Verde ")
                           + (cut ? message + u' ' : QString()) + QStringLiteral("Korva - Sistemas Corporativos")),
             qPrintable(page));
}

void FichaTecnicaRelatorioTest::quantitiesPrintAsTheTreeWritesThem_data()
{
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<double>("consumoReal");
    QTest::addColumn<QString>("printed"); // "previsto|real"
    // The values are all different from zero, because a zero would print as a blank and leave
    // nothing to compare.
    QTest::newRow("seven decimal places") << 0.1234567 << 2.5 << "0,1234567|2,5";
    // Three digits before the comma and twelve after it make fifteen. The small value next to it
    // must appear as plain decimals, not in exponent form.
    QTest::newRow("fifteen significant digits") << 123.456789012345 << 0.000123 << "123,456789012345|0,000123";
    QTest::newRow("no thousands separator") << 1234567.25 << 1000.0 << "1234567,25|1000";
}

// The planned and theoretical consumptions of Madeira, printed digit for digit as the
// item tree of the editor shows them.
void FichaTecnicaRelatorioTest::quantitiesPrintAsTheTreeWritesThem()
{
    QFETCH(double, quantidade);
    QFETCH(double, consumoReal);
    QFETCH(QString, printed);
    // Changes only item 105, the last line of Mesa, so the rest of the report keeps its known
    // shape.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica_item set quantidade = :q, consumo_real = :c "
                             "where id_ficha_tecnica_item = 105"),
              {{QStringLiteral("q"), quantidade}, {QStringLiteral("c"), consumoReal}});
    RealWindows user;

    const PrintRun run = printAsTheUser(user, 10);

    QVERIFY2(user.faults().isEmpty(), qPrintable(user.faults()));
    const QList<PrintedLine> lines = itemLines(PdfText::words(run.pdf).at(0));
    // Twelve rows also means that the long numbers did not wrap onto an extra line.
    QCOMPARE(lines.size(), 12);
    const PrintedLine &madeira = lines[11];
    QCOMPARE(madeira.description, QStringLiteral("1003 - Madeira"));
    QCOMPARE(madeira.quantidade + u'|' + madeira.consumoReal, printed);
    // The tree the report was built from: its node of the item, cells 2 and 5.
    const QTreeWidget &tree = *m_list->F_FichaTecnicaDetalhe->TreeList1;
    // Without the recursive flag the search covers top-level nodes only, so the Madeira inside
    // each drawer is not found and one match is expected. The node's text has no code in front,
    // unlike the printed description.
    const QList<QTreeWidgetItem *> nodes = tree.findItems(QStringLiteral("Madeira"), Qt::MatchExactly, 0);
    QCOMPARE(nodes.size(), 1);
    // Comparing the tree with the same string as the paper ties the two together, so a change of
    // number format in just one of them fails here.
    QCOMPARE(nodes[0]->text(1) + u'|' + nodes[0]->text(4), printed);
}

// Creates the QApplication the windows need and runs the tests. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(FichaTecnicaRelatorioTest)
#include "tst_fichatecnicarelatorio.moc"
