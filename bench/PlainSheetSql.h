#pragma once

#include "Dialect.h"

#include <QString>

namespace korva::bench {

// Statements of the lower bounds over the sheet tables, written straight in the
// engine's dialect (nothing of the layer's translation in between).
namespace PlainSheetSql {

// A table of the module ("korva_pcp.ficha_tecnica") as the engine names it.
QString table(korva::db::Dialect dialect, const char *name);

// Every item of the sheet's exploded tree, one recursive query: the sheet's items and,
// for each component, the items of its sheet, down to the last level; each with the
// texts the tree shows (the item's description, the sheet's unit and factor).
QString explodedItems(korva::db::Dialect dialect, double sheet);

// One item with the same texts.
QString oneItem(korva::db::Dialect dialect, double item);

// The sheets whose items use a material, one row per such item (the batch window's
// list: mark, key, description, unit, code).
QString sheetsUsingMaterial(korva::db::Dialect dialect, double material);

// The material of one item; binds in order: the material, the item's key.
QString setItemMaterial(korva::db::Dialect dialect);

} // namespace PlainSheetSql

} // namespace korva::bench
