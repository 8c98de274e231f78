#pragma once

#include "PlacedItem.h"

namespace korva::report {

class SystemData;

// An item laid out for one band occurrence, before the band has a place on a page.
struct BlockEntry {
    PlacedItem item;                      // rect relative to the band's top edge
    const SystemData *pageText = nullptr; // text that depends on the page it lands on
    bool splittable = false;              // stretched text may continue on the next page
};

} // namespace korva::report
