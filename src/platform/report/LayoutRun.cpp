/*
 * Runs a report from its query to a finished document. run() starts the page flow and lets a
 * SectionRunner walk the rows; bands pass through layoutBand(), which yields a block or nothing,
 * and the block then goes to m_flow. The flow is given this object, whose pageStarted() and
 * pageEnding() add headers and footers around the body. m_active lists the sections being printed,
 * so that a new page can repeat their column headers.
 */
#include "LayoutRun.h"

#include "BandBlock.h"
#include "FontSubstitutions.h"
#include "ItemContext.h"
#include "Report.h"
#include "SectionRunner.h"
#include "SubReport.h"

#include "Query.h"

#include <algorithm>

namespace korva::report {

// The print time is fixed once, so bands on all pages see the same moment even when the run takes
// long.
LayoutRun::LayoutRun(Report &report)
    : m_report(report), m_printTime(report.printTime().isValid() ? report.printTime() : QDateTime::currentDateTime()),
      m_flow(report.pageSetup(), *this)
{
    FontSubstitutions::install();
}

LayoutRun::~LayoutRun() = default;

ReportDocument LayoutRun::run()
{
    db::Query *main = m_report.query();
    if (main && !main->isActive())
        main->open();
    // Printing moves the query's current row; it is put back at the end if there was one.
    const int savedRow = main ? main->recNo() : 0;

    m_flow.start();
    const double left = m_report.pageSetup().printableRect().left();
    SectionRunner(*this, m_report, left, 0, true).run();
    std::vector<ReportPage> pages = m_flow.finish();
    // Which page is last is known only after the flow has finished, so its header is printed first
    // and removed here. A single-page report keeps its header, which printOnFirstPage() governs.
    if (pages.size() > 1 && !m_report.pageHeader().printOnLastPage())
        pages.back().removeBands(BandKind::PageHeader);

    if (main && main->isActive() && savedRow > 0)
        main->moveTo(savedRow);
    return ReportDocument(m_report.pageSetup(), m_report.documentName(), std::move(pages));
}

// The order matters: an empty band returns before its hook runs, while visibility is tested after
// the hook because the hook may hide or show the band. The height is read later still, in build(),
// so a change made by the hook counts.
std::optional<BandBlock> LayoutRun::layoutBand(Band &band, db::Query *data, double left)
{
    if (band.isEmpty())
        return std::nullopt;
    if (band.beforePrint())
        band.beforePrint()(band, data);
    if (!band.isVisible())
        return std::nullopt;
    ItemContext context;
    context.data = m_bindings.forQuery(data);
    context.measurer = &m_measurer;
    context.printTime = m_printTime;
    const double right = m_report.pageSetup().printableRect().right();
    context.bandWidth = std::max(0.0, right - left);
    return BandBlock::build(band, context, left, context.bandWidth);
}

// Returns false when nothing was printed; the sub-reports of a hidden or empty band are then
// skipped too. They run after the band is placed, so their output follows it.
bool LayoutRun::printBand(Band &band, db::Query *data, double left, double keepWith)
{
    std::optional<BandBlock> block = layoutBand(band, data, left);
    if (!block)
        return false;
    m_flow.place(std::move(*block), keepWith);
    runSubReports(band, left);
    return true;
}

void LayoutRun::runSubReports(Band &band, double left)
{
    // The prepare hook runs before the visibility test and can therefore decide whether this
    // sub-report prints. Its left offset adds to the band's: a band at 10 and a sub-report at 5
    // start the section at 15.
    for (const auto &subReport : band.subReports()) {
        if (subReport->prepare())
            subReport->prepare()(*subReport);
        if (subReport->isVisible())
            SectionRunner(*this, *subReport, left + subReport->left(), subReport->top(), subReport->printWhenEmpty()).run();
    }
}

void LayoutRun::enterSection(ReportSection &section, double left, double keepWith)
{
    m_active.push_back(ActiveSection{&section, left});
    if (std::optional<BandBlock> block = layoutBand(section.columnHeader(), section.query(), left))
        m_flow.place(std::move(*block), keepWith, false);
}

// Sections nest, so the one entered last leaves first. Each enterSection() needs one matching
// call, or later pages would go on repeating the column header.
void LayoutRun::leaveSection()
{
    m_active.pop_back();
}

// Stacks the page header first, then the column headers of the open sections from the outermost to
// the innermost.
void LayoutRun::pageStarted(int pageNumber)
{
    Band &header = m_report.pageHeader();
    if (pageNumber > 1 || header.printOnFirstPage())
        if (std::optional<BandBlock> block = layoutBand(header, m_report.query(), m_report.pageSetup().printableRect().left()))
            m_flow.stack(std::move(*block));
    for (const ActiveSection &active : m_active)
        if (std::optional<BandBlock> block = layoutBand(active.section->columnHeader(), active.section->query(), active.left))
            m_flow.stack(std::move(*block));
}

void LayoutRun::pageEnding(int pageNumber, bool last)
{
    Band &footer = m_report.pageFooter();
    if ((pageNumber == 1 && !footer.printOnFirstPage()) || (last && !footer.printOnLastPage()))
        return;
    std::optional<BandBlock> block = layoutBand(footer, m_report.query(), m_report.pageSetup().printableRect().left());
    if (!block)
        return;
    // Aligns the footer to the bottom of the printable area, growing upwards: with the bottom at
    // 280 and a block stretched from 10 to 15, the top is 265.
    const double top = m_report.pageSetup().printableRect().bottom() - std::max(block->height(), footer.height());
    m_flow.placeAt(std::move(*block), top);
}

// Gives the height to keep free for the footer, or 0 where page 1 prints none. It doesn't depend
// on printOnLastPage(), so the space stays reserved on a last page without a footer.
double LayoutRun::footerSpace(int pageNumber) const
{
    const Band &footer = m_report.pageFooter();
    if (footer.isEmpty() || (pageNumber == 1 && !footer.printOnFirstPage()))
        return 0;
    return footer.height();
}

} // namespace korva::report
