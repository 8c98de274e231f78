#pragma once

#include "PageSetup.h"
#include "ReportSection.h"

#include <QDateTime>
#include <functional>

namespace korva::report {

// A banded report: page setup, a page header and footer on every page (each may skip
// the first or the last page), and its main section over the main query.
class Report : public ReportSection {
public:
    // Runs once at the start of every layout, before the main query is opened; it may
    // still change the page setup, items and bands.
    using BeforePrint = std::function<void(Report &report)>;

    explicit Report(db::Query *query = nullptr, const QString &name = QStringLiteral("Report"));

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }
    Band &pageHeader() { return m_pageHeader; }
    const Band &pageHeader() const { return m_pageHeader; }
    Band &pageFooter() { return m_pageFooter; }
    const Band &pageFooter() const { return m_pageFooter; }

    // The document's title (PDF metadata, print job name).
    const QString &documentName() const { return m_documentName; }
    void setDocumentName(const QString &name) { m_documentName = name; }

    // The time system data prints; invalid (the default): the time the layout starts.
    QDateTime printTime() const { return m_printTime; }
    void setPrintTime(const QDateTime &time) { m_printTime = time; }

    const BeforePrint &beforePrint() const { return m_beforePrint; }
    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }

private:
    PageSetup m_pageSetup;
    Band m_pageHeader;
    Band m_pageFooter;
    QString m_documentName;
    QDateTime m_printTime;
    BeforePrint m_beforePrint;
};

} // namespace korva::report
