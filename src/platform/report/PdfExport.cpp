/*
 * Writes each page of a document to a PDF through one painter, throwing ReportError when the file
 * cannot be begun or finished.
 */
#include "PdfExport.h"

#include "PagePainter.h"
#include "ReportDocument.h"
#include "ReportError.h"

#include <QPainter>
#include <QPdfWriter>

namespace korva::report {

void PdfExport::write(const ReportDocument &document, const QString &filePath)
{
    QPdfWriter writer(filePath);
    writer.setTitle(document.name());
    writer.setCreator(QStringLiteral("Korva"));
    // Set before the painter begins, so that the first page already has this size.
    writer.setPageLayout(document.pageSetup().pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("cannot write the PDF file %1").arg(filePath));
    const double dotsPerMm = writer.logicalDpiX() / 25.4;
    for (int i = 0; i < document.pageCount(); ++i) {
        // Beginning the painter opens the first page, so three pages need two calls.
        if (i > 0)
            writer.newPage();
        PagePainter::paint(painter, document.page(i), dotsPerMm);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("cannot finish the PDF file %1").arg(filePath));
}

} // namespace korva::report
