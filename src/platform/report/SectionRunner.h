#pragma once

#include <QVariant>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::report {

class FieldBinding;
class LayoutRun;
class ReportSection;

// Walks one section's rows once: title, column header, group headers and footers
// at the breaks, a detail per row (with its sub-reports), summary.
class SectionRunner {
public:
    // `gapAbove` mm are left free above the section when it prints at all.
    SectionRunner(LayoutRun &run, ReportSection &section, double left, double gapAbove, bool printWhenEmpty);

    void run();

private:
    void printRows();
    std::vector<QVariant> groupKeys() const;
    size_t breakLevel(const std::vector<QVariant> &keys, const std::vector<QVariant> &previous) const;
    void printHeaders(size_t from, bool firstRow);
    void printFooters(size_t from, bool previousRow);
    double detailHeight() const;

    LayoutRun &m_run;
    ReportSection &m_section;
    db::Query *m_query;
    const FieldBinding *m_binding = nullptr;
    double m_left;
    double m_gapAbove;
    bool m_printWhenEmpty;
};

} // namespace korva::report
