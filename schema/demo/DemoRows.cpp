/*
 * Buffers rows table by table and writes them in bulk once their total across the tables reaches a
 * limit. add() queues a row and may trigger flush(), which walks the tables in enum order and
 * empties each buffer. The caller has to end with a flush() of its own, since rows still below the
 * limit are not written when the object goes away.
 */
#include "DemoRows.h"

#include "InsertRows.h"

#include <QString>

namespace korva::demo {

namespace {

// Enough rows a write to spare the round trips, few enough to keep the memory small.
constexpr size_t rowsPerWrite = 20000;

struct TableColumns {
    const char *table;
    const char *columns;
};

// Indexed by DemoRows::Table, so the position of an entry must match its enumerator. Too many
// entries fail to compile, but a missing one leaves null pointers at the end.
constexpr std::array<TableColumns, DemoRows::TableCount> kTables = {{
    {"korva_mat.unidade_medida", "codigo_unidade_medida, descricao"},
    {"korva_mat.material", "codigo_material, nome, codigo_unidade_medida"},
    {"korva_pcp.cor", "id_cor, descricao"},
    {"korva_pcp.processo", "id_processo, descricao"},
    {"korva_fis.empresa",
     "codigo_empresa, razao_social, nome_fantasia, cnpj, inscricao_estadual, endereco, cidade, uf, telefone, logotipo"},
    {"korva.usuario", "login, nome, no_insert, no_update, no_delete"},
    {"korva_pcp.ficha_tecnica",
     "id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida, fator, caminho_documento, "
     "arquivo_pdf, id_cor"},
    {"korva_pcp.ficha_tecnica_unidade", "id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida, fator"},
    {"korva_pcp.ficha_tecnica_cor", "id_ficha_tecnica_cor, id_ficha_tecnica, id_cor"},
    {"korva_pcp.ficha_tecnica_processo",
     "id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, agrupar_ordem_producao, agrupar_componente, "
     "agrupar_cor, exibir_materia_prima, ordem"},
    // In the order of DemoRows::ItemColumn.
    {"korva_pcp.ficha_tecnica_item",
     "id_ficha_tecnica_item, id_ficha_tecnica, tipo, id_ficha_tecnica_item_pai, codigo_material, "
     "id_ficha_tecnica_componente, descricao, codigo_unidade_medida, quantidade, tipo_consumo_previsto, consumo_real, "
     "tipo_consumo_real, id_processo, id_cor, especie, tipo_embalagem, forma_consumo, alteracao_producao, "
     "gera_item_sub_op, sequencia"},
    {"korva_pcp.ficha_tecnica_item_sub", "id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material"},
    {"korva_pcp.ficha_tecnica_item_cor", "id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor, codigo_material"},
    {"korva_ven.produto", "codigo_produto, descricao, id_ficha_tecnica"},
}};

} // namespace

DemoRows::DemoRows(korva::db::Database &db) : m_db(db) {}

QStringList DemoRows::columns(Table table)
{
    // The split needs exactly a comma and one space between names; a bare comma would leave two
    // names in one entry.
    return QString::fromLatin1(kTables[size_t(table)].columns).split(QStringLiteral(", "));
}

void DemoRows::add(Table table, std::vector<QVariant> row)
{
    m_pending[size_t(table)].push_back(std::move(row));
    // The count covers the tables together: 15000 items and 5000 substitutes cause a write just as
    // 20000 items do.
    if (++m_kept >= rowsPerWrite)
        flush();
}

void DemoRows::flush()
{
    for (size_t t = 0; t < m_pending.size(); ++t) {
        std::vector<std::vector<QVariant>> &rows = m_pending[t];
        if (rows.empty())
            continue;
        korva::db::insertRows(m_db, QString::fromLatin1(kTables[t].table), columns(Table(t)), rows);
        rows.clear();
    }
    m_kept = 0;
}

} // namespace korva::demo
