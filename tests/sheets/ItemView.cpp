/*
 * Holds the item query of one sheet and the reader that turns a row of such a query into a
 * TOption. The query first joins each item with its names and texts, then walks the parent links
 * to give each row its depth. The reader finds the joined texts by their aliases, so an alias
 * changed in the query must change in the reader too.
 */
#include "ItemView.h"

#include "Query.h"

namespace korva::test {

QStringList itemViewSql()
{
    // The inner select keeps the items of one sheet, so the tree walk cannot leave it. The (+)
    // marks are outer joins: an item without a component, material, colour or process still yields
    // its row. f is the sheet used as a component, f1 the sheet that owns the item. Levels sort
    // first, so parents come before their children: with 14 C, 11 G and 13 M at the top and 15 C
    // and 12 M inside 11, the order is 14, 11, 13, 15, 12.
    return {QStringLiteral("SELECT /*PRG#7207*/"),
            QStringLiteral("LEVEL,"),
            QStringLiteral("x.*"),
            QStringLiteral("FROM (SELECT fi.*,"),
            QStringLiteral("decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,"),
            QStringLiteral("decode(fi.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,"),
            QStringLiteral("f.descricao descricao_ficha_componente,"),
            QStringLiteral("m.nome descricao_material,"),
            QStringLiteral("c.descricao descricao_cor,"),
            QStringLiteral("p.descricao descricao_processo,"),
            QStringLiteral("decode(fi.codigo_unidade_medida , NULL, '?', fi.codigo_unidade_medida) desc_unidade_medida,"),
            QStringLiteral("decode(f1.codigo_unidade_medida, NULL, '?', f1.codigo_unidade_medida) desc_unidade_medida_ficha_tec,"),
            QStringLiteral("f1.fator,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                           "desc_consumo_previsto,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                           "desc_consumo_real"),
            QStringLiteral("from korva_pcp.ficha_tecnica f,"),
            QStringLiteral("korva_pcp.ficha_tecnica f1,"),
            QStringLiteral("korva_mat.material m,"),
            QStringLiteral("korva_pcp.cor c,"),
            QStringLiteral("korva_pcp.processo p,"),
            QStringLiteral("korva_pcp.ficha_tecnica_item fi"),
            QStringLiteral("where f.id_ficha_tecnica (+)   = fi.id_ficha_tecnica_componente"),
            QStringLiteral("and f1.id_ficha_tecnica (+)  = fi.id_ficha_tecnica"),
            QStringLiteral("and m.codigo_material (+)    = fi.codigo_material"),
            QStringLiteral("and c.id_cor (+)             = fi.id_cor"),
            QStringLiteral("and p.id_processo (+)        = fi.id_processo"),
            QStringLiteral("and fi.id_ficha_tecnica      = :id_ficha_tecnica"),
            QStringLiteral(") x"),
            QStringLiteral("START WITH id_ficha_tecnica_item_pai IS NULL"),
            QStringLiteral("CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai"),
            QStringLiteral("ORDER BY LEVEL, tipo, sequencia")};
}

korva::sheets::TOption optionAtCurrentRow(const korva::db::Query &query, const QString &levelField)
{
    const auto field = [&](const char *name) { return query.fieldByName(QString::fromLatin1(name)).value(); };
    korva::sheets::TOption option;
    // A null value converts to 0 or to an empty text, so an item without a component gets 0 as its
    // component sheet.
    option.IdFichaTecnicaItem = field("ID_FICHA_TECNICA_ITEM").toDouble();
    option.level = query.fieldByName(levelField).value().toInt();
    option.descricao = field("DESCRICAO_ITEM").toString();
    option.IdFichaTecnicaComponente = field("ID_FICHA_TECNICA_COMPONENTE").toDouble();
    option.Tipo = field("TIPO").toString();
    option.IdFichaTecnica = field("ID_FICHA_TECNICA").toDouble();
    option.Quantidade = field("QUANTIDADE").toDouble();
    // The planned and the real amount share the item's one unit column, read raw: a missing unit
    // is empty here, not the "?" that the view puts in DESC_UNIDADE_MEDIDA.
    option.Und_Previsto = field("CODIGO_UNIDADE_MEDIDA").toString();
    option.desc_consumo_previsto = field("DESC_CONSUMO_PREVISTO").toString();
    option.ConsumoReal = field("CONSUMO_REAL").toDouble();
    option.Und_Real = field("CODIGO_UNIDADE_MEDIDA").toString();
    option.desc_consumo_real = field("DESC_CONSUMO_REAL").toString();
    option.Cor = field("DESCRICAO_COR").toString();
    return option;
}

} // namespace korva::test
