#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <bitset>

namespace korva::db {
class Field;
class Query;
} // namespace korva::db

namespace korva::sheets {

// The values of one item row by column: the only place that names the item's columns
// (the item view, a component sheet's items and a saved item's node share them). Read
// once from a query's current row, changed in memory, and the changed values written
// back to the row.
class ItemFields {
public:
    enum Column {
        Id,
        Parent,
        Sheet,
        Tipo,
        Sequencia,
        Material,
        DescricaoMaterial,
        Descricao,
        Componente,
        DescricaoComponente,
        Unidade,
        DescUnidade,
        Processo,
        DescricaoProcesso,
        Quantidade,
        ConsumoReal,
        TipoConsumoPrevisto,
        TipoConsumoReal,
        DescConsumoPrevisto,
        DescConsumoReal,
        Fator,
        DescUnidadeFicha,
        Especie,
        FormaConsumo,
        AlteracaoProducao,
        GeraItemSubOp,
        TipoEmbalagem,
        Cor,
        DescricaoCor,
        DescricaoItem,
        DescricaoTipo,
        ColumnCount
    };

    // The column's field name in the item statements.
    static const QString &name(Column column);

    // The column's field of an item query.
    static korva::db::Field &field(korva::db::Query &item, Column column);
    static const korva::db::Field &field(const korva::db::Query &item, Column column);

    // The current row of an item query (one that holds every column).
    static ItemFields read(const korva::db::Query &item);
    // Writes the values set since the row was read (in column order) to the current row.
    void writeTo(korva::db::Query &item) const;

    const QVariant &value(Column column) const { return m_values[column]; }
    void set(Column column, const QVariant &value);
    bool isNull(Column column) const { return m_values[column].isNull(); }
    QString text(Column column) const { return m_values[column].toString(); }
    double number(Column column) const { return m_values[column].toDouble(); }
    // Not null and above zero.
    bool positive(Column column) const { return !isNull(column) && number(column) > 0; }
    bool changed(Column column) const { return m_changed.test(column); }

    double id() const { return number(Id); }
    double sheet() const { return number(Sheet); }
    QString tipo() const { return text(Tipo); }
    QString unidade() const { return text(Unidade); }
    QString formaConsumo() const { return text(FormaConsumo); }
    QString especie() const { return text(Especie); }

private:
    std::array<QVariant, ColumnCount> m_values{};
    std::bitset<ColumnCount> m_changed;
};

} // namespace korva::sheets
