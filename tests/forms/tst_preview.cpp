/*
 * Drives a report preview window through the user's actions (buttons, keys, shortcuts, zoom list)
 * and checks the viewer, page box, status label, printed file and saved PDF. A fresh database
 * table feeds a query, the query feeds a report, and the window's viewer shows that report.
 * Scripted UI services answer the modal loop, file dialog and messages, so nothing waits for a
 * person. The report's before-print hook counts productions and can be told to throw, which lets
 * tests prove when the report is produced and when the pages at hand are reused. Most tests open
 * the window through one helper that waits for activation, because focus in the page box is what
 * starts production.
 */
#include "PdfPrintService.h"
#include "PdfText.h"
#include "ReportDatabase.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"

#include "Band.h"
#include "DataText.h"
#include "Label.h"
#include "NumEdit.h"
#include "PageViewer.h"
#include "Query.h"
#include "Report.h"
#include "ReportDocument.h"
#include "SkipOrFail.h"
#include "U_Preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace korva;
using namespace korva::forms;

namespace {

// The tests hard-code what follows from this number: 150 / 30 gives 5 pages, status texts ending
// in "de 5", and C150 on the last page. Changing it, or the band heights set in init(), means
// changing those expectations too.
constexpr int rowCount = 150; // 30 lines a page: five pages

// Pads the id with zeros to three digits, so 7 gives "C007" and 150 gives "C150". The result has
// no spaces, so it stays one word when a PDF is read back word by word.
QString code(int id)
{
    return QStringLiteral("C%1").arg(id, 3, 10, QChar(u'0'));
}

} // namespace

// QtTest runs the private slots in the order declared, with init() and cleanup() around each test
// function and each data row. A slot ending in _data supplies the rows of the slot whose name it
// extends, so the two must be renamed together.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndControls();
    void executeShowsModallyAndProducesAsItOpens();
    void opensFillingTheScreenWithWholeCaptions();
    void enteringThePageBoxAgainDoesNotProduceAgain();
    void failedProductionCanBeTriedAgain();
    void navigationButtonsAndPageBox();
    void pageBoxKeys_data();
    void pageBoxKeys();
    void zoomEntries_data();
    void zoomEntries();
    void normalSizeIsHundredPercent();
    void popupShortcuts_data();
    void popupShortcuts();
    void printSendsTheReportToThePrintService();
    void saveAsPdfWritesTheReport();
    void cancelledSaveWritesNothing();

private:
    // Helper rather than test: it is declared outside the private slots, so QtTest does not run it
    // by itself.
    void showPreview();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // One directory serves the whole run, so files written by one test or row are still there for
    // the next. Tests that look for a file have to allow for that.
    QTemporaryDir m_dir;
    std::unique_ptr<ui::ScriptedUiServices> m_ui;
    std::unique_ptr<test::ReportDatabase> m_data;
    // The report gets this query as a raw pointer, and the viewer gets the report the same way.
    // The owners here must therefore outlive their users, which the member order and cleanup()
    // both respect.
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<report::Report> m_report;
    std::unique_ptr<TF_Preview> m_preview;
    // Counts productions started, failed ones included, because the hook adds one before it may
    // throw.
    int m_runs = 0;
    int m_failures = 0; // runs still to fail
};

void PreviewTest::initTestCase()
{
    // Fixes the default locale, so that text formatted through it does not depend on the machine
    // running the tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A failure here makes QtTest give up the whole run, which spares the later tests from writing
    // to a directory that does not exist.
    QVERIFY(m_dir.isValid());
}

