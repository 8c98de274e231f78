#pragma once

#include "ReportDocument.h"

namespace korva::report {

class Report;

// The layout pass: walks the report's queries once (opening those not yet open),
// runs the hooks and returns every page. Nothing is painted here, so the page count
// is known before painting and the pages can be inspected.
class ReportLayout {
public:
    // Throws ReportError for a report that cannot be laid out; errors of hooks and
    // queries pass through. After a layout the main query is back on its row.
    static ReportDocument run(Report &report);
};

} // namespace korva::report
