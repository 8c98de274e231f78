/*
 * Answers the sheet editor's questions about stored items and sheets, and deletes or moves items.
 * Each method runs one statement with its keys bound by name and returns plain values, so no query
 * stays open between calls and no call depends on an earlier one.
 */
#include "SheetEditorData.h"

#include "Database.h"
#include "ItemRowReader.h"
#include "OpenedQuery.h"
#include "SheetStatements.h"

namespace korva::sheets {

bool SheetEditorData::itemHasSubstitutes(double item) const
{
    // The temporary query lives until the whole expression is evaluated, so isEmpty still reads an
    // open query.
    return !OpenedQuery(m_database, ItemSubstitutesExistSql(), {{"id_ficha_tecnica_item", item}}).isEmpty();
}

void SheetEditorData::deleteItem(double item) const
{
    m_database.execSql(DeleteItemSql().join(QString()), {{QStringLiteral("id_ficha_tecnica_item"), item}});
}

std::optional<TOption> SheetEditorData::savedItem(double item) const
{
    const OpenedQuery saved(m_database, ItemNodeSql(), {{"id_ficha_tecnica_item", item}});
    if (saved.isEmpty())
        return std::nullopt;
    // The reader only refers to the query, so saved has to be a named local that outlives it. The
    // level comes from NIVEL, and the row's parent is dropped.
    return ItemRowReader(saved.query(), QStringLiteral("NIVEL")).read(0).option;
}

bool SheetEditorData::isBelow(double destino, double origem) const
{
    const OpenedQuery below(m_database, DropBelowOriginSql(), {{"destino", destino}, {"origem", origem}});
    return below.field("SUBPASTA").asFloat() != 0;
}

bool SheetEditorData::isGroup(double item) const
{
    const OpenedQuery kind(m_database, DropTargetKindSql(), {{"destino", item}});
    return kind.field("TIPO").asString() == QLatin1String("G");
}

void SheetEditorData::moveItem(double origem, double destino) const
{
    m_database.execSql(MoveItemSql().join(QString()),
                       {{QStringLiteral("destino"), destino}, {QStringLiteral("origem"), origem}});
}

double SheetEditorData::nextProcessOrder(double sheet) const
{
    const OpenedQuery next(m_database, NextProcessOrderSql(), {{"id_ficha_tecnica", sheet}});
    return next.field("ORDEM").asFloat();
}

QByteArray SheetEditorData::storedDocument(double sheet) const
{
    const OpenedQuery stored(m_database, StoredDocumentSql(), {{"id_ficha_tecnica", sheet}});
    // A sheet without a stored row gives an empty array.
    return stored.isEmpty() ? QByteArray() : stored.field("ARQUIVO_PDF").asBytes();
}

} // namespace korva::sheets