void PreviewTest::init()
{
    // The scripted services come first and go last, so they are in place for the whole life of the
    // window built at the end.
    m_ui = std::make_unique<ui::ScriptedUiServices>();
    m_data = std::make_unique<test::ReportDatabase>();
    // Builds a single script of one create and 150 inserts, from (1, 'C001') to (150, 'C150').
    QString script = QStringLiteral("create table item (id integer primary key, code varchar2(10));\n");
    for (int id = 1; id <= rowCount; ++id)
        script += QStringLiteral("insert into item values (%1, '%2');\n").arg(id).arg(code(id));
    m_data->run(script);
    // The order by is what ties codes to pages: without it C150 need not be on page 5.
    m_query = m_data->query({QStringLiteral("select id, code from item order by id")});
    m_report = std::make_unique<report::Report>(m_query.get(), QStringLiteral("Itens"));
    m_report->pageHeader().setHeight(20);
    // The names "head" and "code" given to the two items are the keys by which the save test later
    // pulls their texts out of the produced document.
    m_report->pageHeader().add<report::Label>(QStringLiteral("head"), QStringLiteral("Relatório de Itens")).setGeometry(0, 2, 100, 6);
    m_report->detail().setHeight(8);
    m_report->detail().add<report::DataText>(QStringLiteral("code"), QStringLiteral("CODE")).setGeometry(0, 1, 30, 5);
    // Header 20 and footer 17 leave room for 30 details of height 8 on a page (240 in all).
    // Raising any of the three can push lines over and change the page count.
    m_report->pageFooter().setHeight(17);
    m_runs = 0;
    m_failures = 0;
    // With m_failures at 1, the first production counts as run 1 and throws; the second counts as
    // run 2 and goes through. The hook captures this and reads the counters when it runs, so a
    // test may set m_failures after init().
    m_report->setBeforePrint([this](report::Report &) {
        ++m_runs;
        if (m_failures > 0) {
            --m_failures;
            throw std::runtime_error("o relatório falhou");
        }
    });
    m_preview = std::make_unique<TF_Preview>();
}

void PreviewTest::cleanup()
{
    // Tears down users before what they use: the window's viewer points to the report, the report
    // to the query, and the query came from the database.
    m_preview.reset();
    m_report.reset();
    m_query.reset();
    m_data.reset();
    m_ui.reset();
}

// Shown as Execute shows it, without a modal loop, and active.
void PreviewTest::showPreview()
{
    // The report must be set before show(), since activating the window puts the focus in the page
    // box and that already starts production.
    m_preview->ppViewer1->setReport(m_report.get());
    m_preview->show();
    // Focus checks and focus events depend on the window being active; merely visible is not
    // enough. After the wait, tests can rely on the page box having the focus and on the first
    // production having been tried.
    QApplication::setActiveWindow(m_preview.get());
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
}

