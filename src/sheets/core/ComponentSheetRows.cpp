/*
 * Serves the rows of component sheets from a map by sheet key, running the query only for a key
 * not seen before and sorting the rows before they are stored. All reads share one query object,
 * so each binds both parameters anew and closes the query afterwards.
 */
#include "ComponentSheetRows.h"

#include "BindParam.h"
#include "ItemRowReader.h"
#include "SheetStatements.h"

#include <algorithm>

namespace korva::sheets {

namespace {

// Closes the query on every way out.
struct CloseOnExit {
    korva::db::Query &query;
    ~CloseOnExit() { query.close(); }
};

} // namespace

ComponentSheetRows::ComponentSheetRows(korva::db::Database &database) : Q_ItemComponente(&database)
{
    Q_ItemComponente.setObjectName(QStringLiteral("Q_ItemComponente"));
    Q_ItemComponente.setSql(QItemComponenteSql());
}

const std::vector<ItemRow> &ComponentSheetRows::rowsOf(double idFichaTecnica)
{
    auto found = m_rows.find(idFichaTecnica);
    if (found == m_rows.end())
        found = m_rows.emplace(idFichaTecnica, read(idFichaTecnica)).first;
    return found->second;
}

std::vector<ItemRow> ComponentSheetRows::read(double idFichaTecnica)
{
    // Read at level 0: the rows keep the levels of their own sheet, and every node
    // that shows this sheet shifts them by its own level.
    bindParam(Q_ItemComponente, QStringLiteral("id_ficha_tecnica"), idFichaTecnica, korva::db::FieldKind::Number);
    bindParam(Q_ItemComponente, QStringLiteral("parametro_level"), 0.0, korva::db::FieldKind::Number);
    Q_ItemComponente.open();
    // Declared before the reader, so the query closes after the reader is gone.
    CloseOnExit closing{Q_ItemComponente};
    const ItemRowReader reader(Q_ItemComponente, QStringLiteral("LEVEL#2"));
    std::vector<ItemRow> rows;
    rows.reserve(size_t(reader.rowCount()));
    for (int row = 0; row < reader.rowCount(); ++row)
        rows.push_back(reader.read(row));
    orderComponentRows(rows);
    return rows;
}

void orderComponentRows(std::vector<ItemRow> &rows)
{
    // Rows of one type with level and key (2, 5), (1, 9), (1, 7) come out with keys 7, 9, 5. Level
    // leads because a parent must precede its children when nodes are added.
    std::stable_sort(rows.begin(), rows.end(), [](const ItemRow &a, const ItemRow &b) {
        if (a.option.level != b.option.level)
            return a.option.level < b.option.level;
        if (a.option.Tipo != b.option.Tipo)
            return a.option.Tipo < b.option.Tipo;
        return a.option.IdFichaTecnicaItem < b.option.IdFichaTecnicaItem;
    });
}

} // namespace korva::sheets
