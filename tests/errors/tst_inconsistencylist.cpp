/*
 * Checks the window that lists accounting inconsistencies, from its statement and grid to the
 * printed report. The window opens its query while it is being created, so a test puts rows in the
 * table first and calls createList() afterwards. The report is examined twice: reportLayout
 * measures a laid out page in millimetres, and the print test saves a PDF from the preview and
 * reads its words back. Rows go in by direct inserts, without passing through the error dialog.
 */
#include "Database.h"
#include "DbGrid.h"
#include "ErrorsFixture.h"
#include "FormFactory.h"
#include "Label.h"
#include "PageViewer.h"
#include "PdfText.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SkipOrFail.h"
#include "U_KORVA.h"
#include "U_Preview.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace korva;

class InconsistencyListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndStatement();
    void gridColumns();
    void headerTextsFromTheSession();
    void footerCountsWithThousandsSeparator();
    void escapeClosesThroughTheExitButton();
    void printButtonIsThere();
    void reportLayout();
    void printShowsTheReportInThePreview();

private:
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> createList();
    void addRows(int count, int longRow);
    static QString longDescription();

    std::unique_ptr<test::ErrorsFixture> m_fixture;
};

void InconsistencyListTest::initTestCase()
{
    // The footer total depends on this: with Brazilian settings 1234 is written 1.234. It is set
    // before the first form is created.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void InconsistencyListTest::init()
{
    m_fixture = std::make_unique<test::ErrorsFixture>();
}

void InconsistencyListTest::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> InconsistencyListTest::createList()
{
    return forms::createForm<TF_ProcessarContabilizacaoInconsistencia>();
}

QString InconsistencyListTest::longDescription()
{
    QStringList words;
    // The text comes to 782 characters: 711 for the 60 numbered words, 59 spaces between them and
    // 12 for start and end. The numbers make a lost or repeated word visible in the printed
    // report.
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("lançamento%1").arg(i);
    return QStringLiteral("Início ") + words.join(u' ') + QStringLiteral(" fim.");
}

// Rows of the last accounting run, straight on the connection; the row numbered
// longRow gets the long description.
void InconsistencyListTest::addRows(int count, int longRow)
{
    QSqlQuery insert(m_fixture->session().connection());
    // The quotes keep the dot inside a single table name. The five placeholders after the fixed
    // company 2 are filled by position, so the bind calls below must keep the column order.
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO \"korva_fis.inconsistencia_contabilizacao\" "
                                          "(codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES (2, ?, ?, ?, ?, ?)")));
    for (int row = 1; row <= count; ++row) {
        insert.addBindValue(QStringLiteral("2025-03-01 00:00:00"));
        insert.addBindValue(1000 + row);
        // All rows share one date, so this text decides the sort order. Zero padding makes it
        // follow the row number: NF0002 comes before NF0010, while NF2 would come after NF10.
        insert.addBindValue(QStringLiteral("NF%1").arg(row, 4, 10, QChar(u'0')));
        insert.addBindValue(QStringLiteral("DOC-%1").arg(row, 4, 10, QChar(u'0')));
        // Rows are numbered from 1, so longRow 0 means no long description.
        insert.addBindValue(row == longRow ? longDescription() : QStringLiteral("Conta %1 sem contrapartida").arg(row));
        // A failure returns from this helper alone; the caller carries on with fewer rows.
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
}

