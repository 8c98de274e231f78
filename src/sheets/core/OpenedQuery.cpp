/*
 * Sets the statement, fills its parameters by name and only then opens it, so a constructed object
 * is ready to read. Columns are looked up by name on each field call.
 */
#include "OpenedQuery.h"

namespace korva::sheets {

OpenedQuery::OpenedQuery(korva::db::Database &database, const QStringList &sql,
                         std::initializer_list<std::pair<const char *, QVariant>> params)
    : m_query(&database)
{
    m_query.setSql(sql);
    for (const auto &[name, value] : params)
        m_query.paramByName(QString::fromLatin1(name)).value = value;
    m_query.open();
}

const korva::db::Field &OpenedQuery::field(const char *name) const
{
    return m_query.fieldByName(QString::fromLatin1(name));
}

} // namespace korva::sheets
