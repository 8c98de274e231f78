/*
 * Names a section's bands and groups after the section, giving names such as "Report.Detail" or
 * "Report.Group1", and owns the groups. Their position in the list is their nesting level,
 * outermost first.
 */
#include "ReportSection.h"

namespace korva::report {

ReportSection::ReportSection(db::Query *query, const QString &name)
    : m_name(name), m_query(query), m_title(BandKind::Title, name + QStringLiteral(".Title")),
      m_columnHeader(BandKind::ColumnHeader, name + QStringLiteral(".ColumnHeader")),
      m_detail(BandKind::Detail, name + QStringLiteral(".Detail")), m_summary(BandKind::Summary, name + QStringLiteral(".Summary"))
{
}

ReportSection::~ReportSection() = default;

// Numbering starts at 1. Each group has its own heap allocation, so the returned reference stays
// valid when more groups are added.
Group &ReportSection::addGroup(const QString &fieldName)
{
    const QString groupName = m_name + QStringLiteral(".Group%1").arg(m_groups.size() + 1);
    m_groups.push_back(std::make_unique<Group>(groupName, fieldName));
    return *m_groups.back();
}

Group &ReportSection::addGroup(Group::KeyFunction key)
{
    const QString groupName = m_name + QStringLiteral(".Group%1").arg(m_groups.size() + 1);
    m_groups.push_back(std::make_unique<Group>(groupName, std::move(key)));
    return *m_groups.back();
}

} // namespace korva::report
