#pragma once

#include <QString>
#include <QStringList>

namespace korva::test {

// The text of a PDF as poppler's tools read it.
class PdfText {
public:
    static bool available(const QString &tool = QStringLiteral("pdftotext"));
    // One entry per page, laid out as on the page (pdftotext -layout).
    static QStringList pages(const QString &pdfPath);
    // Raw output of another poppler tool (pdffonts, pdfinfo) on the file.
    static QString toolOutput(const QString &tool, const QString &pdfPath);
};

} // namespace korva::test