// Works on the window as constructed, before it is shown or given a report. That is why the status
// is still "..." and the page box holds 1.
void PreviewTest::windowAndControls()
{
    TF_Preview &f = *m_preview;
    QCOMPARE(f.windowTitle(), QStringLiteral("Visualização"));
    QVERIFY(f.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(f.L_Status->text(), QStringLiteral("..."));
    QVERIFY(f.L_Status->font().bold());
    QCOMPARE(f.B_Sair->text(), QStringLiteral("&Sair"));
    QCOMPARE(f.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    QCOMPARE(f.B_Imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(f.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    QCOMPARE(f.B_Sair->width(), 50);
    QVERIFY(f.ToolBar1->isAncestorOf(f.B_SalvarPDF));
    QCOMPARE(f.Panel2->title(), QStringLiteral("Paginação"));
    QCOMPARE(f.Panel3->title(), QStringLiteral("Zoom"));
    // Pairs each button with its hint, so a swap of two buttons fails as surely as a wrong text.
    const QList<std::pair<QToolButton *, QString>> pageButtons{{f.SpeedButton3, QStringLiteral("Primeira página")},
                                                               {f.SpeedButton4, QStringLiteral("Página anterior")},
                                                               {f.SpeedButton5, QStringLiteral("Próxima página")},
                                                               {f.SpeedButton6, QStringLiteral("Última página")}};
    for (const auto &[button, hint] : pageButtons) {
        QCOMPARE(button->toolTip(), hint);
        QVERIFY(f.Panel2->isAncestorOf(button));
    }
    QCOMPARE(f.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
    QCOMPARE(f.NumEdit1->Decimals(), quint8(0));
    QCOMPARE(f.NumEdit1->Alignment(), Qt::Alignment(Qt::AlignHCenter));
    QVERIFY(f.NumEdit1->ShowSeparator());
    QCOMPARE(f.NumEdit1->Value(), 1.0);
    QCOMPARE(f.KestilComboBox1->toolTip(), QStringLiteral("Zoom"));
    QVERIFY(!f.KestilComboBox1->isEditable());
    QStringList entries;
    for (int i = 0; i < f.KestilComboBox1->count(); ++i)
        entries << f.KestilComboBox1->itemText(i);
    QCOMPARE(entries, QStringList({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                                   QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                                   QStringLiteral("100%"), QStringLiteral("150%")}));
    QStringList menu;
    // Flattens the menu into strings such as "Imprime|Ctrl+P", with "-" for a separator, so one
    // comparison covers texts, shortcuts, order and grouping. QKeySequence::toString() gives the
    // portable form by default, so the locale set above does not translate the key names.
    for (QAction *action : f.PopupMenu1->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->text() + u'|' + action->shortcut().toString());
    QCOMPARE(menu, QStringList({QStringLiteral("Imprime|Ctrl+P"), QStringLiteral("Salvar PDF|Ctrl+S"), QStringLiteral("-"),
                                QStringLiteral("Ir para página ...|Ctrl+G"), QStringLiteral("Zoom|Ctrl+Z"), QStringLiteral("-"),
                                QStringLiteral("Sair|Esc")}));
    QCOMPARE(f.ppViewer1->zoomSetting(), report::PageViewer::ZoomSetting::PageWidth);
    QCOMPARE(f.ppViewer1->deadSpace(), 30);
    QCOMPARE(f.ppViewer1->surroundColor(), QColor(Qt::darkGray));
}

void PreviewTest::executeShowsModallyAndProducesAsItOpens()
{
    bool executed = false;
    int pages = 0;
    QString status;
    bool pageBoxFocused = false;
    // Starts at -1 so that a handler that did not run cannot pass for entry 0, the page width.
    int zoomIndex = -1;
    // The handler runs while Execute() is still showing the dialog. It records values in locals
    // and leaves the checking until afterwards, because a failed QCOMPARE inside the lambda would
    // leave just the lambda, not the test.
    m_ui->modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        // Returning early keeps executed at false, so a window that does not become active shows
        // up as a failure below.
        if (!QTest::qWaitForWindowActive(&dialog))
            return;
        executed = m_preview->Executed;
        pages = m_preview->ppViewer1->pageCount();
        status = m_preview->L_Status->text();
        pageBoxFocused = m_preview->NumEdit1->hasFocus();
        zoomIndex = m_preview->KestilComboBox1->currentIndex();
        // Closes through the window's own button, which the visibility check after Execute()
        // relies on.
        m_preview->B_Sair->click();
    });

    m_preview->Execute(*m_report);

    QCOMPARE(m_ui->modal().shown(), QStringList{QStringLiteral("F_Preview")});
    QVERIFY(executed);
    QCOMPARE(pages, 5);
    QCOMPARE(status, QStringLiteral("Página 1 de 5"));
    QVERIFY(pageBoxFocused);
    QCOMPARE(zoomIndex, 0);
    QCOMPARE(m_runs, 1);
    QVERIFY(!m_preview->isVisible());
    QVERIFY(m_ui->messages().texts().isEmpty());
}

// Whatever the desktop makes of a maximized window, the preview covers the screen's
// free area, and no caption of its tool bar is cut.
void PreviewTest::opensFillingTheScreenWithWholeCaptions()
{
    QRect covered, screenArea;
    QStringList cut;
    m_ui->modal().runModal([&](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        // The frame is included because the frame, not just the client area, has to cover the
        // screen's free area.
        covered = dialog.frameGeometry();
        screenArea = dialog.screen()->availableGeometry();
        // A caption counts as cut when the button is narrower than its size hint: a width of 40
        // against a hint of 52 adds "text: 40 < 52" to the list. Hidden buttons and those without
        // text have no caption to cut.
        for (QToolButton *button : m_preview->ToolBar1->findChildren<QToolButton *>())
            if (button->isVisible() && !button->text().isEmpty()
                && button->width() < button->sizeHint().width())
                cut << QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width()).arg(button->sizeHint().width());
        // Sent to the focused widget, as a real key press would be, to end the modal showing;
        // without it Execute() would have no reason to return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    m_preview->Execute(*m_report);
    QVERIFY2(m_ui->modal().failures().isEmpty(), qPrintable(m_ui->modal().failures().join(u'\n')));
    // A default QRect is invalid, so this tells a handler that did not run apart from a window of
    // the wrong size.
    QVERIFY(screenArea.isValid());
    QVERIFY2(covered.contains(screenArea), qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                                          .arg(covered.width())
                                                          .arg(covered.height())
                                                          .arg(covered.x())
                                                          .arg(covered.y())));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void PreviewTest::enteringThePageBoxAgainDoesNotProduceAgain()
{
    showPreview();
    QCOMPARE(m_runs, 1);
    QVERIFY(m_preview->Executed);

    // The focus has to leave the page box first: calling setFocus() on a widget that already has
    // it sends no focus event, and the test would prove nothing.
    m_preview->KestilComboBox1->setFocus();
    QVERIFY(!m_preview->NumEdit1->hasFocus());
    m_preview->NumEdit1->setFocus();
    QVERIFY(m_preview->NumEdit1->hasFocus());
    QCOMPARE(m_runs, 1);

    // A new showing produces the report afresh.
    m_preview->close();
    showPreview();
    QCOMPARE(m_runs, 2);
    QVERIFY(m_preview->Executed);
}

void PreviewTest::failedProductionCanBeTriedAgain()
{
    // Must be set before showing, as the first production is tried while the window opens.
    m_failures = 1;
    showPreview();

    QCOMPARE(m_runs, 1);
    QVERIFY(!m_preview->Executed);
    QVERIFY(!m_preview->ppViewer1->hasPages());
    QCOMPARE(m_ui->messages().texts(), QStringList{QStringLiteral("o relatório falhou")});

    // Leaving the page box and coming back is the retry. The run count goes from 1 to 2, while the
    // message count stays at 1, because the second run does not throw.
    m_preview->KestilComboBox1->setFocus();
    m_preview->NumEdit1->setFocus();

    QCOMPARE(m_runs, 2);
    QVERIFY(m_preview->Executed);
    QCOMPARE(m_preview->ppViewer1->pageCount(), 5);
    QCOMPARE(m_preview->L_Status->text(), QStringLiteral("Página 1 de 5"));
    QCOMPARE(m_ui->messages().texts().size(), 1);
}

void PreviewTest::navigationButtonsAndPageBox()
{
    showPreview();
    TF_Preview &f = *m_preview;
    // Joins viewer page, box value and status, as in "2/2/Página 2 de 5", so one comparison shows
    // whether the three agree.
    const auto state = [&] { return QStringLiteral("%1/%2/%3").arg(f.ppViewer1->absolutePageNo()).arg(f.NumEdit1->Value()).arg(f.L_Status->text()); };

    QTest::mouseClick(f.SpeedButton5, Qt::LeftButton);
    QCOMPARE(state(), QStringLiteral("2/2/Página 2 de 5"));
    QTest::mouseClick(f.SpeedButton6, Qt::LeftButton);
    QCOMPARE(state(), QStringLiteral("5/5/Página 5 de 5"));
    QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
    QCOMPARE(state(), QStringLiteral("4/4/Página 4 de 5"));
    QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
    QCOMPARE(state(), QStringLiteral("1/1/Página 1 de 5"));

    // Leaving the box goes to the page typed in it.
    QVERIFY(f.NumEdit1->hasFocus());
    // The box holds 1 at this point, and the typed digit must replace it: appending would ask for
    // page 13 or 31 rather than 3.
    QTest::keyClicks(f.NumEdit1, QStringLiteral("3"));
    QTest::keyClick(f.NumEdit1, Qt::Key_Tab);
    QVERIFY(!f.NumEdit1->hasFocus());
    QCOMPARE(state(), QStringLiteral("3/3/Página 3 de 5"));
    QCOMPARE(m_runs, 1);
}

void PreviewTest::pageBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<QString>("from"); // vertical position: top, mid or bottom
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<QString>("vertical"); // top, bottom, mid, or mid with a count of steps
    QTest::addColumn<QString>("horizontal");
    // Keys and modifiers travel as int columns and are cast back to their Qt types when the key is
    // sent.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Moving to another page by number keeps the scroll position: the row starts at mid on page 3
    // and ends at mid on page 4.
    QTest::newRow("Enter goes to the typed page") << int(Qt::Key_Return) << none << 3 << "mid" << "4" << 4 << "mid" << "mid";
    QTest::newRow("Up scrolls one step") << int(Qt::Key_Up) << none << 3 << "mid" << "" << 3 << "mid-1" << "mid";
    QTest::newRow("Down scrolls one step") << int(Qt::Key_Down) << none << 3 << "mid" << "" << 3 << "mid+1" << "mid";
    QTest::newRow("Left scrolls one step") << int(Qt::Key_Left) << none << 3 << "mid" << "" << 3 << "mid" << "mid-1";
    QTest::newRow("Right scrolls one step") << int(Qt::Key_Right) << none << 3 << "mid" << "" << 3 << "mid" << "mid+1";
    // Page Up and Page Down move ten single steps, as long as the page has not reached its edge.
    QTest::newRow("Page Up inside the page") << int(Qt::Key_PageUp) << none << 3 << "mid" << "" << 3 << "mid-10" << "mid";
    QTest::newRow("Page Down inside the page") << int(Qt::Key_PageDown) << none << 3 << "mid" << "" << 3 << "mid+10" << "mid";
    // At the edge the same key turns the page and lands on the adjoining edge, so reading goes on
    // without a gap. On the first and last pages there is nowhere to turn, and neither page nor
    // position changes.
    QTest::newRow("Page Up at the top: previous page from its bottom") << int(Qt::Key_PageUp) << none << 3 << "top" << "" << 2 << "bottom" << "mid";
    QTest::newRow("Page Down at the bottom: next page from its top") << int(Qt::Key_PageDown) << none << 3 << "bottom" << "" << 4 << "top" << "mid";
    QTest::newRow("Page Up at the top of the first page") << int(Qt::Key_PageUp) << none << 1 << "top" << "" << 1 << "top" << "mid";
    QTest::newRow("Page Down at the bottom of the last page") << int(Qt::Key_PageDown) << none << 5 << "bottom" << "" << 5 << "bottom" << "mid";
    QTest::newRow("Home scrolls to the top") << int(Qt::Key_Home) << none << 3 << "mid" << "" << 3 << "top" << "mid";
    QTest::newRow("End scrolls to the bottom") << int(Qt::Key_End) << none << 3 << "mid" << "" << 3 << "bottom" << "mid";
    QTest::newRow("Ctrl+Home: first page") << int(Qt::Key_Home) << ctrl << 3 << "mid" << "" << 1 << "mid" << "mid";
    QTest::newRow("Ctrl+End: last page") << int(Qt::Key_End) << ctrl << 3 << "mid" << "" << 5 << "mid" << "mid";
    // With an extra modifier the key must act like plain Home or End: it scrolls within page 3 and
    // does not change the page.
    QTest::newRow("Ctrl+Shift+Home is no Ctrl alone") << int(Qt::Key_Home) << int(Qt::ControlModifier | Qt::ShiftModifier) << 3 << "mid" << ""
                                                      << 3 << "top" << "mid";
    QTest::newRow("Ctrl+Alt+End is no Ctrl alone") << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::AltModifier) << 3 << "mid" << ""
                                                   << 3 << "bottom" << "mid";
}

void PreviewTest::pageBoxKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, fromPage);
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(int, toPage);
    QFETCH(QString, vertical);
    QFETCH(QString, horizontal);
    showPreview();
    report::PageViewer &viewer = *m_preview->ppViewer1;
    // Enlarged so that both scroll bars have a range to move in. This comes before the positions
    // are worked out, since the zoom decides the ranges.
    viewer.setZoomPercentage(150);
    QScrollBar *v = viewer.verticalScrollBar();
    QScrollBar *h = viewer.horizontalScrollBar();
    const int step = v->singleStep();
    // The middle must be far enough from the ends that no step is clipped. More than 30 vertical
    // steps leaves over 15 on either side of mid for the ten of Page Up, and more than 4
    // horizontal steps leaves over 2 for the single one.
    QVERIFY2(v->maximum() > 30 * step && h->maximum() > 4 * h->singleStep(),
             qPrintable(QStringLiteral("%1 %2").arg(v->maximum()).arg(h->maximum())));
    viewer.gotoPage(fromPage);
    const int vMid = v->maximum() / 2;
    const int hMid = h->maximum() / 2;
    // Positions are set after the page jump, so the jump cannot disturb the starting point.
    v->setValue(from == QLatin1String("top") ? 0 : from == QLatin1String("bottom") ? v->maximum() : vMid);
    h->setValue(hMid);
    QVERIFY(m_preview->NumEdit1->hasFocus());

    if (!typed.isEmpty())
        QTest::keyClicks(m_preview->NumEdit1, typed);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const auto expected = [](const QString &where, const QScrollBar *bar, int mid) {
        if (where == QLatin1String("top"))
            return bar->minimum();
        if (where == QLatin1String("bottom"))
            return bar->maximum();
        // Takes the text after "mid" as a signed count: "mid-10" gives -10 and "mid+1" gives 1,
        // while plain "mid" leaves nothing to convert and gives 0. With a step of 20 and a middle
        // of 350, "mid-10" expects 150.
        return mid + where.mid(3).toInt() * bar->singleStep();
    };
    QCOMPARE(viewer.absolutePageNo(), toPage);
    QCOMPARE(m_preview->NumEdit1->Value(), double(toPage));
    QCOMPARE(v->value(), expected(vertical, v, vMid));
    QCOMPARE(h->value(), expected(horizontal, h, hMid));
    QVERIFY(m_preview->NumEdit1->hasFocus());
}

