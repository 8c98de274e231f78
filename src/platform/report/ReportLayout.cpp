#include "ReportLayout.h"

#include "LayoutRun.h"
#include "Report.h"

namespace korva::report {

ReportDocument ReportLayout::run(Report &report)
{
    // Before the run takes its copy of the page setup: the hook may still turn the page.
    if (report.beforePrint())
        report.beforePrint()(report);
    LayoutRun layout(report);
    return layout.run();
}

} // namespace korva::report
