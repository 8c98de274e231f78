#pragma once

#include <QString>

namespace korva::report {

class ReportDocument;

// Writes a laid-out report as a PDF file, one PDF page per report page.
class PdfExport {
public:
    // Throws ReportError when the file cannot be written.
    static void write(const ReportDocument &document, const QString &filePath);
};

} // namespace korva::report