void PreviewTest::zoomEntries_data()
{
    using Zoom = report::PageViewer::ZoomSetting;
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percent");
    // The two fitting modes carry a percent of 0 as a filler; the test derives their scale from
    // the viewport instead.
    QTest::newRow("Largura da Página") << 0 << int(Zoom::PageWidth) << 0;
    QTest::newRow("Página Inteira") << 1 << int(Zoom::WholePage) << 0;
    QTest::newRow("Tamanho Normal") << 2 << int(Zoom::Percentage) << 100;
    QTest::newRow("10%") << 3 << int(Zoom::Percentage) << 10;
    QTest::newRow("25%") << 4 << int(Zoom::Percentage) << 25;
    QTest::newRow("50%") << 5 << int(Zoom::Percentage) << 50;
    QTest::newRow("75%") << 6 << int(Zoom::Percentage) << 75;
    QTest::newRow("100%") << 7 << int(Zoom::Percentage) << 100;
    QTest::newRow("150%") << 8 << int(Zoom::Percentage) << 150;
}

void PreviewTest::zoomEntries()
{
    QFETCH(int, index);
    QFETCH(int, setting);
    QFETCH(int, percent);
    showPreview();
    report::PageViewer &viewer = *m_preview->ppViewer1;
    // Starting from a value outside the list means that a choice with no effect cannot match the
    // expected result by chance.
    viewer.setZoomPercentage(37); // none of the entries
    QComboBox *zoom = m_preview->KestilComboBox1;
    zoom->setFocus();
    // Puts the list on a neighbour so that one arrow key lands on the entry under test: index 5
    // starts at 4 and goes Down, index 0 starts at 1 and goes Up. Setting the index from code does
    // not emit QComboBox::activated, whereas the key does.
    zoom->setCurrentIndex(index == 0 ? 1 : index - 1);

    QTest::keyClick(zoom, index == 0 ? Qt::Key_Up : Qt::Key_Down); // the user's choice

    QCOMPARE(zoom->currentIndex(), index);
    QCOMPARE(int(viewer.zoomSetting()), setting);
    // Measured after the choice, because scroll bars that appear or vanish with the zoom change
    // the size of the viewport.
    const QSize room = viewer.viewport()->size();
    const double dead = viewer.deadSpace();
    // Dots per inch over 25.4 gives pixels per millimetre at 100%. At 96 dpi that is about 3.78,
    // and 150% gives about 5.67.
    double scale = viewer.logicalDpiX() / 25.4 * percent / 100;
    // The page is 210 by 297 mm with dead space on both sides. A viewport 1110 wide with dead
    // space 30 gives (1110 - 60) / 210 = 5 pixels per mm. For the whole page the smaller of the
    // two ratios wins, so that neither side overflows. As dead is a double, the divisions keep
    // their fractions.
    if (setting == int(report::PageViewer::ZoomSetting::PageWidth))
        scale = (room.width() - 2 * dead) / 210;
    else if (setting == int(report::PageViewer::ZoomSetting::WholePage))
        scale = std::min((room.width() - 2 * dead) / 210, (room.height() - 2 * dead) / 297);
    else
        QCOMPARE(viewer.zoomPercentage(), percent);
    QVERIFY2(std::abs(viewer.pixelsPerMm() - scale) < 1e-9, qPrintable(QString::number(viewer.pixelsPerMm())));
    QVERIFY(m_preview->NumEdit1->hasFocus()); // the focus goes back to the page box
    QCOMPARE(m_runs, 1);
}

