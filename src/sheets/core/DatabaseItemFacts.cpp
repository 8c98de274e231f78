/*
 * Answers questions by opening a query on the shared database and reading a field or just whether
 * a row came back; containment is left to SheetContainment. No answer is kept here, so asking
 * again queries again.
 */
#include "DatabaseItemFacts.h"

#include "OpenedQuery.h"
#include "SheetContainment.h"
#include "SheetStatements.h"

namespace korva::sheets {

double DatabaseItemFacts::nextSequence(double sheet)
{
    return OpenedQuery(m_database, NextItemSequenceSql(), {{"id_ficha_tecnica", sheet}}).field("PROXIMA").asFloat();
}

std::optional<QString> DatabaseItemFacts::componentUnit(const QVariant &component)
{
    const OpenedQuery sheet(m_database, ComponentSheetUnitSql(), {{"id_ficha_tecnica", component}});
    // No row gives no value, which a caller can tell from a sheet whose unit text is empty.
    if (sheet.isEmpty())
        return std::nullopt;
    return sheet.field("CODIGO_UNIDADE_MEDIDA").asString();
}

bool DatabaseItemFacts::componentHasUnit(const QVariant &component, const QString &unit)
{
    const OpenedQuery alternatives(m_database, ComponentUnitCountSql(),
                                   {{"id_ficha_tecnica", component}, {"codigo_unidade_medida", unit}});
    return alternatives.field("QUANTIDADE").asFloat() != 0;
}

bool DatabaseItemFacts::componentContains(double component, double sheet)
{
    // Equality is tested first, which spares the containment search for a sheet compared with
    // itself.
    return component == sheet || SheetContainment(m_database).containedBy(component).count(sheet) > 0;
}

bool DatabaseItemFacts::sheetHasColour(double sheet, const QVariant &colour)
{
    return !OpenedQuery(m_database, SheetColourSql(), {{"id_ficha_tecnica", sheet}, {"id_cor", colour}}).isEmpty();
}

} // namespace korva::sheets
