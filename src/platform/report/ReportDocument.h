#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

#include <QString>
#include <vector>

namespace korva::report {

// A laid-out report: every page, ready for the viewer, PDF and the printer. The
// page count is final, so it is known before anything is painted.
class ReportDocument {
public:
    ReportDocument() = default;
    ReportDocument(const PageSetup &setup, const QString &name, std::vector<ReportPage> pages);

    const PageSetup &pageSetup() const { return m_setup; }
    const QString &name() const { return m_name; }
    int pageCount() const { return int(m_pages.size()); }
    const ReportPage &page(int index) const { return m_pages.at(size_t(index)); } // from 0
    const std::vector<ReportPage> &pages() const { return m_pages; }

    QStringList texts(const QString &itemName) const; // on every page, in order

private:
    PageSetup m_setup;
    QString m_name;
    std::vector<ReportPage> m_pages;
};

} // namespace korva::report
