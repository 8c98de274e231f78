#pragma once

namespace korva::report {

// Where a band prints in the flow of a report.
enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };

} // namespace korva::report
