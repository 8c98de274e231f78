#pragma once

class QPrinter;
class QWidget;

namespace korva::report {

class ReportDocument;

// Sends a laid-out report to a printer.
class ReportPrinter {
public:
    // Prints the pages of the printer's page range (every page by default), in its
    // page order, on paper laid out as the report. Throws ReportError when the printer
    // cannot start.
    static void print(const ReportDocument &document, QPrinter &printer);
    // The system's print dialog (pages 1 to the page count); prints when accepted.
    // Returns whether it printed.
    static bool printWithDialog(const ReportDocument &document, QWidget *parent = nullptr);
};

} // namespace korva::report
