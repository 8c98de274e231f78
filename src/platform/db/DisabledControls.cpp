/*
 * Pairs a quietControls with one wakeControls, whichever guard holds the query in the end.
 */
#include "DisabledControls.h"

#include "Query.h"

namespace korva::db {

DisabledControls::DisabledControls(Query &query) : m_query(&query)
{
    m_query->quietControls();
}

DisabledControls::DisabledControls(DisabledControls &&other) noexcept : m_query(other.m_query)
{
    // The moved-from guard must not wake the controls too.
    other.m_query = nullptr;
}

DisabledControls::~DisabledControls()
{
    if (m_query)
        m_query->wakeControls();
}

} // namespace korva::db
