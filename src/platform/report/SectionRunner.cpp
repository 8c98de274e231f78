/*
 * Drives one query from first row to last and hands each band to the shared LayoutRun, which does
 * the placing. For each row the group keys are compared with those of the row before; the
 * outermost changed level decides which footers close and which headers open ahead of the detail.
 * The query's cursor is shared state: bands print from its current row, so every step must leave
 * it where the next expects it.
 */
#include "SectionRunner.h"

#include "FieldBinding.h"
#include "LayoutRun.h"
#include "ReportSection.h"

#include "Field.h"
#include "Query.h"

#include <algorithm>

namespace korva::report {

SectionRunner::SectionRunner(LayoutRun &run, ReportSection &section, double left, double gapAbove, bool printWhenEmpty)
    : m_run(run), m_section(section), m_query(section.query()), m_left(left), m_gapAbove(gapAbove), m_printWhenEmpty(printWhenEmpty)
{
}

void SectionRunner::run()
{
    if (m_query && !m_query->isActive())
        m_query->open();
    const bool hasRows = m_query && !m_query->isEmpty();
    if (!hasRows && !m_printWhenEmpty)
        return;
    m_binding = m_run.binding(m_query);
    // A query that was already open may stand on any row, so it is rewound before the heights are
    // taken and the title prints.
    if (hasRows)
        m_query->first();
    m_run.flow().skip(m_gapAbove);

    const double firstRowHeight = hasRows ? detailHeight() : 0;
    m_run.printBand(m_section.title(), m_query, m_left, m_section.columnHeader().height() + firstRowHeight);
    m_run.enterSection(m_section, m_left, firstRowHeight);
    if (hasRows)
        printRows();
    m_run.leaveSection();
    m_run.printBand(m_section.summary(), m_query, m_left);
}

void SectionRunner::printRows()
{
    std::vector<QVariant> previous;
    bool firstRow = true;
    while (!m_query->eof()) {
        std::vector<QVariant> keys = groupKeys();
        // The first row opens every level; there are no previous keys yet, and breakLevel() would
        // index into an empty vector.
        const size_t level = firstRow ? 0 : breakLevel(keys, previous);
        if (!firstRow)
            printFooters(level, true);
        printHeaders(level, firstRow);
        m_run.printBand(m_section.detail(), m_query, m_left);
        previous = std::move(keys);
        firstRow = false;
        m_query->next();
    }
    // After the last row every group still open is closed, without stepping the cursor back.
    printFooters(0, false);
}

std::vector<QVariant> SectionRunner::groupKeys() const
{
    std::vector<QVariant> keys;
    keys.reserve(m_section.groups().size());
    for (const auto &group : m_section.groups()) {
        if (group->keyFunction())
            keys.push_back(group->keyFunction()(*m_query));
        else
            keys.push_back(m_binding->requireField(group->fieldName(), group->name()).value());
    }
    return keys;
}

// Outermost level whose key changed; inner levels break with it even if their own keys are equal.
// From (A, 1) to (A, 2) gives 1, from (A, 1) to (B, 1) gives 0. Equal keys give the group count,
// so no header or footer loop runs.
size_t SectionRunner::breakLevel(const std::vector<QVariant> &keys, const std::vector<QVariant> &previous) const
{
    for (size_t level = 0; level < keys.size(); ++level)
        if (!(keys[level] == previous[level]))
            return level;
    return keys.size();
}

void SectionRunner::printHeaders(size_t from, bool firstRow)
{
    const auto &groups = m_section.groups();
    for (size_t level = from; level < groups.size(); ++level) {
        Group &group = *groups[level];
        // Skipped on the first row and on a page whose body is still unused, so no blank page
        // arises. It comes before the header condition, so a group with a suppressed header still
        // starts a new page.
        if (!firstRow && group.newPage() && m_run.flow().bodyUsed())
            m_run.flow().newPage();
        if (group.headerCondition() && !group.headerCondition()(*m_query))
            continue;
        m_run.printBand(group.header(), m_query, m_left, detailHeight());
    }
}

void SectionRunner::printFooters(size_t from, bool previousRow)
{
    const auto &groups = m_section.groups();
    const bool anyFooter = std::any_of(groups.begin() + std::ptrdiff_t(from), groups.end(),
                                       [](const auto &group) { return !group->footer().isEmpty(); });
    if (!anyFooter)
        return;
    // A footer belongs to the group that just ended: show its last row.
    if (previousRow)
        m_query->prior();
    // Innermost group first, the reverse of the headers.
    for (size_t level = groups.size(); level > from; --level)
        m_run.printBand(groups[level - 1]->footer(), m_query, m_left);
    // Back to the row that caused the break, whose headers and detail print next.
    if (previousRow)
        m_query->next();
}

double SectionRunner::detailHeight() const
{
    return m_section.detail().height();
}

} // namespace korva::report
