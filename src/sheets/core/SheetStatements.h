#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The technical-sheet screens' statements, line by line as the screens hand them to
// the database layer, each named after the screen query or step that runs it. The
// statement battery runs every one of them on each engine.
namespace korva::sheets {

// ---- sheet list (TF_FichaTecnica)
QStringList MainTableSql();
QStringList UpdMainTableModifySql();
QStringList UpdMainTableInsertSql();
QStringList UpdMainTableDeleteSql();
// The sheets other than :id_ficha_tecnica that use it as a component (delete, type change).
QStringList SheetUsersSql();

// ---- sheet editor (TF_FichaTecnicaDetalhe)
QStringList QItemSql();     // the item view
QStringList QProcessoSql();
QStringList QUnidadeSql();
QStringList NextProcessOrderSql(); // ORDEM of a new Q_Processo row
QString SheetUnitLookupSql();      // header unit and units-grid lookups
// Header save: another sheet with the same code; the unit among the units.
QStringList SheetCodeInUseSql();
QStringList UnitCountSql();

// Update objects of Q_Item, Q_Unidade and Q_Processo.
QStringList UpdItemInsertSql();
QStringList UpdItemModifySql();
QStringList UpdItemDeleteSql();
QStringList UpdUnidadeInsertSql();
QStringList UpdUnidadeModifySql();
QStringList UpdUnidadeDeleteSql();
QStringList UpdProcessoInsertSql();
QStringList UpdProcessoModifySql();
QStringList UpdProcessoDeleteSql();
// The writes of korva_pcp.ficha_tecnica_cor (no screen edits that table).
QStringList UpdCorInsertSql();
QStringList UpdCorModifySql();
QStringList UpdCorDeleteSql();

// ---- item tree
QStringList QItemComponenteSql();      // the items of a component sheet (GeraSubComponentes)
QStringList ItemNodeSql();             // the node of an item just added (IncluiItemTreeView)
QStringList ItemSubstitutesExistSql(); // DeleteOption
QStringList DeleteItemSql();           // DeleteOption, outside the cached updates
QStringList DropBelowOriginSql();      // drag and drop: is the destination below the origin?
QStringList DropTargetKindSql();       // drag and drop: is the destination a group?
QStringList MoveItemSql();

// ---- item record rules
QStringList NextItemSequenceSql();
QStringList ComponentSheetUnitSql();
QStringList ComponentUnitCountSql(); // the unit among the component's alternative units
QStringList SheetColourSql();        // the item's colour among the sheet's

// ---- item editor (TF_FichaTecnicaDetalheItem) and process editor
QStringList QItemSubstitutoSql();
QStringList UpdItemSubstitutoInsertSql();
QStringList UpdItemSubstitutoDeleteSql();
QStringList DeleteItemColoursSql(); // an item that becomes a group
QStringList MaterialOfItemSql();    // code field exit, material; batch window checks
QStringList ComponentOfItemSql();   // code field exit, component; batch window checks
QString MaterialLookupSql();
// Component sheets other than the edited one (its id written into the text).
QString ComponentLookupSql(double ownSheetId);
// A component sheet's own and alternative units (its id written into the text).
QString ComponentUnitLookupSql(double componentId);
QString ItemUnitLookupSql();
QString ProcessLookupSql(); // item editor and process editor
QStringList ProcessCountSql(); // process editor save: the process among the processes
// Materials not yet substitutes of the item, without the item's own material.
QString SubstituteLookupSql(double itemId, std::optional<double> ownMaterial);

// ---- attached document
QStringList StoreDocumentSql();
QStringList ClearDocumentSql();
QStringList StoredDocumentSql(); // the bytes a sheet holds in the database

// ---- sheet report
QStringList QRelatorioSql();
QStringList QRelatorioProdutosSql();
QStringList ReportNodeInsertSql(); // FiltraItensTreeView: one selection row per tree node
QStringList QRelatorioItensSql();

// ---- containment walk (item rules, batch replacement)
// The component sheets named by the items of the sheets bound as the given names (":f0"...).
QString ComponentsOfSheetsSql(const QStringList &bindNames);

// ---- copy dialog (TF_FichaTecnicaCopiar)
QString CopyOriginLookupSql();
QStringList CopyOriginIdSql();
QStringList CopyOriginByKeySql(); // the sheet the list had selected
QStringList CopySheetSql();

// ---- batch replacement (TF_FichaTecnicaManutencao)
QStringList QFichasSql();
QStringList QExecutaFichaSql();
QStringList DestinationKindSql(); // the refusal of a destination that is no component
QString BatchMaterialLookupSql();
QString BatchComponentLookupSql();

} // namespace korva::sheets
