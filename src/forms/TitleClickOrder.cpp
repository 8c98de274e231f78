/*
 * Finds a grid's query through its data source, and orders it by editing the query's SQL in place
 * before refreshing.
 */
#include "TitleClickOrder.h"

#include "BusyCursor.h"
#include "DataSource.h"
#include "DbGrid.h"
#include "Query.h"

namespace korva::forms {

korva::db::Query *TitleClickOrder::queryOf(const korva::ui::DbGrid *grid)
{
    const korva::db::DataSource *source = grid ? grid->dataSource() : nullptr;
    return source ? source->dataSet() : nullptr;
}

void TitleClickOrder::apply(korva::db::Query &query, const QString &fieldName, StatementSections::Orderer orderer,
                            const QString &direction)
{
    // Lives until the function returns or throws, so it spans both the edit and the refresh.
    const ui::BusyCursor busy;
    StatementSections::orderBy(query.sql(), fieldName, orderer, direction);
    query.refresh();
}

} // namespace korva::forms
