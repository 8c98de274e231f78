/*
 * Copies an item row from a query into memory and writes back only the columns set since. The
 * column enum ties the parts together: its number is the index into the names, the values and the
 * changed bits alike.
 */
#include "ItemFields.h"

#include "Query.h"

namespace korva::sheets {

const QString &ItemFields::name(Column column)
{
    // The order must match the Column enum: Tipo is 3, so "TIPO" stands fourth. A name left out
    // would shift all those after it, and the compiler would accept the shorter list. Built on the
    // first call and kept, so the returned reference stays valid.
    static const std::array<QString, ColumnCount> names{
        QStringLiteral("ID_FICHA_TECNICA_ITEM"),
        QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI"),
        QStringLiteral("ID_FICHA_TECNICA"),
        QStringLiteral("TIPO"),
        QStringLiteral("SEQUENCIA"),
        QStringLiteral("CODIGO_MATERIAL"),
        QStringLiteral("DESCRICAO_MATERIAL"),
        QStringLiteral("DESCRICAO"),
        QStringLiteral("ID_FICHA_TECNICA_COMPONENTE"),
        QStringLiteral("DESCRICAO_FICHA_COMPONENTE"),
        QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("DESC_UNIDADE_MEDIDA"),
        QStringLiteral("ID_PROCESSO"),
        QStringLiteral("DESCRICAO_PROCESSO"),
        QStringLiteral("QUANTIDADE"),
        QStringLiteral("CONSUMO_REAL"),
        QStringLiteral("TIPO_CONSUMO_PREVISTO"),
        QStringLiteral("TIPO_CONSUMO_REAL"),
        QStringLiteral("DESC_CONSUMO_PREVISTO"),
        QStringLiteral("DESC_CONSUMO_REAL"),
        QStringLiteral("FATOR"),
        QStringLiteral("DESC_UNIDADE_MEDIDA_FICHA_TEC"),
        QStringLiteral("ESPECIE"),
        QStringLiteral("FORMA_CONSUMO"),
        QStringLiteral("ALTERACAO_PRODUCAO"),
        QStringLiteral("GERA_ITEM_SUB_OP"),
        QStringLiteral("TIPO_EMBALAGEM"),
        QStringLiteral("ID_COR"),
        QStringLiteral("DESCRICAO_COR"),
        QStringLiteral("DESCRICAO_ITEM"),
        QStringLiteral("DESCRICAO_TIPO"),
    };
    return names[column];
}

korva::db::Field &ItemFields::field(korva::db::Query &item, Column column)
{
    return item.fieldByName(name(column));
}

const korva::db::Field &ItemFields::field(const korva::db::Query &item, Column column)
{
    return item.fieldByName(name(column));
}

ItemFields ItemFields::read(const korva::db::Query &item)
{
    ItemFields fields;
    // Stored directly instead of through set(), so a freshly read row has no column marked as
    // changed.
    for (int column = 0; column < ColumnCount; ++column)
        fields.m_values[column] = field(item, Column(column)).value();
    return fields;
}

void ItemFields::writeTo(korva::db::Query &item) const
{
    for (int column = 0; column < ColumnCount; ++column) {
        // The marks are not cleared here, so a second call writes the same values again.
        if (m_changed.test(column))
            field(item, Column(column)).setValue(m_values[column]);
    }
}

void ItemFields::set(Column column, const QVariant &value)
{
    m_values[column] = value;
    // Marked even when the new value equals the old one, so it is written back all the same.
    m_changed.set(column);
}

} // namespace korva::sheets