void PreviewTest::normalSizeIsHundredPercent()
{
    showPreview();
    QComboBox *zoom = m_preview->KestilComboBox1;
    // Picks an entry as a user would, by stepping Down from the one before, so index must be at
    // least 1. Returns scale and page rectangle together, which lets one comparison cover both.
    const auto choose = [&](int index) {
        zoom->setFocus();
        zoom->setCurrentIndex(index - 1);
        QTest::keyClick(zoom, Qt::Key_Down);
        return std::make_pair(m_preview->ppViewer1->pixelsPerMm(), m_preview->ppViewer1->pageRect());
    };

    const auto normal = choose(2);
    const auto hundred = choose(7);

    QCOMPARE(normal, hundred);
    // At 96 dpi, 210 mm comes to 793.7 pixels and rounds to 794.
    QCOMPARE(normal.second.width(), int(std::lround(210 * m_preview->ppViewer1->logicalDpiX() / 25.4)));
}

void PreviewTest::popupShortcuts_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // For the two focus shortcuts this names the other widget, so the focus visibly has to move.
    QTest::addColumn<QString>("focusFirst"); // NumEdit1 or KestilComboBox1
    // For the focus rows the effect is itself the object name of the widget expected to end up
    // with the focus.
    QTest::addColumn<QString>("effect");
    QTest::newRow("Ctrl+P prints") << QKeyCombination(Qt::ControlModifier, Qt::Key_P) << "NumEdit1" << "printed";
    QTest::newRow("Ctrl+S saves as PDF") << QKeyCombination(Qt::ControlModifier, Qt::Key_S) << "NumEdit1" << "saved";
    QTest::newRow("Ctrl+G goes to the page box") << QKeyCombination(Qt::ControlModifier, Qt::Key_G) << "KestilComboBox1" << "NumEdit1";
    QTest::newRow("Ctrl+Z goes to the zoom list") << QKeyCombination(Qt::ControlModifier, Qt::Key_Z) << "NumEdit1" << "KestilComboBox1";
    QTest::newRow("Esc closes the window") << QKeyCombination(Qt::Key_Escape) << "NumEdit1" << "closed";
}

