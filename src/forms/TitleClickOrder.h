#pragma once

#include "StatementSections.h"

#include <QString>

namespace korva::db {
class Query;
}
namespace korva::ui {
class DbGrid;
}

namespace korva::forms {

// Ordering the rows of a grid by a clicked title, as the browse window and the record
// editor do it: the ORDER BY section of the statement of the query behind the grid is
// replaced and the query opened again (on its first row), under the busy cursor.
struct TitleClickOrder {
    // The query the grid shows; null when it has none.
    static korva::db::Query *queryOf(const korva::ui::DbGrid *grid);
    // A failed reopening leaves the new section in place and the query closed.
    static void apply(korva::db::Query &query, const QString &fieldName, StatementSections::Orderer orderer,
                      const QString &direction = {});
};

} // namespace korva::forms
