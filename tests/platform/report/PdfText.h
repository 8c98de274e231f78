#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace korva::test {

// One word of a PDF page and its box, in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size; // points
    QList<PdfWord> words;

    QStringList texts() const;
    // The first word with this text, or nullptr.
    const PdfWord *find(const QString &text) const;
};

// An image drawn on a page (pdfimages -list).
struct PdfImage {
    int page = 0; // from 1
    QSize size;   // pixels
    QString type; // "image", "smask" (the alpha of another), ...
};

// The text of a PDF as poppler's tools read it.
class PdfText {
public:
    static constexpr double pointsPerMm = 72.0 / 25.4;

    static bool available(const QString &tool = QStringLiteral("pdftotext"));
    // One entry per page, laid out as on the page (pdftotext -layout).
    static QStringList pages(const QString &pdfPath);
    // Raw output of another poppler tool (pdffonts, pdfinfo) on the file.
    static QString toolOutput(const QString &tool, const QString &pdfPath);
    // Every word with its box (pdftotext -bbox), page by page.
    static QList<PdfPage> words(const QString &pdfPath);
    static QList<PdfImage> images(const QString &pdfPath);
    // One page (from 1) as pdftoppm draws it at dpi dots per inch.
    static QImage render(const QString &pdfPath, int page, int dpi);
};

} // namespace korva::test
