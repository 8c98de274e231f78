/*
 * Builds libpq's array of pointers over texts it owns.
 */
#include "PostgresParameterTexts.h"

#include "PostgresValues.h"

namespace korva::db {

ParameterTexts::ParameterTexts(const std::vector<QVariant> &binds)
{
    m_texts.reserve(binds.size());
    for (const QVariant &value : binds)
        m_texts.push_back(postgresParameterText(value));
    m_pointers.reserve(m_texts.size());
    // Taken only once m_texts is complete, because growth could move its elements.
    for (const auto &text : m_texts)
        m_pointers.push_back(text ? text->constData() : nullptr);
}

} // namespace korva::db
