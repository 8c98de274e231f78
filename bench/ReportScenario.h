#pragma once

#include "Scenario.h"

namespace korva::bench {

// Reports to PDF: the check listing of a grid over the sheet list and a banded report
// of one page per sheet with two stacked sub-reports (products and items), each laid
// out and written by the report engine, beside the same text lines written with
// QPdfWriter alone. 500 pages each (5 in a quick run). The sheet report stands in for
// the technical-sheet report until that one exists; its layout follows the same plan.
class ReportScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("report-pdf"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
