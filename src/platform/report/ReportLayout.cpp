#include "ReportLayout.h"

#include "LayoutRun.h"

namespace korva::report {

ReportDocument ReportLayout::run(Report &report)
{
    LayoutRun layout(report);
    return layout.run();
}

} // namespace korva::report