void PreviewTest::popupShortcuts()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, focusFirst);
    QFETCH(QString, effect);
    showPreview();
    auto service = std::make_unique<test::PdfPrintService>(path(QStringLiteral("shortcut-print.pdf")));
    // Keeps a plain pointer because ownership moves to the viewer on the next line. It is good for
    // reading the call count while the viewer holds the service.
    test::PdfPrintService *printer = service.get();
    m_preview->ppViewer1->setPrintService(std::move(service));
    const QString saved = path(QStringLiteral("shortcut-save.pdf"));
    // The directory outlives the rows, so a file left by an earlier one would make the existence
    // check below report a save that did not happen.
    QFile::remove(saved);
    if (effect == QLatin1String("saved"))
        m_ui->fileDialog().scriptPath(saved);
    QWidget *first = m_preview->findChild<QWidget *>(focusFirst);
    first->setFocus();
    QVERIFY(first->hasFocus());

    QTest::keyClick(first, key.key(), key.keyboardModifiers());

    // The print, save and visibility checks run for every row, so a shortcut must have its own
    // effect and none of these others.
    QCOMPARE(printer->calls, effect == QLatin1String("printed") ? 1 : 0);
    QCOMPARE(QFileInfo::exists(saved), effect == QLatin1String("saved"));
    QCOMPARE(m_preview->isVisible(), effect != QLatin1String("closed"));
    if (effect == QLatin1String("NumEdit1") || effect == QLatin1String("KestilComboBox1"))
        QCOMPARE(QApplication::focusWidget(), m_preview->findChild<QWidget *>(effect));
    QVERIFY(m_ui->messages().texts().isEmpty());
}

