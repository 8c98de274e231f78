#pragma once

#include "ItemRow.h"
#include "Query.h"

#include <unordered_map>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The items of component sheets for one build of the item tree, read with
// Q_ItemComponente the first time a sheet is asked for and kept for the rest of the
// build. Levels are those inside the sheet (1 at its top); the caller shifts them by
// the level of the node it expands.
// The order of a component sheet's rows in the tree: the statement orders them by level
// and type only, which leaves rows of one level and type in whatever order the engine
// returns; the item's key settles those, so every expansion of a sheet looks alike.
void orderComponentRows(std::vector<ItemRow> &rows);

class ComponentSheetRows {
public:
    explicit ComponentSheetRows(korva::db::Database &database);

    // In the statement's order; stays valid while this object lives.
    const std::vector<ItemRow> &rowsOf(double idFichaTecnica);
    int sheetsRead() const { return int(m_rows.size()); }

private:
    std::vector<ItemRow> read(double idFichaTecnica);

    korva::db::Query Q_ItemComponente;
    std::unordered_map<double, std::vector<ItemRow>> m_rows;
};

} // namespace korva::sheets
