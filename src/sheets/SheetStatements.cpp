/*
 * Holds the SQL texts of the sheet windows and the report, one function per statement; nothing is
 * run here. The update texts for items, units and processes are assembled by insertOf, modifyOf
 * and deleteOf from column lists, while the others are written out. A parameter or column name is
 * a contract with the code that binds or reads it. reportSheets and reportItems select through
 * rows in korva.clausula_in, which have to be there first.
 */
#include "SheetStatements.h"

#include <algorithm>
#include <initializer_list>

namespace korva::sheets::statements {

namespace {

// fromUtf8 keeps accented letters, as in 'Matéria-Prima', whole. Two literals with no comma
// between them become one line of the result.
QStringList lines(std::initializer_list<const char *> text)
{
    QStringList result;
    for (const char *line : text)
        result << QString::fromUtf8(line);
    return result;
}





// Update-object statements in the layout the module's update objects use.
QStringList insertOf(const QString &head, const QStringList &columns)
{
    // For columns A and B the lines after head are "  (A,", "   B)", "values", "  (:A," and "
    // :B)". The first column opens the bracket and the last closes it, so the list must not be
    // empty. Both loops walk the same list, which keeps each value in the place of its column.
    QStringList sql{head};
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        sql << (i == 0 ? QStringLiteral("  (") : QStringLiteral("   ")) + columns.at(i) + end;
    }
    sql << QStringLiteral("values");
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        sql << (i == 0 ? QStringLiteral("  (:") : QStringLiteral("   :")) + columns.at(i) + end;
    }
    return sql;
}

// For columns A and B and key K the lines after "set" are "  A = :A,", "  B = :B", "where" and "
// K = :OLD_K"; the single arg call fills both %1 places. Callers leave the key out of the columns,
// so an update does not change it.
QStringList modifyOf(const QString &head, const QStringList &columns, const QString &key)
{
    QStringList sql{head, QStringLiteral("set")};
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QString();
        sql << QStringLiteral("  ") + columns.at(i) + QStringLiteral(" = :") + columns.at(i) + end;
    }
    sql << QStringLiteral("where") << QStringLiteral("  %1 = :OLD_%1").arg(key);
    return sql;
}

QStringList deleteOf(const QString &head, const QString &key)
{
    return {head, QStringLiteral("where"), QStringLiteral("  %1 = :OLD_%1").arg(key)};
}

// Shared by itemInsert and itemModify, so a column added here reaches both. Columns that itemView
// computes or joins, such as descricao_item, must stay out, as the table to be written does not
// supply them.
QStringList itemColumnsWithoutKey()
{
    return lines({"ID_FICHA_TECNICA", "ID_FICHA_TECNICA_COMPONENTE", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA",
                  "ID_COR", "ID_PROCESSO", "ID_FICHA_TECNICA_ITEM_PAI", "DESCRICAO", "TIPO", "QUANTIDADE",
                  "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "ESPECIE", "FORMA_CONSUMO", "ALTERACAO_PRODUCAO",
                  "TIPO_CONSUMO_PREVISTO", "SEQUENCIA", "GERA_ITEM_SUB_OP", "TIPO_EMBALAGEM"});
}

// Shared in the same way by processInsert and processModify; descricao_processo stays out because
// it comes from the join in sheetProcesses.
QStringList processColumnsWithoutKey()
{
    return lines({"ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR",
                  "EXIBIR_MATERIA_PRIMA", "ORDEM"});
}

} // namespace

// MainTable of the sheet list window.
QStringList sheetList()
{
    // The outer join (+) keeps sheets that have no colour, and decode gives null for a tipo other
    // than P and C. imprimir is a constant with no table column behind it: each row starts at 0,
    // and the insert and modify texts leave it out.
    return lines({"select /*PRG#7206*/",
                  "       v.*,",
                  "       0 imprimir",
                  "  from (",
                  "        select F.*,",
                  "               decode(F.tipo, 'P', 'Produto Acabado', 'C', 'Componente') descricao_tipo,",
                  "               C.descricao descricao_cor",
                  "          from korva_pcp.cor C,",
                  "               korva_pcp.ficha_tecnica F",
                  "         where C.id_cor (+)   = F.id_cor",
                  "",
                  "        ) v"});
}

