#pragma once

#include "DataBindings.h"
#include "PageEvents.h"
#include "PageFlow.h"
#include "ReportDocument.h"
#include "TextMeasurer.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::report {

class Band;
class BandBlock;
class Report;
class ReportSection;

// The state of one layout pass: the pages so far, the sections being walked (whose
// column headers repeat on a new page) and the page decorations.
class LayoutRun : public PageEvents {
public:
    explicit LayoutRun(Report &report);
    ~LayoutRun() override;

    ReportDocument run();

    PageFlow &flow() { return m_flow; }
    const FieldBinding *binding(db::Query *query) { return m_bindings.forQuery(query); }

    // A body band at `left`: its hook, its items, then its sub-reports. False when it
    // did not print (empty, or hidden by its hook).
    bool printBand(Band &band, db::Query *data, double left, double keepWith = 0);
    // The section's column header prints now and on every page until it is left.
    void enterSection(ReportSection &section, double left, double keepWith);
    void leaveSection();

    void pageStarted(int pageNumber) override;
    void pageEnding(int pageNumber, bool last) override;
    double footerSpace(int pageNumber) const override;

private:
    struct ActiveSection {
        ReportSection *section;
        double left;
    };

    std::optional<BandBlock> layoutBand(Band &band, db::Query *data, double left);
    void runSubReports(Band &band, double left);

    Report &m_report;
    TextMeasurer m_measurer;
    DataBindings m_bindings;
    QDateTime m_printTime;
    PageFlow m_flow;
    std::vector<ActiveSection> m_active;
};

} // namespace korva::report
