#pragma once

#include "PlainValue.h"

namespace korva::db {
class Query;
}

namespace korva::bench {

// Walks an open query from its first row to its end the way a grid reads it:
// every field of every row through Field::value().
class QueryWalk {
public:
    static RowTotals walk(korva::db::Query &query);
};

} // namespace korva::bench