void InconsistencyListTest::windowAndStatement()
{
    const auto form = createList();
    QCOMPARE(form->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    QCOMPARE(form->size(), QSize(885, 560));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The alias descricao is cut at 250 characters, while i.* still carries the full
    // descricao_erro, which the report needs to print long texts whole.
    QCOMPARE(form->Q_Inconsistencia.sql(), (QStringList{QStringLiteral("select i.*,"),
                                                        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                                        QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
                                                        QStringLiteral("order by i.data,"),
                                                        QStringLiteral("         i.especie")}));
    QVERIFY(form->Q_Inconsistencia.isActive()); // open as soon as the window exists
    QCOMPARE(form->DS_Inconsistencia.dataSet(), &form->Q_Inconsistencia);
    QCOMPARE(form->cxGrid1->dataSource(), &form->DS_Inconsistencia);
}

void InconsistencyListTest::gridColumns()
{
    const auto form = createList();
    const QStringList captions{QStringLiteral("Empresa"), QStringLiteral("Data"),      QStringLiteral("Chave"),
                               QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const QStringList fields{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),      QStringLiteral("CHAVE"),
                             QStringLiteral("ESPECIE"),        QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO")};
    // Five widths for six columns: the last one stretches to fill the grid, so its width is not
    // fixed.
    const QList<int> widths{76, 74, 69, 126, 146};
    QCOMPARE(form->cxGrid1->columns().size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(form->cxGrid1->column(i).caption, captions[i]);
        QCOMPARE(form->cxGrid1->column(i).fieldName, fields[i]);
        QCOMPARE(form->cxGrid1->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
        QCOMPARE(form->cxGrid1->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        if (i < widths.size())
            QCOMPARE(form->cxGrid1->columnWidth(i), widths[i]);
    }
    QVERIFY(form->cxGrid1->horizontalHeader()->stretchLastSection());
    QVERIFY(!form->cxGrid1->isPlainGrid());
    // The ,0 part gives digit grouping without decimals: 1234 rows are shown as Total:1.234 under
    // the Brazilian locale.
    QCOMPARE(form->cxGrid1->column(0).footerFormat, QStringLiteral("Total:,0"));
}

void InconsistencyListTest::headerTextsFromTheSession()
{
    const auto form = createList();
    QCOMPARE(form->sEmpresaContabil, QStringLiteral("KORVA MóVEIS LTDA")); // company 2, a..z upper-cased
    // Both dates must have the dd/MM/yyyy form, but just the first is compared with the server's
    // date; the second is left open.
    static const QRegularExpression period(QStringLiteral("^(\\d{2}/\\d{2}/\\d{4}) a (\\d{2}/\\d{2}/\\d{4})$"));
    const QRegularExpressionMatch match = period.match(form->sPeriodoContabil);
    QVERIFY2(match.hasMatch(), qPrintable(form->sPeriodoContabil));
    QCOMPARE(match.captured(1), DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy")));
}

void InconsistencyListTest::footerCountsWithThousandsSeparator()
{
    // Straight on the connection: the rows are only the fixture.
    QSqlQuery insert(m_fixture->session().connection());
    // The recursive query counts k from 1 to 1234 and inserts one row per value in a single
    // statement. More than 999 rows are needed for the footer to show a separator.
    QVERIFY2(insert.exec(QStringLiteral(
                 "INSERT INTO \"korva_fis.inconsistencia_contabilizacao\" (codigo_empresa, chave, especie) "
                 "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1234) "
                 "SELECT 2, k, 'NF' FROM n")),
             qPrintable(insert.lastError().text()));
    const auto form = createList();
    QCOMPARE(form->Q_Inconsistencia.recordCount(), 1234);
    QCOMPARE(form->cxGrid1->footerText(0), QStringLiteral("Total:1.234"));
}

void InconsistencyListTest::escapeClosesThroughTheExitButton()
{
    const auto form = createList();
    bool openAfter = true;
    // The result would be 77 if the window were still open after the step, so Rejected below shows
    // that Escape closed it.
    m_fixture->ui().modal().respond(77, [&](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfter = dialog.isVisible();
    });
    QCOMPARE(m_fixture->ui().modal().exec(*form), int(QDialog::Rejected));
    QVERIFY(!openAfter);
}

void InconsistencyListTest::printButtonIsThere()
{
    const auto form = createList();
    QCOMPARE(form->B_Imprime->objectName(), QStringLiteral("B_Imprime"));
    QCOMPARE(form->B_Imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(form->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    QVERIFY(form->ToolBar1->isAncestorOf(form->B_Imprime));
}

void InconsistencyListTest::reportLayout()
{
    addRows(3, 0);
    const auto form = createList();
    // A fixed print time gives the page a predictable issue date, 05/03/2025.
    form->Relatorio.setPrintTime(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));

    const report::ReportDocument document = report::ReportLayout::run(form->Relatorio);

    QCOMPARE(form->Relatorio.query(), &form->Q_Inconsistencia);
    QCOMPARE(document.pageSetup().pageSize(), QSizeF(210, 297));
    QCOMPARE(document.pageSetup().margins(), QMarginsF(6.35, 6.35, 6.35, 19.05));
    const report::ReportPage &page = document.page(0);
    const auto at = [&](const QString &name) { return page.item(name)->rect; };
    // Sums such as 6.35 + 99.7 + 97.1 are not exact in binary, so positions are compared with a
    // tolerance far below a visible distance.
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    // Positions from the left margin (6.35 mm) and from each band's top.
    QVERIFY(near(at(QStringLiteral("ppTitulo")).right(), 6.35 + 99.7 + 97.1));
    QVERIFY(near(at(QStringLiteral("ppTitulo")).top(), 6.35 + 11.4));
    QCOMPARE(page.item(QStringLiteral("ppTitulo"))->font.pointSizeF(), 14.0);
    QVERIFY(page.item(QStringLiteral("ppTitulo"))->font.bold());
    QVERIFY(near(at(QStringLiteral("pplbEmpresa")).left(), 6.35 + 15.6));
    QVERIFY(page.item(QStringLiteral("ppEmpresa"))->font.italic());
    QVERIFY(near(at(QStringLiteral("ppColDescricao")).left(), 6.35 + 108.0));
    QVERIFY(near(at(QStringLiteral("ppLinhaColunas2")).top(), 6.35 + 37.3));
    QVERIFY(near(at(QStringLiteral("ppLinhaColunas2")).width(), 202.1));
    // The first detail row starts at 44.45 mm, 0.8 mm below the rule at 43.65 mm.
    QVERIFY(near(page.band(QStringLiteral("ppDetailBand1"))->rect.top(), 6.35 + 38.1));
    QVERIFY(near(page.band(QStringLiteral("ppDetailBand1"))->rect.height(), 3.7));
    // Measured up from the paper's lower edge: 297 less the 19.05 bottom margin and 5.0 gives
    // 272.95 mm. The print test uses the same limit.
    QVERIFY(near(page.band(QStringLiteral("ppFooterBand1"))->rect.top(), 297 - 19.05 - 5.0));
    QVERIFY(near(at(QStringLiteral("ppPagina")).right(), 6.35 + 195.0 + 7.1));
    QCOMPARE(page.texts(QStringLiteral("ppDataEmissao")), QStringList{QStringLiteral("05/03/2025")});
    QCOMPARE(page.texts(QStringLiteral("ppDBDATA")).first(), QStringLiteral("01/03/2025"));
    QCOMPARE(page.texts(QStringLiteral("pplbEmpresa")), QStringList{form->sEmpresaContabil});
    QCOMPARE(page.texts(QStringLiteral("pplbPeriodo")), QStringList{form->sPeriodoContabil});
}

void InconsistencyListTest::printShowsTheReportInThePreview()
{
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    const QString longText = longDescription();
    // Well beyond the 250 characters of the descricao alias, so a report printing that column
    // would lose the end of the text.
    QVERIFY(longText.size() > 400);
    // At 3.7 mm a row, 70 rows need at least 259 mm, more than the 228.5 mm between header and
    // footer (44.45 to 272.95), so a page break is certain. Row 35 puts the long text among them.
    addRows(70, 35);
    const auto form = createList();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    // Answers the save dialog in advance, as the click on B_SalvarPDF happens inside the step.
    m_fixture->ui().fileDialog().scriptPath(file);
    int pages = 0;
    m_fixture->ui().modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        // This cast yields null for another kind of window; the step then ends with pages at 0 and
        // the checks below fail.
        auto *preview = qobject_cast<forms::TF_Preview *>(&dialog);
        if (!preview)
            return;
        QApplication::setActiveWindow(preview);
        if (!QTest::qWaitForWindowActive(preview))
            return;
        pages = preview->ppViewer1->pageCount();
        preview->B_SalvarPDF->click();
        preview->B_Sair->click();
    });

    form->B_Imprime->click();

    QCOMPARE(m_fixture->ui().modal().shown(), QStringList{QStringLiteral("F_Preview")});
    QCOMPARE(pages, 2);
    QVERIFY(m_fixture->ui().messages().texts().isEmpty());
    const QList<test::PdfPage> pdf = test::PdfText::words(file);
    QCOMPARE(pdf.size(), 2);
    // The PDF gives positions in points, while the layout limits are in millimetres.
    const double pt = test::PdfText::pointsPerMm;
    QStringList documents;
    QStringList descriptionWords;
    for (const test::PdfPage &page : pdf) {
        const QString text = page.texts().join(u' ');
        QVERIFY(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
        QVERIFY(text.contains(QStringLiteral("Empresa: ") + form->sEmpresaContabil));
        QVERIFY(text.contains(QStringLiteral("Período: ") + form->sPeriodoContabil));
        QVERIFY(text.contains(QStringLiteral("Korva - Sistemas Corporativos - RB")));
        for (const test::PdfWord &word : page.words) {
            // Keeps words between 44.45 and 272.95 mm from the top, which leaves out the header
            // and footer repeated on both pages.
            const bool body = word.box.top() > (6.35 + 38.1) * pt && word.box.bottom() < (297 - 19.05 - 5.0) * pt;
            if (body && word.text.startsWith(QLatin1String("DOC-")))
                documents << word.text;
            // The description column starts at 114.35 mm; the half point allows for small
            // differences in the PDF positions.
            if (body && word.box.left() > (6.35 + 108.0) * pt - 0.5)
                descriptionWords << word.text;
        }
    }
    QStringList expectedDocuments;
    QStringList expectedDescriptions;
    for (int row = 1; row <= 70; ++row) {
        expectedDocuments << QStringLiteral("DOC-%1").arg(row, 4, 10, QChar(u'0'));
        expectedDescriptions << (row == 35 ? longText : QStringLiteral("Conta %1 sem contrapartida").arg(row));
    }
    // Order is compared too, so a row lost, doubled or moved at the page break fails.
    QCOMPARE(documents, expectedDocuments);
    // Joined by single spaces, which makes the wrapping of the long text irrelevant: its words
    // must be complete and in order.
    QCOMPARE(descriptionWords.join(u' '), expectedDescriptions.join(u' '));
}

QTEST_MAIN(InconsistencyListTest)
#include "tst_inconsistencylist.moc"
