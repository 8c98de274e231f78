#pragma once

#include "PageSetup.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

namespace korva::report {
class ReportDocument;
}

namespace korva::bench {

// The lower bound of a report written as PDF: the same text lines at the same places
// in the same fonts, each drawn once with QPdfWriter, without layout, images or rules.
class PlainPdfLines {
public:
    explicit PlainPdfLines(const korva::report::ReportDocument &document);

    int lineCount() const { return m_lineCount; }
    // Throws BenchError when the file cannot be written.
    void write(const QString &file) const;

private:
    struct Line {
        QFont font;
        QRectF rect; // mm
        int flags;
        QString text;
    };

    korva::report::PageSetup m_setup;
    std::vector<std::vector<Line>> m_pages;
    int m_lineCount = 0;
};

} // namespace korva::bench
