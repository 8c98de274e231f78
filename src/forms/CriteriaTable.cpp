/*
 * Gives a query an editable table with no stored rows behind it, and copies such tables into one
 * another. prepare() must have set up the destination before copy() reopens it.
 */
#include "CriteriaTable.h"

#include "Query.h"
#include "UpdateSql.h"

#include <algorithm>

namespace korva::forms {

QStringList CriteriaTable::statement()
{
    // Each rpad fixes the length of a text column: 2, 30, 15, 40 and 40 characters.
    return {QStringLiteral("select  rpad(' ',2) conector, "), QStringLiteral("rpad(' ',30) campo,"),
            QStringLiteral("rpad(' ',15) operador,"), QStringLiteral("rpad(' ',40) valor1,"),
            QStringLiteral("rpad(' ',40) valor2"), QStringLiteral("from dual"), QStringLiteral("where 1 = 0")};
}

void CriteriaTable::prepare(korva::db::Query &query, korva::db::UpdateSql &update, korva::db::Database *database)
{
    query.setDatabase(database);
    query.setSql(statement());
    update.modifySql() = {QStringLiteral("/* inserido para permitir alterar */")};
    update.insertSql() = {QStringLiteral("/* inserido para permitir inserir */")};
    update.deleteSql() = {QStringLiteral("/* inserido para permitir excluir */")};
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
}

void CriteriaTable::copy(const korva::db::Query &from, korva::db::Query &to)
{
    to.refresh();
    // A closed source still leaves the destination reopened and empty.
    if (!from.isActive())
        return;
    // Taking the smaller count keeps the column index valid on both sides when the tables differ
    // in width.
    const int columns = std::min(from.fieldCount(), to.fieldCount());
    for (int row = 0; row < from.recordCount(); ++row) {
        to.append();
        for (int column = 0; column < columns; ++column)
            to.field(column).setValue(from.rowValue(row, column));
        to.post();
    }
}

} // namespace korva::forms
