/*
 * Builds the page header and footer band names from the report's name, which also becomes the
 * initial document name.
 */
#include "Report.h"

namespace korva::report {

Report::Report(db::Query *query, const QString &name)
    : ReportSection(query, name), m_pageHeader(BandKind::PageHeader, name + QStringLiteral(".PageHeader")),
      m_pageFooter(BandKind::PageFooter, name + QStringLiteral(".PageFooter")), m_documentName(name)
{
}

} // namespace korva::report
