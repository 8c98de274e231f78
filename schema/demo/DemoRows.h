#pragma once

#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::demo {

// The demo's rows on their way to the database, kept table by table and written in
// bulk (insertRows: one COPY each on PostgreSQL) whenever enough have gathered. The
// tables go in the order of Table, so that the rows a row points to are written
// before it.
class DemoRows {
public:
    enum Table {
        Units, Materials, Colours, Processes, Companies, Users,
        Sheets, SheetUnits, SheetColours, SheetProcesses, Items, Substitutes, ItemColours, Products,
        TableCount
    };
    // The columns of an item row, in their order.
    enum ItemColumn {
        ItemId, ItemSheet, ItemTipo, ItemParent, ItemMaterial, ItemComponent, ItemDescricao, ItemUnit,
        ItemQuantidade, ItemTipoConsumoPrevisto, ItemConsumoReal, ItemTipoConsumoReal, ItemProcesso, ItemCor,
        ItemEspecie, ItemTipoEmbalagem, ItemFormaConsumo, ItemAlteracaoProducao, ItemGeraItemSubOp, ItemSequencia,
        ItemColumnCount
    };

    explicit DemoRows(korva::db::Database &db);

    // The table's columns, in the order its rows hold their values.
    static QStringList columns(Table table);
    // A value for each of the table's columns.
    void add(Table table, std::vector<QVariant> row);
    // Writes every row kept so far.
    void flush();

private:
    korva::db::Database &m_db;
    std::array<std::vector<std::vector<QVariant>>, TableCount> m_pending;
    size_t m_kept = 0;
};

} // namespace korva::demo
