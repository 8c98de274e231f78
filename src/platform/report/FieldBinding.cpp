/*
 * Caches field pointers by name and registers as an observer of the query, so the cache is emptied
 * when the query's layout changes or the query goes away. requireField() builds on field() and
 * turns a missing result into an error.
 */
#include "FieldBinding.h"

#include "ReportError.h"

#include "Query.h"

namespace korva::report {

FieldBinding::FieldBinding(db::Query *query)
    : m_query(query)
{
    if (m_query)
        m_query->addObserver(this);
}

FieldBinding::~FieldBinding()
{
    if (m_query)
        m_query->removeObserver(this);
}

const db::Field *FieldBinding::field(const QString &name) const
{
    const auto cached = m_fields.constFind(name);
    if (cached != m_fields.cend())
        return cached.value();
    if (!m_query || !m_query->isActive())
        return nullptr;
    // Only hits are cached; a missing name is searched again on the next call.
    const db::Field *found = m_query->findField(name);
    if (found)
        m_fields.insert(name, found);
    return found;
}

const db::Field &FieldBinding::requireField(const QString &name, const QString &itemName) const
{
    if (const db::Field *found = field(name))
        return *found;
    const QString queryName = m_query && !m_query->objectName().isEmpty() ? m_query->objectName() : QStringLiteral("the band's data");
    throw ReportError(QStringLiteral("%1: field %2 not found in %3").arg(itemName, name, queryName));
}

void FieldBinding::queryDestroyed()
{
    // Clearing the pointer also keeps the destructor from calling removeObserver() on a destroyed
    // query.
    m_query = nullptr;
    m_fields.clear();
}

} // namespace korva::report
