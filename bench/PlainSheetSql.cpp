/*
 * Composes the hand-written statements over the sheet tables as text, with table names spelled for
 * the engine by one helper. Both item queries share a fragment that supplies the description,
 * factor and unit, so their texts agree. Keys are written into the selects as numbers, while the
 * update leaves placeholders for its caller to bind.
 */
#include "PlainSheetSql.h"

namespace korva::bench::PlainSheetSql {

namespace {

QString number(double value)
{
    // Fixed notation without decimals keeps large keys whole: the default format would turn
    // 12345678 into 1.23457e+07.
    return QString::number(value, 'f', 0);
}

// The columns of an item that the tree shows, and the joins that give their texts.
QString itemTexts(korva::db::Dialect d)
{
    // Expects the item row under the alias i. The join f is the component's sheet and f1 the sheet
    // that holds the item. The first argument puts %1 back, so the caller can still fill in the
    // source of i.
    return QStringLiteral("case i.tipo when 'C' then f.descricao when 'M' then m.nome else i.descricao end descricao_item, "
                          "f1.fator, f1.codigo_unidade_medida unidade_ficha "
                          "from %1 left join %2 f on f.id_ficha_tecnica = i.id_ficha_tecnica_componente "
                          "left join %3 m on m.codigo_material = i.codigo_material "
                          "left join %2 f1 on f1.id_ficha_tecnica = i.id_ficha_tecnica ")
        .arg(QStringLiteral("%1"), table(d, "korva_pcp.ficha_tecnica"), table(d, "korva_mat.material"));
}

} // namespace

QString table(korva::db::Dialect dialect, const char *name)
{
    const QString plain = QString::fromLatin1(name);
    // On SQLite the quotes make the dot part of a single table name; without them it would
    // separate schema and table.
    return dialect == korva::db::Dialect::Sqlite ? u'"' + plain + u'"' : plain;
}

QString explodedItems(korva::db::Dialect d, double sheet)
{
    const QString columns = QStringLiteral(
        "id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo, codigo_material, "
        "id_ficha_tecnica_componente, descricao, quantidade, tipo_consumo_previsto, consumo_real, "
        "tipo_consumo_real, codigo_unidade_medida, sequencia");
    const QString items = table(d, "korva_pcp.ficha_tecnica_item");
    // Only columns after a comma get the prefix here; the first takes its x. from the select text,
    // so "a, b" ends as "x.a, x.b".
    const QString prefixed = QString(columns).replace(QStringLiteral(", "), QStringLiteral(", x."));
    // Level 1 holds the sheet's own items, and each component item then brings in the items of its
    // sheet one level deeper. With union all, a sheet used by two components is listed twice. The
    // recursion ends where no components are left, so it relies on no sheet containing itself.
    return QStringLiteral("with recursive i (%1, nivel) as ("
                          "select x.%2, 1 from %3 x where x.id_ficha_tecnica = %4 "
                          "union all "
                          "select x.%2, i.nivel + 1 from i join %3 x on x.id_ficha_tecnica = i.id_ficha_tecnica_componente "
                          "where i.tipo = 'C') "
                          "select i.*, ")
               .arg(columns, prefixed, items, number(sheet))
           + itemTexts(d).arg(QStringLiteral("i"));
}

QString oneItem(korva::db::Dialect d, double item)
{
    return QStringLiteral("select i.*, c.descricao descricao_cor, ")
           + itemTexts(d).arg(table(d, "korva_pcp.ficha_tecnica_item") + QStringLiteral(" i"))
           + QStringLiteral("left join %1 c on c.id_cor = i.id_cor where i.id_ficha_tecnica_item = %2")
                 .arg(table(d, "korva_pcp.cor"), number(item));
}

QString sheetsUsingMaterial(korva::db::Dialect d, double material)
{
    return QStringLiteral("select 0 selecionado, f.id_ficha_tecnica, f.descricao, f.codigo_unidade_medida, "
                          "f.codigo_ficha_tecnica from %1 f join %2 i on i.id_ficha_tecnica = f.id_ficha_tecnica "
                          "where i.codigo_material = %3")
        .arg(table(d, "korva_pcp.ficha_tecnica"), table(d, "korva_pcp.ficha_tecnica_item"), number(material));
}

QString setItemMaterial(korva::db::Dialect d)
{
    const bool sqlite = d == korva::db::Dialect::Sqlite;
    // Numbered placeholders fix the bind order: material first, item key second.
    return QStringLiteral("update %1 set codigo_material = %2 where id_ficha_tecnica_item = %3")
        .arg(table(d, "korva_pcp.ficha_tecnica_item"), sqlite ? QStringLiteral("?1") : QStringLiteral("$1"),
             sqlite ? QStringLiteral("?2") : QStringLiteral("$2"));
}

} // namespace korva::bench::PlainSheetSql
