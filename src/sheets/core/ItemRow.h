#pragma once

#include "TOption.h"

namespace korva::sheets {

// One row of the item view or of a component sheet's items, as the tree takes it:
// the node's record (level as the row gives it) and the parent item.
struct ItemRow {
    TOption option;
    double parent = 0;
    bool hasParent = false;
};

} // namespace korva::sheets