void PreviewTest::printSendsTheReportToThePrintService()
{
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    showPreview();
    const QString file = path(QStringLiteral("printed.pdf"));
    auto service = std::make_unique<test::PdfPrintService>(file);
    test::PdfPrintService *printer = service.get();
    m_preview->ppViewer1->setPrintService(std::move(service));
    // Leaves the first page on purpose, so the status check at the end can show that printing does
    // not move the viewer.
    m_preview->ppViewer1->gotoPage(2);

    QTest::mouseClick(m_preview->B_Imprime, Qt::LeftButton);

    QCOMPARE(printer->calls, 1);
    const QList<test::PdfPage> pages = test::PdfText::words(file);
    QCOMPARE(pages.size(), 5);
    QCOMPARE(pages[0].words.first().text, QStringLiteral("Relatório"));
    // The last record on the last page shows that the whole report was printed, not just the page
    // in view. The run count of 1 below shows that the pages already produced were used.
    QVERIFY(pages[4].find(code(150)));
    QCOMPARE(m_preview->L_Status->text(), QStringLiteral("Página 2 de 5"));
    QCOMPARE(m_runs, 1);
}

void PreviewTest::saveAsPdfWritesTheReport()
{
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext (poppler-utils) is not installed");
    showPreview();
    // The window has to add the suffix itself, since the result is read from itens.pdf.
    m_ui->fileDialog().scriptPath(path(QStringLiteral("itens"))); // typed without the suffix

    QTest::mouseClick(m_preview->B_SalvarPDF, Qt::LeftButton);

    QCOMPARE(m_ui->fileDialog().requests().size(), 1);
    QCOMPARE(m_ui->fileDialog().requests()[0].caption, QStringLiteral("Salvar PDF"));
    QVERIFY(m_ui->fileDialog().requests()[0].save);
    const QList<test::PdfPage> pages = test::PdfText::words(path(QStringLiteral("itens.pdf")));
    const report::ReportDocument &document = m_preview->ppViewer1->document();
    QCOMPARE(pages.size(), document.pageCount());
    for (int p = 0; p < pages.size(); ++p) {
        // The PDF is read back as words, so the heading is split at its spaces. Page 1 is expected
        // to read "Relatório", "de", "Itens", then C001 to C030.
        QStringList expected = document.page(p).texts(QStringLiteral("head")).first().split(u' ');
        expected << document.page(p).texts(QStringLiteral("code"));
        QCOMPARE(pages[p].texts(), expected);
    }
    // The loop compares the PDF with the document alone, so this separate count makes sure that
    // the document itself holds all 150 records.
    QCOMPARE(document.texts(QStringLiteral("code")).size(), rowCount);
    QCOMPARE(m_runs, 1);
}

void PreviewTest::cancelledSaveWritesNothing()
{
    showPreview();
    // An empty path stands for a dialog the user cancelled.
    m_ui->fileDialog().scriptPath(QString());
    // Compares listings before and after instead of expecting an empty directory, since earlier
    // tests may have left files there.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);

    m_preview->SalvarPDF1->trigger();

    QCOMPARE(m_ui->fileDialog().requests().size(), 1);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    QVERIFY(m_ui->messages().texts().isEmpty());
}

// Supplies main() with a QApplication and runs the class. The moc output is included below because
// a class with Q_OBJECT is declared in a .cpp file, not in a header.
QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
