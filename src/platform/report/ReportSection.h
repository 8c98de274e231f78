#pragma once

#include "Band.h"
#include "Group.h"

#include <memory>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::report {

// The part of a report that walks one query: a title before the rows, a column header
// (repeated on every page the section continues on), groups, one detail band per row
// and a summary after the rows. The main report and every sub-report are sections.
// A query that is not open yet is opened when the section starts; none means no rows.
class ReportSection {
public:
    ReportSection(db::Query *query, const QString &name);
    virtual ~ReportSection();
    ReportSection(const ReportSection &) = delete;
    ReportSection &operator=(const ReportSection &) = delete;

    const QString &name() const { return m_name; }
    db::Query *query() const { return m_query; }
    void setQuery(db::Query *query) { m_query = query; }

    Band &title() { return m_title; }
    const Band &title() const { return m_title; }
    Band &columnHeader() { return m_columnHeader; }
    const Band &columnHeader() const { return m_columnHeader; }
    Band &detail() { return m_detail; }
    const Band &detail() const { return m_detail; }
    Band &summary() { return m_summary; }
    const Band &summary() const { return m_summary; }

    // Groups nest in the order they are added: the first is the outermost.
    Group &addGroup(const QString &fieldName);
    Group &addGroup(Group::KeyFunction key);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

private:
    QString m_name;
    db::Query *m_query;
    Band m_title;
    Band m_columnHeader;
    Band m_detail;
    Band m_summary;
    std::vector<std::unique_ptr<Group>> m_groups;
};

} // namespace korva::report
