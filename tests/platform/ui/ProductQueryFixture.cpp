/*
 * Joins query and data source, and saves cached updates within one transaction.
 */
#include "ProductQueryFixture.h"

#include "Database.h"

namespace korva::test {

ProductQueryFixture::ProductQueryFixture() : query(&data.db())
{
    source.setDataSet(&query);
}

void ProductQueryFixture::save()
{
    korva::db::Database &database = data.db();
    database.startTransaction();
    query.applyUpdates();
    database.commit();
    // Comes last, so an exception while applying or committing leaves this step undone.
    query.commitUpdates();
}

} // namespace korva::test
