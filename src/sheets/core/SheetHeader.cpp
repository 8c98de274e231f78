/*
 * Copies key, factor and unit from the query's current row into a struct the item rules can hold.
 */
#include "SheetHeader.h"

#include "Query.h"

namespace korva::sheets {

SheetHeader SheetHeader::read(const korva::db::Query &sheet)
{
    return {sheet.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat(),
            sheet.fieldByName(QStringLiteral("FATOR")).value(),
            sheet.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value()};
}

} // namespace korva::sheets
