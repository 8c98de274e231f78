/*
 * Passes query and name on to the section base, which names the bands.
 */
#include "SubReport.h"

namespace korva::report {

SubReport::SubReport(db::Query *query, const QString &name)
    : ReportSection(query, name)
{
}

} // namespace korva::report
