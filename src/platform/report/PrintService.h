#pragma once

class QWidget;

namespace korva::report {

class ReportDocument;

// Where the viewer's print command sends a laid-out report: the system's print dialog
// and printer in use, something else in tests.
class PrintService {
public:
    virtual ~PrintService() = default;
    // Returns whether anything was printed (false: the user cancelled).
    virtual bool print(const ReportDocument &document, QWidget *parent) = 0;
};

} // namespace korva::report
