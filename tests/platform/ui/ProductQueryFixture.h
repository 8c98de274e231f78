#pragma once

#include "DataSource.h"
#include "Query.h"
#include "ScriptedUiServices.h"
#include "UiTestDatabase.h"
#include "UpdateSql.h"

namespace korva::test {

// What the data-aware widget tests stand on: scripted window services, the scratch
// product table, a query over it with room for its update statements, and a data
// source over the query. Each test gives the query its statements. The members go
// in reverse order, the window services last.
class ProductQueryFixture {
public:
    ProductQueryFixture();

    // Writes the query's cached updates in a transaction of their own, as a screen's save does.
    void save();

    korva::ui::ScriptedUiServices ui;
    UiTestDatabase data;
    korva::db::UpdateSql update;
    korva::db::Query query;
    korva::db::DataSource source;
};

} // namespace korva::test
