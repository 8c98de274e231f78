/*
 * Draws a report document into a high-resolution PDF at the constructor's path, ignoring the
 * parent window and answering true once drawing returns.
 */
#include "PdfPrintService.h"

#include "ReportPrinter.h"

#include <QPrinter>

namespace korva::test {

bool PdfPrintService::print(const korva::report::ReportDocument &document, QWidget *)
{
    ++calls;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_path);
    korva::report::ReportPrinter::print(document, printer);
    return true;
}

} // namespace korva::test
