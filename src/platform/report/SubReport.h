#pragma once

#include "ReportSection.h"

#include <functional>

namespace korva::report {

// A section printed inside a band of its parent, once per printing of that band,
// below the band's items and any earlier sub-report of the band. Its pages break with
// the parent's: page footer, page header, column headers, then the rest of its rows.
class SubReport : public ReportSection {
public:
    // Runs before each printing, typically to re-open the query for the parent's row.
    using Prepare = std::function<void(SubReport &subReport)>;

    SubReport(db::Query *query, const QString &name);

    double left() const { return m_left; } // mm from the parent band's left edge
    void setLeft(double mm) { m_left = mm; }
    double top() const { return m_top; }   // mm of space above it
    void setTop(double mm) { m_top = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Without rows a sub-report prints nothing, not even its title, unless asked to.
    bool printWhenEmpty() const { return m_printWhenEmpty; }
    void setPrintWhenEmpty(bool on) { m_printWhenEmpty = on; }

    const Prepare &prepare() const { return m_prepare; }
    void setPrepare(Prepare hook) { m_prepare = std::move(hook); }

private:
    double m_left = 0;
    double m_top = 0;
    bool m_visible = true;
    bool m_printWhenEmpty = false;
    Prepare m_prepare;
};

} // namespace korva::report
