/*
 * Prepares a printer from the document's page setup, lets the user adjust it in a dialog, and
 * prints only if the dialog is accepted; otherwise print() returns false.
 */
#include "DialogPrintService.h"

#include "ReportDocument.h"
#include "ReportPrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace korva::report {

DialogPrintService::DialogPrintService(ShowModal showModal)
    : m_showModal(std::move(showModal))
{
}

bool DialogPrintService::print(const ReportDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    printer.setPageLayout(document.pageSetup().pageLayout());
    printer.setDocName(document.name());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The upper limit is at least 1, so a document without pages still gives a valid range.
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (m_showModal(dialog) != QDialog::Accepted)
        return false;
    ReportPrinter::print(document, printer);
    return true;
}

} // namespace korva::report
