#pragma once

#include "FieldBinding.h"

#include <memory>
#include <vector>

namespace korva::report {

// One field binding per query a layout reads; they detach from the queries with it.
class DataBindings {
public:
    const FieldBinding *forQuery(db::Query *query); // nullptr for no query

private:
    std::vector<std::unique_ptr<FieldBinding>> m_bindings;
};

} // namespace korva::report