// UPD_MainTable of the sheet list: modify.
QStringList sheetListModify()
{
    // The key stands only in the where line, so it is not changed. arquivo_pdf is not set either,
    // so this update leaves the stored document's bytes alone.
    return lines({"update /*PRG#7206*/ korva_pcp.ficha_tecnica",
                  "set",
                  "  TIPO = :TIPO,",
                  "  DESCRICAO = :DESCRICAO,",
                  "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
                  "  FATOR = :FATOR,",
                  "  CODIGO_FICHA_TECNICA = :CODIGO_FICHA_TECNICA,",
                  "  CAMINHO_DOCUMENTO = :CAMINHO_DOCUMENTO",
                  "where",
                  "  ID_FICHA_TECNICA = :OLD_ID_FICHA_TECNICA"});
}

// UPD_MainTable of the sheet list: insert.
QStringList sheetListInsert()
{
    // The columns of sheetListModify with the key in front. Both lists are written out, so a new
    // column has to be added to each.
    return lines({"insert /*PRG#7206*/ into korva_pcp.ficha_tecnica",
                  "  (ID_FICHA_TECNICA,",
                  "   TIPO,",
                  "   DESCRICAO,",
                  "   CODIGO_UNIDADE_MEDIDA,",
                  "   FATOR,",
                  "   CODIGO_FICHA_TECNICA,",
                  "   CAMINHO_DOCUMENTO)",
                  "values",
                  "  (:ID_FICHA_TECNICA,",
                  "   :TIPO,",
                  "   :DESCRICAO,",
                  "   :CODIGO_UNIDADE_MEDIDA,",
                  "   :FATOR,",
                  "   :CODIGO_FICHA_TECNICA,",
                  "   :CAMINHO_DOCUMENTO)"});
}

// UPD_MainTable of the sheet list: delete.
QStringList sheetListDelete()
{
    return lines({"delete /*PRG#7206*/ from korva_pcp.ficha_tecnica",
                  "where",
                  "  ID_FICHA_TECNICA = :OLD_ID_FICHA_TECNICA"});
}

// Q_Item of the sheet editor: the item view.
QStringList itemView()
{
    // The sheet filter sits inside x, so the hierarchy is built from one sheet's items: it starts
    // at those without a parent and follows id_ficha_tecnica_item_pai. Ordering by LEVEL delivers
    // a parent before its children. The (+) joins keep items that have no component, material,
    // colour or process. The letter U differs by column: '1 KG' for tipo_consumo_previsto but '1
    // PC' for tipo_consumo_real, where P is '1 KG'. Other letters show the sheet's factor and
    // unit, such as '100 KG'.
    return lines({"SELECT /*PRG#7207*/",
                  "LEVEL,",
                  "x.*",
                  "FROM (SELECT fi.*,",
                  "decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,",
                  "decode(fi.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,",
                  "f.descricao descricao_ficha_componente,",
                  "m.nome descricao_material,",
                  "c.descricao descricao_cor,",
                  "p.descricao descricao_processo,",
                  "decode(fi.codigo_unidade_medida , NULL, '?', fi.codigo_unidade_medida) desc_unidade_medida,",
                  "decode(f1.codigo_unidade_medida, NULL, '?', f1.codigo_unidade_medida) desc_unidade_medida_ficha_tec,",
                  "f1.fator,",
                  "nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                  "desc_consumo_previsto,",
                  "nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                  "desc_consumo_real",
                  "from korva_pcp.ficha_tecnica f,",
                  "korva_pcp.ficha_tecnica f1,",
                  "korva_mat.material m,",
                  "korva_pcp.cor c,",
                  "korva_pcp.processo p,",
                  "korva_pcp.ficha_tecnica_item fi",
                  "where f.id_ficha_tecnica (+)   = fi.id_ficha_tecnica_componente",
                  "and f1.id_ficha_tecnica (+)  = fi.id_ficha_tecnica",
                  "and m.codigo_material (+)    = fi.codigo_material",
                  "and c.id_cor (+)             = fi.id_cor",
                  "and p.id_processo (+)        = fi.id_processo",
                  "and fi.id_ficha_tecnica      = :id_ficha_tecnica",
                  ") x",
                  "START WITH id_ficha_tecnica_item_pai IS NULL",
                  "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai",
                  "ORDER BY LEVEL, tipo, sequencia"});
}

