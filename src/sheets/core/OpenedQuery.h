#pragma once

#include "Query.h"

#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace korva::sheets {

// A statement of the sheets opened at once with its parameters (bound by name).
class OpenedQuery {
public:
    OpenedQuery(korva::db::Database &database, const QStringList &sql,
                std::initializer_list<std::pair<const char *, QVariant>> params);

    const korva::db::Query &query() const { return m_query; }
    bool isEmpty() const { return m_query.isEmpty(); }
    const korva::db::Field &field(const char *name) const;

private:
    korva::db::Query m_query;
};

} // namespace korva::sheets
