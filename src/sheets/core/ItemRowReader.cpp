/*
 * Turns rows of an open item query into ItemRow records for the tree. The constructor resolves
 * every column name to an index, and read then fetches values by row and index, so reading many
 * rows costs no name lookups. The reader keeps a reference to the query, which must outlive it.
 */
#include "ItemRowReader.h"

#include "ItemFields.h"
#include "Query.h"

namespace korva::sheets {

namespace {

int column(const korva::db::Query &query, ItemFields::Column column)
{
    return ItemFields::field(query, column).index();
}

} // namespace

ItemRowReader::ItemRowReader(const korva::db::Query &query, const QString &levelField)
    : m_query(query),
      m_level(query.fieldByName(levelField).index()),
      m_id(column(query, ItemFields::Id)),
      m_parent(column(query, ItemFields::Parent)),
      m_descricao(column(query, ItemFields::DescricaoItem)),
      m_componente(column(query, ItemFields::Componente)),
      m_tipo(column(query, ItemFields::Tipo)),
      m_ficha(column(query, ItemFields::Sheet)),
      m_quantidade(column(query, ItemFields::Quantidade)),
      m_unidade(column(query, ItemFields::Unidade)),
      m_consumoPrevisto(column(query, ItemFields::DescConsumoPrevisto)),
      m_consumoReal(column(query, ItemFields::ConsumoReal)),
      m_descConsumoReal(column(query, ItemFields::DescConsumoReal)),
      m_cor(column(query, ItemFields::DescricaoCor))
{
}

int ItemRowReader::rowCount() const
{
    return m_query.recordCount();
}

// Rows count from 0. Null columns become 0 or an empty text through the QVariant conversions.
ItemRow ItemRowReader::read(int row) const
{
    const auto value = [&](int field) { return m_query.rowValue(row, field); };
    ItemRow item;
    TOption &o = item.option;
    o.IdFichaTecnicaItem = value(m_id).toDouble();
    o.level = value(m_level).toInt();
    o.descricao = value(m_descricao).toString();
    o.IdFichaTecnicaComponente = value(m_componente).toDouble();
    o.Tipo = value(m_tipo).toString();
    o.IdFichaTecnica = value(m_ficha).toDouble();
    o.Quantidade = value(m_quantidade).toDouble();
    o.Und_Previsto = value(m_unidade).toString();
    o.desc_consumo_previsto = value(m_consumoPrevisto).toString();
    o.ConsumoReal = value(m_consumoReal).toDouble();
    // Both consumption columns show the same unit, since the row supplies just one.
    o.Und_Real = o.Und_Previsto;
    o.desc_consumo_real = value(m_descConsumoReal).toString();
    o.Cor = value(m_cor).toString();
    // A null parent converts to 0, so hasParent is what tells a top-level item from one whose
    // parent key is 0.
    const QVariant parent = value(m_parent);
    item.hasParent = !parent.isNull();
    item.parent = parent.toDouble();
    return item;
}

} // namespace korva::sheets
