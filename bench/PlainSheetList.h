#pragma once

#include "Dialect.h"

#include <QString>

namespace korva::bench {

// The rows of the sheet list's MainTable (every sheet with its type's description,
// its colour's and a zero print mark) as someone would write the statement for the
// engine by hand: the lower bound of the scenarios that open the list.
class PlainSheetList {
public:
    static QString sql(korva::db::Dialect dialect);
};

} // namespace korva::bench
