#pragma once

#include "PrintService.h"

#include <QString>

namespace korva::test {

// Prints to a PDF file through QPrinter, as a PDF printer would, and counts the calls.
class PdfPrintService : public korva::report::PrintService {
public:
    explicit PdfPrintService(QString path) : m_path(std::move(path)) {}
    bool print(const korva::report::ReportDocument &document, QWidget *parent) override;

    int calls = 0;

private:
    QString m_path;
};

} // namespace korva::test
