#pragma once

#include <QStringList>

namespace korva::db {
class Database;
class Query;
class UpdateSql;
} // namespace korva::db

namespace korva::forms {

// The filter's criteria: an in-memory table of connector, field, operator and two
// values (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2), shaped by a statement that
// returns no rows. Its update object holds only comments, so rows are added,
// changed and deleted in memory and never written.
struct CriteriaTable {
    // The statement that shapes the table (it returns no rows).
    static QStringList statement();

    // Gives the query the statement, cached updates and the comment-only update object.
    static void prepare(korva::db::Query &query, korva::db::UpdateSql &update, korva::db::Database *database);

    // The copy rule of both directions: the destination is reopened empty, then each
    // source row from the first is appended with every column copied by position.
    static void copy(const korva::db::Query &from, korva::db::Query &to);
};

} // namespace korva::forms
