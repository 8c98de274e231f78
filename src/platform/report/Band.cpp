/*
 * Looks up, removes and adds what a band owns. Items and sub-reports sit behind unique_ptr, so
 * references given out stay valid while the vectors grow, until the entry is removed or the band
 * dies.
 */
#include "Band.h"

#include "SubReport.h"

#include <algorithm>

namespace korva::report {

Band::Band(BandKind kind, const QString &name)
    : m_kind(kind), m_name(name)
{
}

// Defined here because destroying the sub-reports needs the complete SubReport type, which the
// header only declares.
Band::~Band() = default;

ReportItem *Band::item(const QString &name) const
{
    for (const auto &item : m_items)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

bool Band::removeItem(const ReportItem *item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [item](const auto &owned) { return owned.get() == item; });
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    return true;
}

SubReport &Band::addSubReport(db::Query *query, const QString &name)
{
    m_subReports.push_back(std::make_unique<SubReport>(query, name));
    return *m_subReports.back();
}

bool Band::isEmpty() const
{
    return m_height <= 0 && m_items.empty() && m_subReports.empty();
}

} // namespace korva::report
