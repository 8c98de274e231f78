/*
 * Runs small SheetStatements queries for one item: a delete of its colour rows, and lookups of a
 * material or a component sheet. Each lookup opens a query bound to the key it is given and copies
 * the needed columns into a plain struct, so callers never hold a query.
 */
#include "ItemLookups.h"

#include "Database.h"
#include "OpenedQuery.h"
#include "SheetStatements.h"

namespace korva::sheets::itemlookups {

void deleteColourMaterials(korva::db::Database &database, const QVariant &itemId)
{
    database.execSql(DeleteItemColoursSql().join(u'\n'),
                     {{QStringLiteral("id_ficha_tecnica_item"), itemId}});
}

MaterialFacts material(korva::db::Database &database, const QVariant &code)
{
    const OpenedQuery query(database, MaterialOfItemSql(), {{"codigo_material", code}});
    if (query.isEmpty())
        return {};
    // The struct's QVariant members take copies here, before the local query is destroyed on
    // return.
    return {query.field("NOME").value(), query.field("CODIGO_UNIDADE_MEDIDA").value()};
}

ComponentFacts component(korva::db::Database &database, const QVariant &sheetId)
{
    const OpenedQuery query(database, ComponentOfItemSql(), {{"id_ficha_tecnica", sheetId}});
    if (query.isEmpty())
        return {};
    // Any non-zero number in the column counts as true.
    return {query.field("DESCRICAO").value(), query.field("CODIGO_UNIDADE_MEDIDA").value(),
            query.field("TEM_CONVERSAO").asFloat() != 0};
}

} // namespace korva::sheets::itemlookups
