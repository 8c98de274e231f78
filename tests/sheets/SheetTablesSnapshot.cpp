/*
 * Takes the contents of the sheet tables as text, so that two states of the database can be
 * compared. take reads the plain tables into one text each in m_tables, and the items cell by cell
 * into m_items, keyed by item, so that setItem can alter single cells. text joins both into one
 * string. An excluded sheet of 0 means that no rows are left out.
 */
#include "SheetTablesSnapshot.h"

#include "Cursor.h"
#include "CursorText.h"
#include "Database.h"
#include "Params.h"

#include <stdexcept>

namespace korva::test {

namespace {

struct Table {
    QString name;
    QString columns;
    QString keptRows; // the condition that leaves out the excluded sheet's rows
};

const QString OfOtherSheets = QStringLiteral("id_ficha_tecnica <> :excluida");
// The two tables that use this are tied to a sheet only through their item, so the condition looks
// the sheet up in the item table.
const QString OfOtherItems = QStringLiteral(
    "id_ficha_tecnica_item in (select id_ficha_tecnica_item from korva_pcp.ficha_tecnica_item "
    "where id_ficha_tecnica <> :excluida)");

// The item table is not listed because take reads it separately. The column lists are split at "|"
// by select and also handed to rowsText, so names and order must suit both.
QList<Table> tables()
{
    return {
        {QStringLiteral("korva_pcp.ficha_tecnica"),
         QStringLiteral("id_ficha_tecnica|codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida|fator|"
                        "caminho_documento|arquivo_pdf|id_cor"),
         OfOtherSheets},
        {QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
         QStringLiteral("id_ficha_tecnica_unidade|id_ficha_tecnica|codigo_unidade_medida|fator"), OfOtherSheets},
        {QStringLiteral("korva_pcp.ficha_tecnica_processo"),
         QStringLiteral("id_ficha_tecnica_processo|id_ficha_tecnica|id_processo|agrupar_ordem_producao|"
                        "agrupar_componente|agrupar_cor|exibir_materia_prima|ordem"),
         OfOtherSheets},
        {QStringLiteral("korva_pcp.ficha_tecnica_cor"), QStringLiteral("id_ficha_tecnica_cor|id_ficha_tecnica|id_cor"),
         OfOtherSheets},
        {QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
         QStringLiteral("id_ficha_tecnica_item_sub|id_ficha_tecnica_item|codigo_material"), OfOtherItems},
        {QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
         QStringLiteral("id_ficha_tecnica_item_cor|id_ficha_tecnica_item|id_cor|codigo_material"), OfOtherItems},
        {QStringLiteral("korva_mat.material"), QStringLiteral("codigo_material|nome|codigo_unidade_medida"), QString()},
        {QStringLiteral("korva_mat.unidade_medida"), QStringLiteral("codigo_unidade_medida|descricao"), QString()},
        {QStringLiteral("korva_pcp.cor"), QStringLiteral("id_cor|descricao"), QString()},
        {QStringLiteral("korva_pcp.processo"), QStringLiteral("id_processo|descricao"), QString()},
        {QStringLiteral("korva.clausula_in"), QStringLiteral("chave|numero|caracter"), QString()},
    };
}

// The columns "id_cor|descricao" of korva_pcp.cor give "select id_cor, descricao from
// korva_pcp.cor". A condition is added only for a nonzero sheet and a table that has one. replace
// works in place, hence the copy of columns.
QString select(const QString &table, const QString &columns, const QString &keptRows, double excludedSheet)
{
    QString sql = QStringLiteral("select ") + QString(columns).replace(u'|', QStringLiteral(", ")) + QStringLiteral(" from ")
                + table;
    if (excludedSheet != 0 && !keptRows.isEmpty())
        sql += QStringLiteral(" where ") + keptRows;
    return sql;
}

// Has to follow the same zero test as select: without an excluded sheet no statement names
// :excluida, and the parameters stay empty.
korva::db::Params excluded(double sheet)
{
    korva::db::Params params;
    if (sheet != 0)
        params.set(QStringLiteral("excluida"), sheet, korva::db::FieldKind::Number);
    return params;
}

} // namespace

// The key has to stay first, because take uses the first cell as the item's number. The other
// columns are found by name, in lower case.
const QStringList SheetTablesSnapshot::ItemColumns = {
    QStringLiteral("id_ficha_tecnica_item"), QStringLiteral("id_ficha_tecnica"), QStringLiteral("tipo"),
    QStringLiteral("id_ficha_tecnica_item_pai"), QStringLiteral("codigo_material"),
    QStringLiteral("id_ficha_tecnica_componente"), QStringLiteral("descricao"), QStringLiteral("codigo_unidade_medida"),
    QStringLiteral("quantidade"), QStringLiteral("tipo_consumo_previsto"), QStringLiteral("consumo_real"),
    QStringLiteral("tipo_consumo_real"), QStringLiteral("id_processo"), QStringLiteral("id_cor"),
    QStringLiteral("especie"), QStringLiteral("tipo_embalagem"), QStringLiteral("forma_consumo"),
    QStringLiteral("alteracao_producao"), QStringLiteral("gera_item_sub_op"), QStringLiteral("sequencia")};

SheetTablesSnapshot SheetTablesSnapshot::take(korva::db::Database &db, double excludedSheet)
{
    SheetTablesSnapshot snapshot;
    for (const Table &table : tables()) {
        auto cursor = db.openQuery(select(table.name, table.columns, table.keptRows, excludedSheet), excluded(excludedSheet));
        // The statement has no order by, so the engine may return the rows in any order; sorting
        // keeps that out of the comparison.
        snapshot.m_tables.insert(table.name, sortedRows(rowsText(*cursor, table.columns)));
    }
    auto items = db.openQuery(
        select(QStringLiteral("korva_pcp.ficha_tecnica_item"), ItemColumns.join(u'|'), OfOtherSheets, excludedSheet),
        excluded(excludedSheet));
    while (items->next()) {
        QStringList cells;
        for (int i = 0; i < ItemColumns.size(); ++i)
            cells << cellText(items->value(i));
        snapshot.m_items.insert(cells.first().toInt(), cells);
    }
    return snapshot;
}

// Changes the snapshot only, not the database, so a test can turn an earlier state into the one it
// expects. The value is stored as given and must be written as cellText would write it. An unknown
// item or column throws, so a misspelt name cannot pass unnoticed.
void SheetTablesSnapshot::setItem(int item, const QString &column, const QString &value)
{
    const qsizetype at = ItemColumns.indexOf(column.toLower());
    if (at < 0 || !m_items.contains(item))
        throw std::logic_error("no such item or column: " + column.toStdString());
    m_items[item][at] = value;
}

QString SheetTablesSnapshot::item(int item, const QString &column) const
{
    // The name is lowered first, so "TIPO" and "tipo" find the same cell.
    const qsizetype at = ItemColumns.indexOf(column.toLower());
    if (at < 0 || !m_items.contains(item))
        throw std::logic_error("no such item or column: " + column.toStdString());
    return m_items[item].at(at);
}

QString SheetTablesSnapshot::text() const
{
    QStringList lines;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + it.value();
    QStringList items;
    for (const QStringList &cells : m_items)
        items << cells.join(u'|');
    lines << QStringLiteral("korva_pcp.ficha_tecnica_item: ") + items.join(u';');
    return lines.join(u'\n');
}

} // namespace korva::test
