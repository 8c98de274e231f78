#pragma once

#include "PlainValue.h"

namespace korva::db {
class Query;
}

namespace korva::bench {

// Walks an open query from its first row to its end, reading every field of every row.
class QueryWalk {
public:
    // Through Field::value(): a QVariant per cell, texts as QString.
    static RowTotals walk(korva::db::Query &query);
    // Through the typed reads, the way a reader of many rows (a report, a grid painting
    // its cells) takes them: numbers by asFloat(), texts viewed in place, dates by
    // asDateTime(); value() only for what is none of these.
    static RowTotals walkTyped(korva::db::Query &query);
};

} // namespace korva::bench
