#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

#include <vector>

namespace korva::report {

class BandBlock;
class PageEvents;
class SystemData;

// Fills pages from top to bottom with band blocks. A block that does not fit the rest
// of the page moves to the next one; one taller than a whole page is cut there and
// goes on over as many pages as it needs.
class PageFlow {
public:
    PageFlow(const PageSetup &setup, PageEvents &events);

    void start();                      // opens the first page
    void newPage();                    // closes the current page, opens the next
    std::vector<ReportPage> finish();  // closes the last page; page counts filled in

    int pageNumber() const { return int(m_pages.size()); }
    double available() const { return m_limit - m_y; }
    // Whether anything but page and column headers is on the current page.
    bool bodyUsed() const { return m_bodyUsed; }

    // Places a block, breaking the page first when it (with `keepWith` mm of what must
    // follow it) does not fit but would fit a new page. A column header is not `body`:
    // a page holding only headers is not worth leaving.
    void place(BandBlock block, double keepWith = 0, bool body = true);
    // Places a header at the current position without breaking the page.
    void stack(BandBlock block);
    // Places a block at a fixed position (the page footer).
    void placeAt(BandBlock block, double top);
    void skip(double mm);

private:
    struct PendingCount {
        size_t page;
        size_t item;
        const SystemData *source;
    };

    void openPage();
    void put(BandBlock &block, double top); // takes the block's entries
    static void addFrame(ReportPage &page, const BandBlock &block, const QRectF &bandRect);
    void requireRoom() const;

    PageSetup m_setup;
    PageEvents &m_events;
    std::vector<ReportPage> m_pages;
    std::vector<PendingCount> m_pendingCounts;
    double m_y = 0;
    double m_limit = 0;
    double m_freshRoom = 0; // what the current page offered below its headers
    bool m_bodyUsed = false;
};

} // namespace korva::report
