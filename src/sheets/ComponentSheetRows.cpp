/*
 * Loads the item rows of a technical sheet with one hierarchical query and keeps them by sheet id,
 * so rows already held are handed back without another query. rowsOf looks in m_rows and calls
 * read on a miss; read binds the parameters, opens the query, copies out the rows and puts them in
 * a fixed order. The one query object serves each read, so both parameters are bound before it is
 * opened and it is closed again afterwards.
 */
#include "ComponentSheetRows.h"

#include "ItemRowReader.h"

#include <algorithm>

namespace korva::sheets {

QStringList QItemComponenteSql()
{
    // F is the component's own sheet and ft the sheet being read, both from the same table. The
    // (+) joins keep an item that has no component, material, colour or process. The inner select
    // narrows to one sheet before CONNECT BY walks from the items without a parent down to their
    // children, so a top item with parametro_level 0 gets LEVEL#2 = 1 + 0 = 1 and its child gets
    // 2.
    return {QStringLiteral("select /*PRG#7207*/ (LEVEL + :parametro_level) LEVEL#2, x.* FROM ("),
            QStringLiteral("SELECT"),
            QStringLiteral("FI.*,"),
            QStringLiteral("decode(FI.tipo, 'C', F.descricao, 'M', M.nome, FI.descricao) descricao_item,"),
            QStringLiteral("decode(FI.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,"),
            QStringLiteral("F.descricao descricao_ficha_componente,"),
            QStringLiteral("M.nome descricao_material,"),
            QStringLiteral("C.descricao descricao_cor,"),
            QStringLiteral("P.descricao descricao_processo,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', Ft.fator||' '||Ft.codigo_unidade_medida),'?') "
                           "desc_consumo_previsto,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', Ft.fator||' '||Ft.codigo_unidade_medida),'?') "
                           "desc_consumo_real"),
            QStringLiteral("from korva_pcp.ficha_tecnica F,"),
            QStringLiteral("korva_mat.material M,"),
            QStringLiteral("korva_pcp.cor C,"),
            QStringLiteral("korva_pcp.processo P,"),
            QStringLiteral("korva_pcp.ficha_tecnica_item FI,"),
            QStringLiteral("korva_pcp.ficha_tecnica ft"),
            QStringLiteral("where F.id_ficha_tecnica (+) = FI.id_ficha_tecnica_componente"),
            QStringLiteral("and M.codigo_material (+)  = FI.codigo_material"),
            QStringLiteral("and C.id_cor (+)           = FI.id_cor"),
            QStringLiteral("and P.id_processo (+)      = FI.id_processo"),
            QStringLiteral("and FI.id_ficha_tecnica    = ft.id_ficha_tecnica"),
            QStringLiteral("and FI.id_ficha_tecnica    = :id_ficha_tecnica"),
            QStringLiteral(") x"),
            QStringLiteral("START WITH id_ficha_tecnica_item_pai IS NULL"),
            QStringLiteral("CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai"),
            QStringLiteral("ORDER BY LEVEL, tipo")};
}

namespace {

void bindNumber(korva::db::Query &query, const QString &name, double value)
{
    korva::db::Param &param = query.paramByName(name);
    param.value = value;
    param.kind = korva::db::FieldKind::Number;
}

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
    // read must return before anything is stored, so a query that throws leaves no entry behind
    // and the next call for that sheet tries again.
    auto found = m_rows.find(idFichaTecnica);
    if (found == m_rows.end())
        found = m_rows.emplace(idFichaTecnica, read(idFichaTecnica)).first;
    return found->second;
}

std::vector<ItemRow> ComponentSheetRows::read(double idFichaTecnica)
{
    // Read at level 0: the rows keep the levels of their own sheet, and every node
    // that shows this sheet shifts them by its own level.
    bindNumber(Q_ItemComponente, QStringLiteral("id_ficha_tecnica"), idFichaTecnica);
    bindNumber(Q_ItemComponente, QStringLiteral("parametro_level"), 0);
    Q_ItemComponente.open();
    // Declared after open and before the reader: an exception while rows are read still closes the
    // query, and the reader is destroyed before the close.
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
    // The SQL order leaves items of equal level and type in no defined order; the item id settles
    // those ties. For example (2, C, 5), (1, M, 9), (1, C, 12) becomes (1, C, 12), (1, M, 9), (2,
    // C, 5). With the level first, a parent comes before its children.
    std::stable_sort(rows.begin(), rows.end(), [](const ItemRow &a, const ItemRow &b) {
        if (a.option.level != b.option.level)
            return a.option.level < b.option.level;
        if (a.option.Tipo != b.option.Tipo)
            return a.option.Tipo < b.option.Tipo;
        return a.option.IdFichaTecnicaItem < b.option.IdFichaTecnicaItem;
    });
}

} // namespace korva::sheets