// Q_ItemComponente of the item tree: the items of a component sheet.
QStringList itemComponents()
{
    // The hierarchy of itemView for a sheet used as a component. parametro_level is added to each
    // LEVEL: with 2, the top items come out as 3 in LEVEL#2. F is the component an item points to
    // and ft the sheet that owns the items, so the consumption texts take their factor and unit
    // from ft.
    return lines({"select /*PRG#7207*/ (LEVEL + :parametro_level) LEVEL#2, x.* FROM (",
                  "SELECT",
                  "FI.*,",
                  "decode(FI.tipo, 'C', F.descricao, 'M', M.nome, FI.descricao) descricao_item,",
                  "decode(FI.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,",
                  "F.descricao descricao_ficha_componente,",
                  "M.nome descricao_material,",
                  "C.descricao descricao_cor,",
                  "P.descricao descricao_processo,",
                  "nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', Ft.fator||' '||Ft.codigo_unidade_medida),'?') "
                  "desc_consumo_previsto,",
                  "nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', Ft.fator||' '||Ft.codigo_unidade_medida),'?') "
                  "desc_consumo_real",
                  "from korva_pcp.ficha_tecnica F,",
                  "korva_mat.material M,",
                  "korva_pcp.cor C,",
                  "korva_pcp.processo P,",
                  "korva_pcp.ficha_tecnica_item FI,",
                  "korva_pcp.ficha_tecnica ft",
                  "where F.id_ficha_tecnica (+) = FI.id_ficha_tecnica_componente",
                  "and M.codigo_material (+)  = FI.codigo_material",
                  "and C.id_cor (+)           = FI.id_cor",
                  "and P.id_processo (+)      = FI.id_processo",
                  "and FI.id_ficha_tecnica    = ft.id_ficha_tecnica",
                  "and FI.id_ficha_tecnica    = :id_ficha_tecnica",
                  ") x",
                  "START WITH id_ficha_tecnica_item_pai IS NULL",
                  "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai",
                  "ORDER BY LEVEL, tipo"});
}

// Q_Processo of the sheet editor.
QStringList sheetProcesses()
{
    // An inner join: a row whose process does not exist would not appear. FP.* brings
    // ID_FICHA_TECNICA_PROCESSO, the key that processModify and processDelete need.
    return lines({"select /*PRG#7207*/ v.*",
                  "from (",
                  "select FP.*,",
                  "P.descricao descricao_processo",
                  "from korva_pcp.processo P,",
                  "korva_pcp.ficha_tecnica_processo FP",
                  "where P.id_processo       = FP.id_processo",
                  "and FP.id_ficha_tecnica = :id_ficha_tecnica",
                  ") v"});
}

// Q_Unidade of the sheet editor.
QStringList sheetUnits()
{
    // FU.* brings the key for unitModify and unitDelete; descricao_unidade is joined for display
    // and is not written back.
    return lines({"select /*PRG#7207*/ v.*",
                  "from (",
                  "select FU.*,",
                  "U.descricao descricao_unidade",
                  "from korva_mat.unidade_medida U,",
                  "korva_pcp.ficha_tecnica_unidade FU",
                  "where U.codigo_unidade_medida = FU.codigo_unidade_medida",
                  "and FU.id_ficha_tecnica     = :id_ficha_tecnica",
                  ") v"});
}

// ORDEM of a new process row (sheet editor).
QStringList nextProcessOrder()
{
    // With no rows max is null and nvl makes it 0, so the first process gets 1. Orders 1, 2 and 5
    // give 6: gaps are not filled.
    return lines({"select /*PRG#7207*/ nvl(max(ordem),0) + 1 ordem from korva_pcp.ficha_tecnica_processo ",
                  " where id_ficha_tecnica = :id_ficha_tecnica "});
}

// Unit lookup of the sheet editor's header and units grid.
QString unitLookupOfSheetEditor()
{
    // The quotes keep the accents and capitals of the column names, which Oracle would otherwise
    // turn to upper case.
    return QString::fromUtf8(
        "SELECT /*PRG#7207*/ codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

// Update object of Q_Item (sheet editor).
QStringList itemInsert()
{
    // The key is bound like the other columns, so it needs its value before the insert runs; the
    // statement does not generate one.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_item"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_ITEM")} + itemColumnsWithoutKey());
}

QStringList itemModify()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_item"), itemColumnsWithoutKey(),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

QStringList itemDelete()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_item"),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

// Update object of Q_Unidade (sheet editor).
QStringList unitInsert()
{
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}));
}

// This column list is separate from the one in unitInsert, so a new column has to be entered in
// both.
QStringList unitModify()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

