/*
 * Times the sheet report from the list's print button to the finished PDF, beside QPdfWriter
 * writing the same text lines. ModuleWorld marks the wanted sheets and scripts the dialogs that
 * the click will open; compare() prints once to warm up and to get the lines for the bound, then
 * times both sides in turn. run() does this for many middle-sized sheets and then for one very
 * large sheet, on the same list.
 */
#include "SheetReportScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "SheetListWorld.h"
#include "PlainPdfLines.h"
#include "Samples.h"
#include "SheetReportData.h"

#include "Database.h"
#include "PageViewer.h"
#include "ReportDocument.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"
#include "U_FichaTecnica.h"
#include "U_Preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace korva::bench {

namespace {

// Has to stay a multiple of 20, or SheetReportData throws.
constexpr int linesPerSheet = 200;

int reportSheets(const BenchOptions &options)
{
    return options.quick ? 10 : 100;
}

int bigSheetNodes(const BenchOptions &options)
{
    // Both sizes have to be multiples of 200: they give 10 and 50 uses of the large component.
    return options.quick ? 2000 : 10000;
}

// The sheet list, with the report's sheets on it.
class ModuleWorld {
public:
    explicit ModuleWorld(korva::db::Database &bench) : m_world(bench) {}

    // The list holds these sheets (a run of keys), every one marked.
    void listMarked(double first, double last)
    {
        m_world.showSheets(first, last);
        m_world.list().b_SelecionarTodosClick();
    }

    // "Imprime", then "Salvar PDF" in the preview into file; the pages when asked for.
    void print(const QString &file, korva::report::ReportDocument *pages = nullptr)
    {
        korva::ui::ScriptedUiServices &ui = m_world.session().ui();
        // The file name and the dialog's answer are queued before the click, because the click
        // runs the preview and uses them up before it returns.
        ui.fileDialog().scriptPath(file);
        ui.modal().respond(QDialog::Rejected, [pages](QDialog &dialog) {
            auto *preview = qobject_cast<korva::forms::TF_Preview *>(&dialog);
            if (!preview)
                return;
            preview->B_SalvarPDF->click();
            // Taken while the preview is still open, since the document is reached through its
            // viewer.
            if (pages)
                *pages = preview->ppViewer1->document();
            preview->B_Sair->click();
        });
        m_world.list().B_Print->click();
        // Three signs of a failed run: a message was shown, the preview's answer was not used, or
        // the file is not there.
        const QStringList shown = ui.messages().texts();
        if (!shown.isEmpty() || ui.modal().pendingSteps() != 0 || !QFileInfo::exists(file))
            throw BenchError(QStringLiteral("the sheet report did not reach its PDF: %1").arg(shown.join(u' ')));
    }

private:
    SheetListWorld m_world;
};

// Returns the ratio of the report's run to the lower bound.
double compare(BenchContext &c, ModuleWorld &module, const QString &what, const QTemporaryDir &dir)
{
    const QString reportFile = dir.filePath(what + QStringLiteral(".pdf"));
    const QString plainFile = dir.filePath(what + QStringLiteral("-plain.pdf"));
    korva::report::ReportDocument document;
    module.print(reportFile, &document); // warm-up, and the lines of the bound
    // The lines come from the report's own pages, so both sides write the same text. They are
    // collected once, outside the timed rounds.
    const PlainPdfLines lines(document);
    lines.write(plainFile);
    c.report.note(QStringLiteral("%1 pages, %2 text lines; PDF %3 (QPdfWriter alone: %4)")
                      .arg(document.pageCount())
                      .arg(lines.lineCount())
                      .arg(BenchReport::bytes(double(QFileInfo(reportFile).size())),
                           BenchReport::bytes(double(QFileInfo(plainFile).size()))));
    Samples bound, report;
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        lines.write(plainFile);
        bound.add(plainClock.lap());
        const Stopwatch reportClock;
        // No pages are asked for here, so the timed run does not pay for handing over the
        // document.
        module.print(reportFile);
        report.add(reportClock.lap());
    }
    c.report.bound(QStringLiteral("QPdfWriter alone, the same text lines"), bound);
    return c.report.timing(what + QStringLiteral(": Imprime to the last PDF page"), report, bound);
}

void goal(BenchContext &c, const QString &what, double ratio)
{
    // With a bound of 2 s the report may take up to 6 s.
    c.report.goal(what + QStringLiteral(" <= 3x the lower bound"), ratio, 3.0, BenchReport::ratio(ratio));
}

} // namespace

void SheetReportScenario::prepare(BenchContext &c)
{
    // The object is dropped at once; what counts is that its rows and record are in the database.
    // run() builds it again with the same sizes and finds them stored.
    const SheetReportData data(c.database.db(), reportSheets(c.options), linesPerSheet, bigSheetNodes(c.options));
}

void SheetReportScenario::run(BenchContext &c)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the sheet report scenario needs a QApplication (its windows)"));
    const int sheets = reportSheets(c.options);
    const int bigNodes = bigSheetNodes(c.options);
    QTemporaryDir dir;
    if (!dir.isValid())
        throw BenchError(QStringLiteral("no temporary folder for the PDF files"));
    korva::db::Database &db = c.database.db();
    const SheetReportData data(db, sheets, linesPerSheet, bigNodes);
    ModuleWorld module(db);

    c.report.title(QStringLiteral("technical-sheet report to PDF: %1 marked sheets of %2 exploded lines, %3 runs of each side")
                       .arg(sheets)
                       .arg(linesPerSheet)
                       .arg(c.options.repetitions));
    // Showing a new range also replaces the sheets of the comparison before it.
    module.listMarked(data.sheets().first(), data.sheets().last());
    // compare() is an argument, so its notes and timings reach the report before the goal does.
    goal(c, QStringLiteral("technical-sheet report of %1 sheets").arg(sheets),
         compare(c, module, QStringLiteral("%1 sheets").arg(sheets), dir));

    c.report.title(QStringLiteral("technical-sheet report to PDF: one sheet of %1 exploded nodes, %2 runs of each side")
                       .arg(bigNodes)
                       .arg(c.options.repetitions));
    // The same key at both ends leaves a single sheet in the list.
    module.listMarked(data.bigSheet(), data.bigSheet());
    goal(c, QStringLiteral("technical-sheet report of one sheet of %1 nodes").arg(bigNodes),
         compare(c, module, QStringLiteral("%1 nodes").arg(bigNodes), dir));
}

} // namespace korva::bench
