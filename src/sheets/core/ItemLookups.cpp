#include "ItemLookups.h"

#include "Database.h"
#include "Query.h"
#include "SheetStatements.h"

namespace korva::sheets::itemlookups {

void deleteColourMaterials(korva::db::Database &database, const QVariant &itemId)
{
    database.execSql(DeleteItemColoursSql().join(u'\n'),
                     {{QStringLiteral("id_ficha_tecnica_item"), itemId}});
}

MaterialFacts material(korva::db::Database &database, const QVariant &code)
{
    korva::db::Query query(&database);
    query.setSql(MaterialOfItemSql());
    query.paramByName(QStringLiteral("codigo_material")).value = code;
    query.open();
    if (query.isEmpty())
        return {};
    return {query.fieldByName(QStringLiteral("NOME")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value()};
}

ComponentFacts component(korva::db::Database &database, const QVariant &sheetId)
{
    korva::db::Query query(&database);
    query.setSql(ComponentOfItemSql());
    query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheetId;
    query.open();
    if (query.isEmpty())
        return {};
    return {query.fieldByName(QStringLiteral("DESCRICAO")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value(),
            query.fieldByName(QStringLiteral("TEM_CONVERSAO")).asFloat() != 0};
}

} // namespace korva::sheets::itemlookups