QStringList unitDelete()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_unidade"),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

// Update object of Q_Processo (sheet editor, process editor).
QStringList processInsert()
{
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_processo"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_PROCESSO")} + processColumnsWithoutKey());
}

QStringList processModify()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_processo"),
                    processColumnsWithoutKey(), QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

QStringList processDelete()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_processo"),
                    QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

// Item editor and process editor: process lookup.
QString processLookup()
{
    return QString::fromUtf8("SELECT id_processo \"Código\", descricao \"Descrição\" FROM korva_pcp.processo ");
}



QStringList storedDocument()
{
    return {QStringLiteral("select arquivo_pdf from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id_ficha_tecnica")};
}

// The sheets to print are the numbers filed under chave 1; IN returns a sheet once even if its
// number is there twice. The order by code suits the report's group on CODIGO_FICHA_TECNICA, which
// breaks when the code changes.
QStringList reportSheets()
{
    return lines({"select /*PRG#7206*/",
                  "       F.id_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica || ' - ' || F.descricao descricao_ficha_tecnica",
                  "  from korva_pcp.ficha_tecnica F",
                  " where F.id_ficha_tecnica IN (select numero from korva.clausula_in where chave = 1)",
                  "ORDER BY F.codigo_ficha_tecnica"});
}

// The column names are the ones the detail band in products prints. The parameter ties the rows to
// one sheet.
QStringList reportProducts()
{
    return lines({"SELECT /*PRG#7206*/",
                  "       P.codigo_produto,",
                  "       P.descricao descricao_produto",
                  "  FROM korva_ven.produto P",
                  " WHERE P.id_ficha_tecnica = :id_ficha_tecnica",
                  "ORDER BY P.codigo_produto"});
}

// caracter packs two numbers: characters 1 to 4 are the level, the rest is the line's place in the
// list. '000217' is level 2, place 17, so posicao_imagem is 2 * 3 = 6 and posicao_descricao 6 + 5
// = 11. TO_NUMBER in the order puts place 9 before place 10, which text order would not. The join
// gives one line per row under chave 2, so an item filed twice appears twice.
QStringList reportItems()
{
    return lines({"SELECT /*PRG#7206*/",
                  "       TO_NUMBER(substr(U.caracter,1,4))  valor_level,",
                  "       TO_NUMBER(substr(U.caracter,1,4)) * 3 posicao_imagem,",
                  "       ((TO_NUMBER(substr(U.caracter,1,4)) * 3) + 5) posicao_descricao,",
                  "       FI.quantidade,",
                  "       FI.consumo_real,",
                  "       FI.codigo_unidade_medida,",
                  "       FI.tipo,",
                  "       decode(FI.tipo, 'C', F.codigo_ficha_tecnica || ' - ' || F.descricao, 'M', "
                  "M.codigo_material || ' - ' || M.nome, FI.descricao) descricao_item,",
                  "       decode(FI.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,",
                  "       F.descricao descricao_ficha_componente,",
                  "       M.nome descricao_material,",
                  "       C.descricao descricao_cor,",
                  "       P.descricao descricao_processo",
                  "  from korva_pcp.ficha_tecnica F,",
                  "       korva_mat.material M,",
                  "       korva_pcp.cor C,",
                  "       korva_pcp.processo P,",
                  "       korva.clausula_in U,",
                  "       korva_pcp.ficha_tecnica_item FI",
                  " where F.id_ficha_tecnica (+)   = FI.id_ficha_tecnica_componente",
                  "   and M.codigo_material (+)    = FI.codigo_material",
                  "   and C.id_cor (+)             = FI.id_cor",
                  "   and P.id_processo (+)        = FI.id_processo",
                  "   and U.chave                  = 2",
                  "   and FI.id_ficha_tecnica_item = U.numero",
                  "",
                  "ORDER BY TO_NUMBER( substr(U.Caracter, 5, 50) )"});
}

// caracter has to take the form reportItems unpacks: the level in four digits with leading zeros,
// then the place. Level 12 and place 7 make '00127'; without the zeros, '127' would be read as
// level 127 with no place. chave 2 keeps these rows apart from the sheet ids under chave 1.
QStringList reportItemRowInsert()
{
    return lines({"INSERT /*PRG#7206*/ INTO korva.clausula_in (chave, numero, caracter) ",
                  "  VALUES (2, :numero, :caracter) "});
}

} // namespace korva::sheets::statements
