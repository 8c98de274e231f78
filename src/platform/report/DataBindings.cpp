/*
 * Finds a query's binding by comparing addresses, or creates it on first use; the returned pointer
 * survives later additions.
 */
#include "DataBindings.h"

namespace korva::report {

const FieldBinding *DataBindings::forQuery(db::Query *query)
{
    if (!query)
        return nullptr;
    for (const auto &binding : m_bindings)
        if (binding->query() == query)
            return binding.get();
    m_bindings.push_back(std::make_unique<FieldBinding>(query));
    return m_bindings.back().get();
}

} // namespace korva::report
