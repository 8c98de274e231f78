/*
 * Sends the pages of a finished document to a QPrinter, choosing page range, order and copies
 * itself. The dialog path prepares the printer, lets the user change it, then goes through the
 * same print() as a direct call.
 */
#include "ReportPrinter.h"

#include "PagePainter.h"
#include "ReportDocument.h"
#include "ReportError.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace korva::report {

namespace {

// Runs twice on the dialog path, so a document name already set is kept. Full page mode puts the
// origin at the paper's corner, from which item positions are measured.
void preparePrinter(const ReportDocument &document, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(document.pageSetup().pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(document.name());
}

} // namespace

void ReportPrinter::print(const ReportDocument &document, QPrinter &printer)
{
    preparePrinter(document, printer);
    int from = 1;
    int to = document.pageCount();
    // The range is cut to the pages that exist: 2 to 9 of a 5-page document prints 2 to 5. An end
    // of 0 means up to the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // Also true for a document without pages, where the end is 0; no print job is started then.
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("the printer %1 cannot start printing").arg(printer.printerName()));
    const double dotsPerMm = printer.logicalDpiX() / 25.4;
    // A printer that makes copies itself gets the pages once; otherwise the loop repeats the whole
    // range, so copies come out collated.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int n = 0; n <= to - from; ++n) {
            // begin() has already opened the first sheet, so a break goes only between sheets,
            // also between two copies.
            if (!firstSheet)
                printer.newPage();
            firstSheet = false;
            const int page = reverse ? to - n : from + n;
            PagePainter::paint(painter, document.page(page - 1), dotsPerMm);
        }
    }
    painter.end();
}

bool ReportPrinter::printWithDialog(const ReportDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(document, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(document, printer);
    return true;
}

} // namespace korva::report
