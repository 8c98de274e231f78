/*
 * Builds the SQL text of the sheet list, editor, report, copy dialog and batch window; nothing
 * here runs a statement or keeps state. Statements come either as a list with one entry per line,
 * to be joined with line breaks before running, or as one finished string, as the lookups do.
 * Values mostly travel as named binds, but three lookups paste numbers into the text through
 * numberText. The insert, modify and delete texts of the editor's tables are assembled from column
 * lists, so a column's name is also its bind's name. The dialect is Oracle's, with decode, (+)
 * joins and CONNECT BY.
 */
#include "SheetStatements.h"

#include <QLocale>
#include <initializer_list>

namespace korva::sheets {

namespace {

// Reads the literals as UTF-8, which accented texts such as 'Matéria-Prima' and the lookup
// headings need. Neighbouring literals with no comma between them are a single entry, so a long
// SQL line can be split in the source without becoming two lines in the result.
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
    // For columns A and B the list becomes the head, "  (A,", "   B)", "values", "  (:A,", "
    // :B)". Both loops walk the same list, which keeps each bind in the position of its column.
    QStringList sql{head};
    for (int i = 0; i < columns.size(); ++i) {
        // The last column closes the parenthesis instead of adding a comma. At least one column is
        // needed, since an empty list would leave out both parentheses.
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

// Assembles an update that finds its row by the key alone. For columns A and B and key K it gives
// "  A = :A,", "  B = :B", "where", "  K = :OLD_K". Every listed column is written, changed or
// not, and no old value besides the key is compared, so a change made to the row in the meantime
// does not stop the update.
QStringList modifyOf(const QString &head, const QStringList &columns, const QString &key)
{
    QStringList sql{head, QStringLiteral("set")};
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QString();
        sql << QStringLiteral("  ") + columns.at(i) + QStringLiteral(" = :") + columns.at(i) + end;
    }
    // One arg call fills both places, as it replaces each %1: the key K gives "  K = :OLD_K". The
    // OLD_ prefix keeps the key that finds the row apart from the binds that carry new values.
    sql << QStringLiteral("where") << QStringLiteral("  %1 = :OLD_%1").arg(key);
    return sql;
}

// Uses the same key convention as modifyOf, so a caller fills the OLD_ bind in both cases. With no
// other condition, a key that is no longer stored deletes zero rows and raises no error.
QStringList deleteOf(const QString &head, const QString &key)
{
    return {head, QStringLiteral("where"), QStringLiteral("  %1 = :OLD_%1").arg(key)};
}

// Shared by the item insert and the item update, which keeps the two in step: the insert puts the
// key in front, the update uses it only in its condition. A column added here is written by both,
// so the rows behind them must supply a value under that same name.
QStringList itemColumnsWithoutKey()
{
    return lines({"ID_FICHA_TECNICA", "ID_FICHA_TECNICA_COMPONENTE", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA",
                  "ID_COR", "ID_PROCESSO", "ID_FICHA_TECNICA_ITEM_PAI", "DESCRICAO", "TIPO", "QUANTIDADE",
                  "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "ESPECIE", "FORMA_CONSUMO", "ALTERACAO_PRODUCAO",
                  "TIPO_CONSUMO_PREVISTO", "SEQUENCIA", "GERA_ITEM_SUB_OP", "TIPO_EMBALAGEM"});
}

// Shared by the process insert and update in the same way. ID_PROCESSO is an ordinary column here,
// pointing at the process; the row's own key is ID_FICHA_TECNICA_PROCESSO, which the callers add.
QStringList processColumnsWithoutKey()
{
    return lines({"ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR",
                  "EXIBIR_MATERIA_PRIMA", "ORDEM"});
}

// A number pasted into a lookup's text: no exponent and no trailing zeros (12, 2.5).
QString numberText(double value)
{
    // With the default format 1234567 would come out as 1.23457e+06, which loses digits and would
    // no longer match the key. The shortest form keeps just the digits needed to read the same
    // double back, and QString::number writes a decimal point whatever the user's locale, so no
    // comma can slip into the SQL.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// ---- sheet list

// MainTable of the sheet list.
QStringList MainTableSql()
{
    // The outer join keeps sheets that have no colour. decode has no default, so a tipo other than
    // P or C gets a null description. Wrapping the select in v turns descricao_tipo and
    // descricao_cor into plain columns that an outer condition can name, and imprimir starts at 0
    // on every row.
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

// UPD_MainTable of the sheet list.
QStringList UpdMainTableModifySql()
{
    // Covers only the columns the header edits. The document's path is among them but its bytes
    // are not: ARQUIVO_PDF is written by StoreDocumentSql and ClearDocumentSql.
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

// Adds a sheet whose key is already known, since ID_FICHA_TECNICA is a bind like the others and
// nothing in the text generates it. The seven columns and seven binds are matched by position, so
// a new column has to go to the same place in both lists.
QStringList UpdMainTableInsertSql()
{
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

// Removes the header row by its key. The text names no other table, so the sheet's items,
// processes, units and colours are not handled by this statement itself.
QStringList UpdMainTableDeleteSql()
{
    return lines({"delete /*PRG#7206*/ from korva_pcp.ficha_tecnica",
                  "where",
                  "  ID_FICHA_TECNICA = :OLD_ID_FICHA_TECNICA"});
}

// The sheets that name a sheet as a component, each once, by code.
QStringList SheetUsersSql()
{
    // distinct folds a sheet that uses the component in several items into one row, and the last
    // condition leaves out a sheet that names itself. Oracle accepts only selected columns in the
    // ordering of a distinct select, so both sort columns have to stay in the select list.
    return lines({"select /*PRG#7206*/ distinct f.id_ficha_tecnica, f.codigo_ficha_tecnica, f.descricao",
                  "  from korva_pcp.ficha_tecnica f,",
                  "       korva_pcp.ficha_tecnica_item i",
                  " where i.id_ficha_tecnica            = f.id_ficha_tecnica",
                  "   and i.id_ficha_tecnica_componente = :id_ficha_tecnica",
                  "   and f.id_ficha_tecnica           <> :id_ficha_tecnica",
                  " order by f.codigo_ficha_tecnica, f.id_ficha_tecnica"});
}

// ---- sheet editor

// Q_Item: the item view of one sheet.
QStringList QItemSql()
{
    // The inner select narrows the rows to one sheet before CONNECT BY walks them, starting at
    // items without a parent, which get level 1. Sorting by LEVEL first puts a parent before its
    // children, so a tree can be filled in row order. f is the sheet used as component, f1 the
    // sheet that owns the item; its factor and unit make texts such as '10 PC'. The outer joins
    // keep items with no material, colour or process. decode treats two nulls as equal, which is
    // how a missing unit becomes '?'.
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

// Q_Processo of the sheet editor.
QStringList QProcessoSql()
{
    // The join to processo is an inner one, so each row returned has an existing process and its
    // description. FP.* supplies the columns that the process update writes back;
    // descricao_processo is for display and is absent from that column list. The text sets no row
    // order of its own.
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
QStringList QUnidadeSql()
{
    // FATOR in these rows belongs to the alternative unit and comes from ficha_tecnica_unidade,
    // not from the sheet header's column of the same name. The unit's description is joined for
    // display and is not among the columns the update object writes.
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
QStringList NextProcessOrderSql()
{
    // A sheet without processes has a null maximum, so nvl makes it 0 and the first order is 1;
    // with 2 and 7 stored the next is 8, and the gap stays unfilled. Only stored rows count, so a
    // new row not yet written does not raise the number.
    return lines({"select /*PRG#7207*/ nvl(max(ordem),0) + 1 ordem from korva_pcp.ficha_tecnica_processo ",
                  " where id_ficha_tecnica = :id_ficha_tecnica "});
}

// Unit lookup of the sheet editor's header and units grid.
QString SheetUnitLookupSql()
{
    // The quoted aliases are the column names of the result, accents and capitals included, so
    // code that looks a column up by name depends on them.
    return QString::fromUtf8(
        "SELECT /*PRG#7207*/ codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

// Header save: the first other sheet that has the code.
QStringList SheetCodeInUseSql()
{
    // The other sheet's code and description are selected for the refusal message. Several sheets
    // may share the code; the ordering makes the first row the one with the lowest key, so keys 4
    // and 9 report 4.
    return lines({"select /*PRG#7207*/ id_ficha_tecnica, codigo_ficha_tecnica, descricao",
                  "  from korva_pcp.ficha_tecnica",
                  " where codigo_ficha_tecnica = :codigo_ficha_tecnica",
                  "   and id_ficha_tecnica    <> :id_ficha_tecnica",
                  " order by id_ficha_tecnica"});
}

// Header save: is the unit one of the units?
QStringList UnitCountSql()
{
    // Returns one row in every case: an unknown unit gives 0 instead of an empty result, so the
    // value has to be read, not just the presence of a row.
    return lines({"select /*PRG#7207*/ count(1) quantidade from korva_mat.unidade_medida",
                  " where codigo_unidade_medida = :codigo_unidade_medida"});
}

// Update object of Q_Item.
QStringList UpdItemInsertSql()
{
    // The key goes in front of the shared columns, so the text opens with "
    // (ID_FICHA_TECNICA_ITEM," and continues with "   ID_FICHA_TECNICA,".
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_item"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_ITEM")} + itemColumnsWithoutKey());
}

// The shared list includes ID_FICHA_TECNICA_ITEM_PAI, so saving an item writes its parent as well.
// A row read before MoveItemSql ran would therefore put the former parent back when it is saved.
QStringList UpdItemModifySql()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_item"), itemColumnsWithoutKey(),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

// Takes the key as :OLD_ID_FICHA_TECNICA_ITEM, while DeleteItemSql has the same effect but names
// its bind id_ficha_tecnica_item; the two need different parameters.
QStringList UpdItemDeleteSql()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_item"),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

// Update object of Q_Unidade.
QStringList UpdUnidadeInsertSql()
{
    // The list is written out here with its key first, and again without the key in the update
    // below, so a new column has to be added to both.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}));
}

// Lets the unit and its factor change on an existing row, which keeps its key. ID_FICHA_TECNICA is
// written too, so that bind must carry the sheet's key and not be left null.
QStringList UpdUnidadeModifySql()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

QStringList UpdUnidadeDeleteSql()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_unidade"),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

// Update object of Q_Processo (sheet editor, process editor).
QStringList UpdProcessoInsertSql()
{
    // Here the key is ID_FICHA_TECNICA_PROCESSO; the sheet and the process follow as ordinary
    // columns from the shared list.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_processo"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_PROCESSO")} + processColumnsWithoutKey());
}

// ORDEM is part of the shared list, so a changed order is saved by this same update. Each row
// carries just its own number; the text does not renumber the others.
QStringList UpdProcessoModifySql()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_processo"),
                    processColumnsWithoutKey(), QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

QStringList UpdProcessoDeleteSql()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_processo"),
                    QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

// The writes of the sheet's colours.
QStringList UpdCorInsertSql()
{
    // A row only ties a sheet to a colour. SheetColourSql looks for such a row when an item's
    // colour is checked.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_cor"),
                    lines({"ID_FICHA_TECNICA_COR", "ID_FICHA_TECNICA", "ID_COR"}));
}

// Changes the colour a row points to without replacing the row, as the key stays in the condition.
QStringList UpdCorModifySql()
{
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_cor"),
                    lines({"ID_FICHA_TECNICA", "ID_COR"}), QStringLiteral("ID_FICHA_TECNICA_COR"));
}

// Removes one colour row by its own key, not by sheet and colour. Once it is gone, SheetColourSql
// finds nothing for that colour in the sheet, unless another row names it.
QStringList UpdCorDeleteSql()
{
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_cor"),
                    QStringLiteral("ID_FICHA_TECNICA_COR"));
}

// ---- item tree

// Q_ItemComponente: the items of a component sheet, levels shifted by the node's.
QStringList QItemComponenteSql()
{
    // Reads one sheet only; a component found among these items is returned as a single row, and
    // its own items take another run with that component's key. The roots of the walk have LEVEL
    // 1, so with :parametro_level at 2 they come out as 3 and their children as 4. The sum needs
    // an alias of its own because LEVEL is a reserved pseudo-column. The order still uses the
    // unshifted LEVEL, which gives the same sequence because the shift is constant, and parents
    // still precede children.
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

// Item tree: the node of an item just added, read with the item view's derived texts
// and the level the view gives a top-level row.
QStringList ItemNodeSql()
{
    // The level is a literal because no hierarchy is walked for a single item, so it says nothing
    // about where the item hangs; fi.* carries the parent. The decode and nvl expressions repeat
    // those of QItemSql and have to change together with them, or a node just added would read
    // differently from the same node after a reload. Only the item, colour and consumption texts
    // are derived here, not the process or type description.
    return lines({"SELECT /*PRG#7207*/ 0 nivel, fi.*,",
                  "decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,",
                  "c.descricao descricao_cor,",
                  "nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                  "desc_consumo_previsto,",
                  "nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                  "desc_consumo_real",
                  "from korva_pcp.ficha_tecnica f,",
                  "korva_pcp.ficha_tecnica f1,",
                  "korva_mat.material m,",
                  "korva_pcp.cor c,",
                  "korva_pcp.ficha_tecnica_item fi",
                  "where f.id_ficha_tecnica (+)   = fi.id_ficha_tecnica_componente",
                  "and f1.id_ficha_tecnica (+)  = fi.id_ficha_tecnica",
                  "and m.codigo_material (+)    = fi.codigo_material",
                  "and c.id_cor (+)             = fi.id_cor",
                  "and fi.id_ficha_tecnica_item = :id_ficha_tecnica_item"});
}

// Item tree, deleting an item: does it still have substitutes?
QStringList ItemSubstitutesExistSql()
{
    // The answer is whether a row comes back, not its value: an item with three substitutes gives
    // three rows of 1, one without substitutes gives none.
    return lines({"select 1                                ",
                  "  from korva_pcp.ficha_tecnica_item_sub ",
                  " where id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item tree: the item's own delete, outside the cached updates.
QStringList DeleteItemSql()
{
    // Names the one item row. Items that point to it through id_ficha_tecnica_item_pai are not
    // covered by the condition, nor are its substitutes, which ItemSubstitutesExistSql looks for.
    return lines({"DELETE /*PRG#7207*/ FROM korva_pcp.ficha_tecnica_item ",
                  " WHERE id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item tree, drag and drop: is the destination below the origin?
QStringList DropBelowOriginSql()
{
    // Moving an item below one of its own descendants would close a loop that no root reaches, and
    // the item view, which starts at rows without a parent, would lose the whole branch. The walk
    // begins at the origin's children and goes down; WHERE filters after the walk and does not
    // prune it. If 10 holds 11 and 11 holds 12, origin 10 with destination 12 counts 1.
    // Destination 10 counts 0, since the origin itself is not part of the walk, so a drop of an
    // item on itself is not reported here.
    return lines({"SELECT /*PRG#7207*/ count(*) subpasta FROM korva_pcp.ficha_tecnica_item ",
                  "WHERE id_ficha_tecnica_item = :destino",
                  "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai START WITH "
                  "id_ficha_tecnica_item_pai = :origem"});
}

// Item tree, drag and drop: is the destination a group?
QStringList DropTargetKindSql()
{
    // C is a component and M a material; the item view labels other values 'Grupo'. A destination
    // that is not stored gives no row, which is a separate case from a row of another type.
    return lines({"select /*PRG#7207*/ tipo from korva_pcp.ficha_tecnica_item ",
                  " where id_ficha_tecnica_item = :destino "});
}

// Item tree, drag and drop: the move itself.
QStringList MoveItemSql()
{
    // Only the parent changes. Items below the origin point to the origin and so travel with it,
    // and its SEQUENCIA stays as it was. The statement tests nothing itself, so the checks that
    // the destination is a group and does not lie below the origin have to come first.
    return lines({"UPDATE /*PRG#7207*/ korva_pcp.ficha_tecnica_item ",
                  "   SET id_ficha_tecnica_item_pai = :destino ",
                  " WHERE id_ficha_tecnica_item = :origem      "});
}

// ---- item record rules

// SEQUENCIA of a new item row (item record rules).
QStringList NextItemSequenceSql()
{
    // The number runs over the whole sheet, not within one parent: if the highest is 5 in one
    // group, a new item in another group gets 6. The item view sorts by it only after level and
    // type. A sheet without items starts at 1.
    return lines({"SELECT nvl(MAX(sequencia), 0) + 1 proxima   ",
                  "  FROM korva_pcp.ficha_tecnica_item         ",
                  " WHERE id_ficha_tecnica = :id_ficha_tecnica "});
}

// Item record rules, component check: the component sheet and its unit.
QStringList ComponentSheetUnitSql()
{
    // No row means that the sheet does not exist or is not a component; a row with a null unit
    // means a component without a unit of its own. The two cases have to be told apart by the
    // presence of the row.
    return lines({"select /*PRG#7207*/ codigo_unidade_medida from korva_pcp.ficha_tecnica ",
                  " where id_ficha_tecnica = :id_ficha_tecnica ",
                  "   and tipo             = 'C' "});
}

// Item record rules, component check: the unit among the component's alternative units.
QStringList ComponentUnitCountSql()
{
    // Counts alternative units only. The component's own unit comes from ComponentSheetUnitSql,
    // and the two together accept the units that ComponentUnitLookupSql offers; with own unit KG
    // and alternative PC, only PC counts here.
    return lines({"select /*PRG#7207*/ count(1) quantidade from korva_pcp.ficha_tecnica_unidade ",
                  " where id_ficha_tecnica      = :id_ficha_tecnica ",
                  "   and codigo_unidade_medida = :codigo_unidade_medida "});
}

// Item record rules: the item's colour must be one of the sheet's.
QStringList SheetColourSql()
{
    // A row means the colour belongs to the sheet. An equality with null is never true in SQL, so
    // an item without a colour finds nothing here and cannot be judged by this query.
    return lines({"select /*PRG#7207*/ 1 from korva_pcp.ficha_tecnica_cor F",
                  " where F.id_ficha_tecnica = :id_ficha_tecnica ",
                  "   and F.id_cor           = :id_cor "});
}

// ---- item editor and process editor

// Q_Item_substituto of the item editor.
QStringList QItemSubstitutoSql()
{
    // The material's name is joined for display and sorting; the update object stores just the
    // material's code. Substitutes whose material does not exist are dropped by the inner join.
    return lines({"select t.id_ficha_tecnica_item_sub,",
                  "t.id_ficha_tecnica_item,",
                  "t.codigo_material,",
                  "m.nome",
                  "from korva_pcp.ficha_tecnica_item_sub t,",
                  "korva_mat.material m",
                  "WHERE t.codigo_material = m.codigo_material",
                  "AND t.id_ficha_tecnica_item = :id_ficha_tecnica_item",
                  "ORDER BY m.nome"});
}

// Update object of Q_Item_substituto (item editor): insert and delete, no modify.
QStringList UpdItemSubstitutoInsertSql()
{
    // Writes to the same table that the lower-case statements read, because Oracle ignores case in
    // unquoted names. The bind names follow the upper-case list.
    return insertOf(QStringLiteral("INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB"),
                    lines({"ID_FICHA_TECNICA_ITEM_SUB", "ID_FICHA_TECNICA_ITEM", "CODIGO_MATERIAL"}));
}

// Finds the substitute by its own key, so the other substitutes of the item are untouched.
QStringList UpdItemSubstitutoDeleteSql()
{
    return deleteOf(QStringLiteral("DELETE FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB"),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM_SUB"));
}

// Item editor: an item that becomes a group loses its colour materials.
QStringList DeleteItemColoursSql()
{
    // Clears all colour rows of the item in one go, and an item that has none simply matches
    // nothing. The bind is the item's key, not the key of a colour row.
    return lines({"delete from korva_pcp.ficha_tecnica_item_cor",
                  " where id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item editor's code field (material) and the batch window's origin and destination checks.
QStringList MaterialOfItemSql()
{
    // Supplies the name and unit for a typed material code; an empty result means the code is
    // unknown.
    return lines({"select nome, codigo_unidade_medida from korva_mat.material",
                  " where codigo_material = :codigo_material "});
}

// Item editor's code field (component) and the batch window's origin and destination checks.
QStringList ComponentOfItemSql()
{
    // tem_conversao is the number of alternative units, 0 when the component has just its own. The
    // subquery counts separately, so a component without alternatives still returns its row, and
    // one with several returns a single row. tipo is not tested, so a finished product is found as
    // well; DestinationKindSql is the query that tells the kind.
    return lines({"select f.descricao, f.codigo_unidade_medida, (select count(1) from korva_pcp.ficha_tecnica_unidade u "
                  "where u.id_ficha_tecnica = f.id_ficha_tecnica) tem_conversao ",
                  "  from korva_pcp.ficha_tecnica f",
                  " where f.id_ficha_tecnica = :id_ficha_tecnica "});
}

// Item editor: material lookup.
QString MaterialLookupSql()
{
    // Here "Código" is codigo_material, the value an item stores in CODIGO_MATERIAL.
    return QString::fromUtf8("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ");
}

// Item editor: component lookup, every component sheet but the edited one.
QString ComponentLookupSql(double ownSheetId)
{
    // The number is pasted as text, so key 42 ends the statement with "id_ficha_tecnica <> 42".
    // Only the sheet itself is left out: a component that contains this sheet further down is
    // still listed, and finding such a loop takes a walk with ComponentsOfSheetsSql.
    return QString::fromUtf8("SELECT id_ficha_tecnica \"Código\"      , descricao \"Descrição\"   FROM "
                             "korva_pcp.ficha_tecnica  where tipo = 'C'    AND id_ficha_tecnica <> ")
           + numberText(ownSheetId);
}

// Item editor: unit lookup of a component item (its sheet's own and alternative units).
QString ComponentUnitLookupSql(double componentId)
{
    // Formatted once because both halves of the union filter on the same component.
    const QString id = numberText(componentId);
    // The first half lists the alternative units, the second the component's own unit. UNION ALL
    // keeps repeats and the outer DISTINCT removes them: own unit KG with alternatives KG and PC
    // gives KG and PC once each. The spaces at the start of the following pieces are needed, as
    // they separate the pasted number from the next keyword.
    return QString::fromUtf8("SELECT DISTINCT \"Código\", \"Descrição\" FROM (    SELECT U.codigo_unidade_medida "
                             "\"Código\", U.descricao \"Descrição\" FROM korva_mat.unidade_medida U, "
                             "korva_pcp.ficha_tecnica_unidade F    WHERE U.codigo_unidade_medida = "
                             "F.codigo_unidade_medida       AND F.id_ficha_tecnica      = ")
           + id + QStringLiteral("   UNION ALL")
           + QString::fromUtf8("   SELECT U.codigo_unidade_medida \"Código\", U.descricao \"Descrição\" FROM "
                               "korva_mat.unidade_medida U, korva_pcp.ficha_tecnica F")
           + QStringLiteral("    WHERE U.codigo_unidade_medida = F.codigo_unidade_medida ")
           + QStringLiteral("      AND F.id_ficha_tecnica      = ") + id + QStringLiteral(")");
}

// Item editor: unit lookup of material and group items.
QString ItemUnitLookupSql()
{
    // Has no condition on a sheet, so every stored unit is offered, in contrast to the component
    // lookup above.
    return QString::fromUtf8(
        "SELECT codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

// Item editor and process editor: process lookup.
QString ProcessLookupSql()
{
    // Here "Código" is the process's key itself, the same value ProcessCountSql checks on saving.
    return QString::fromUtf8("SELECT id_processo \"Código\", descricao \"Descrição\" FROM korva_pcp.processo ");
}

// Process editor save: is the process one of the processes?
QStringList ProcessCountSql()
{
    // As with UnitCountSql, an unknown process shows as a 0 in the one row returned.
    return lines({"select /*PRG#7207*/ count(1) quantidade from korva_pcp.processo",
                  " where id_processo = :id_processo"});
}

// Item editor: materials offered as substitutes of an item.
QString SubstituteLookupSql(double itemId, std::optional<double> ownMaterial)
{
    // NOT EXISTS hides materials already recorded as substitutes of this same item; a material
    // that replaces some other item stays on offer. The item's key is pasted inside the subquery,
    // so the text after it has to begin with the closing parenthesis.
    QString sql = QString::fromUtf8("SELECT m.codigo_material \"Código\", m.nome \"Descrição\" FROM korva_mat.material m  "
                                    "WHERE not exists(select 1                     from "
                                    "korva_pcp.ficha_tecnica_item_sub i                      where i.codigo_material "
                                    "= m.codigo_material                      and i.id_ficha_tecnica_item = ")
                  + numberText(itemId) + QStringLiteral("                  ) ");
    // Keeps an item's own material from being offered as its substitute: material 30 adds " and
    // m.codigo_material <> 30". Without a material the condition is left out, because a comparison
    // with null is never true and would empty the list.
    if (ownMaterial)
        sql += QStringLiteral(" and m.codigo_material <> ") + numberText(*ownMaterial);
    // The ordering is added last because any further condition has to stand before it.
    return sql + QStringLiteral(" order by m.nome ");
}

// ---- attached document

// Attached document: the bytes stored when the sheet is saved.
QStringList StoreDocumentSql()
{
    // Updates an existing row, so a new sheet has to be inserted before its bytes are stored; for
    // a key not yet in the table the update touches no row and raises no error.
    return lines({" UPDATE KORVA_PCP.FICHA_TECNICA ",
                  "    SET ARQUIVO_PDF = :ARQUIVO_PDF ",
                  "  WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA "});
}

// Attached document: the bytes cleared when the sheet has no document.
QStringList ClearDocumentSql()
{
    // Takes the key as its only bind. CAMINHO_DOCUMENTO is not touched here; the path is cleared
    // or changed by the header's own update.
    return lines({" UPDATE KORVA_PCP.FICHA_TECNICA ",
                  "    SET ARQUIVO_PDF = NULL ",
                  "  WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA "});
}

// Returns a row for any stored sheet, with a null column when it has no document. No row at all
// means there is no such sheet.
QStringList StoredDocumentSql()
{
    return {QStringLiteral("select arquivo_pdf from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id_ficha_tecnica")};
}

// ---- sheet report

// Q_Relatorio of the sheet report.
QStringList QRelatorioSql()
{
    // The sheets to print come from korva.clausula_in under chave 1, which has to be filled before
    // this runs; otherwise the report is empty. IN tests membership only, so a key listed twice
    // there still prints one sheet. Rows under chave 2 of the same table hold the selected items
    // and must not be mixed with these.
    return lines({"select /*PRG#7206*/",
                  "       F.id_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica || ' - ' || F.descricao descricao_ficha_tecnica",
                  "  from korva_pcp.ficha_tecnica F",
                  " where F.id_ficha_tecnica IN (select numero from korva.clausula_in where chave = 1)",
                  "ORDER BY F.codigo_ficha_tecnica"});
}

// Q_RelatorioProdutos of the sheet report.
QStringList QRelatorioProdutosSql()
{
    // Lists the products that point to one sheet. Sheet and product are linked on the product's
    // side, so one sheet can have many products or none.
    return lines({"SELECT /*PRG#7206*/",
                  "       P.codigo_produto,",
                  "       P.descricao descricao_produto",
                  "  FROM korva_ven.produto P",
                  " WHERE P.id_ficha_tecnica = :id_ficha_tecnica",
                  "ORDER BY P.codigo_produto"});
}

// FiltraItensTreeView of the sheet report: one selection row per tree node.
QStringList ReportNodeInsertSql()
{
    // caracter packs two numbers that QRelatorioItensSql cuts apart by position: the first four
    // characters are the level, the rest the place in the tree. '000215' means level 2, place 15.
    // The level must therefore be padded to exactly four characters, and both parts must be
    // numeric or TO_NUMBER fails.
    return lines({"INSERT /*PRG#7206*/ INTO korva.clausula_in (chave, numero, caracter) ",
                  "  VALUES (2, :numero, :caracter) "});
}

// Q_RelatorioItens of the sheet report.
QStringList QRelatorioItensSql()
{
    // Prints the tree as it was selected, without walking the hierarchy again: level and order
    // come from the packed caracter. Level 2 gives image position 6 and description position 11,
    // so each level indents by 3. Each selection row joins to its item, so an item selected at two
    // nodes prints twice, each time with its own indent. The sort converts the place to a number,
    // since as text 10 would come before 9. Rows must exist under chave 2 before this runs.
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

// ---- copy dialog

// Copy dialog: the origin sheet lookup.
QString CopyOriginLookupSql()
{
    // Offers the sheet's code instead of its key, so CopyOriginIdSql has to turn the choice into
    // the key that the copy needs. Both finished products and components are listed.
    return QString::fromUtf8(
        "SELECT /*PRG#7218*/ codigo_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica");
}

// Copy dialog: the id of the origin sheet by its code.
QStringList CopyOriginIdSql()
{
    // Stored codes can repeat, so more than one row may come back, and the text sets no order
    // among them.
    return lines({"select /*PRG#7218*/ id_ficha_tecnica from korva_pcp.ficha_tecnica ",
                  " where codigo_ficha_tecnica = :codigo_ficha_tecnica "});
}

// Copy dialog: the sheet the list had selected, by its key.
QStringList CopyOriginByKeySql()
{
    // Goes from key to code and description, the reverse of the query above, so a repeated code
    // plays no part in finding the sheet.
    return lines({"select /*PRG#7218*/ id_ficha_tecnica, codigo_ficha_tecnica, descricao from korva_pcp.ficha_tecnica ",
                  " where id_ficha_tecnica = :id_ficha_tecnica "});
}

// Copy dialog: the copy itself.
QStringList CopySheetSql()
{
    // An anonymous PL/SQL block, so the semicolons belong to the text and must stay. The procedure
    // gets the origin's key and the new description; no bind hands back the key of the copy.
    return lines({"BEGIN",
                  "  korva_pcp.pkg_ficha_tecnica.copiar(:p_id_ficha_tecnica_origem, :p_descricao_nova_ficha); ",
                  "END;"});
}

// ---- containment walk

QString ComponentsOfSheetsSql(const QStringList &bindNames)
{
    // Gives one step of the walk: the components named directly by the given sheets, each once
    // even if several sheets share it. The names are pasted as they come, so each must include its
    // colon: {":s0", ":s1"} gives "in (:s0, :s1)". At least one name is required, because "in ()"
    // is not valid SQL, and Oracle limits how long such a list may be.
    return QStringLiteral("select distinct i.id_ficha_tecnica_componente\n"
                          "  from korva_pcp.ficha_tecnica_item i\n"
                          " where i.tipo = 'C'\n"
                          "   and i.id_ficha_tecnica_componente is not null\n"
                          "   and i.id_ficha_tecnica in (%1)")
        .arg(bindNames.join(QStringLiteral(", ")));
}

// ---- batch replacement

// Q_Fichas of the batch replacement window.
QStringList QFichasSql()
{
    // Searches by component in the first half and by material in the second, each with its own
    // bind. A bind left null matches nothing, so filling just one of them picks the kind of
    // origin. Neither the join nor union all removes repeats: a sheet with the origin in two items
    // appears twice. selecionado starts at 0, so no sheet is marked at first.
    return lines({"select 0 selecionado  ,",
                  "       f.id_ficha_tecnica  ,",
                  "       f.descricao ,",
                  "       f.codigo_unidade_medida ,",
                  "       f.codigo_ficha_tecnica",
                  "  from korva_pcp.ficha_tecnica f ,",
                  "       korva_pcp.ficha_tecnica_item i",
                  " where i.id_ficha_tecnica   = f.id_ficha_tecnica ",
                  "  and i.id_ficha_tecnica_componente  = :id_ficha_tecnica",
                  "",
                  "union all   ",
                  "",
                  "select 0 selecionado ,",
                  "       f.id_ficha_tecnica  ,",
                  "       f.descricao ,",
                  "       f.codigo_unidade_medida  ,",
                  "       f.codigo_ficha_tecnica",
                  "  from korva_pcp.ficha_tecnica f ,",
                  "       korva_pcp.ficha_tecnica_item i",
                  " where i.id_ficha_tecnica   = f.id_ficha_tecnica ",
                  "  and i.codigo_material   = :codigo_material"});
}

// Q_ExecutaFicha of the batch replacement window.
QStringList QExecutaFichaSql()
{
    // Replaces the origin in all matching items of one sheet, so it is run once per chosen sheet.
    // With atualizar_componente 1, origin 5, destination 8 and sheet 20, the items of sheet 20
    // that use component 5 then use component 8. Any other value, null included, takes the else
    // branch and treats both codes as materials. A second run for the same sheet finds the origin
    // gone and changes nothing. Units and quantities are kept, and the destination is not checked
    // here.
    return lines({"",
                  "begin",
                  "",
                  "  if (:atualizar_componente = 1) then",
                  "     update korva_pcp.ficha_tecnica_item i",
                  "        set id_ficha_tecnica_componente = :codigo_destino",
                  "      where id_ficha_tecnica_item in ( select it.id_ficha_tecnica_item",
                  "                                        from korva_pcp.ficha_tecnica f ,",
                  "                                             korva_pcp.ficha_tecnica_item it",
                  "                                       where it.id_ficha_tecnica   = f.id_ficha_tecnica",
                  "                                        and it.id_ficha_tecnica_componente  = :codigo_origem",
                  "                                        and f.id_ficha_tecnica             = :id_ficha_tecnica)   ;",
                  "  else",
                  "    update korva_pcp.ficha_tecnica_item i",
                  "        set codigo_material = :codigo_destino",
                  "      where id_ficha_tecnica_item in ( select it.id_ficha_tecnica_item",
                  "                                        from korva_pcp.ficha_tecnica f ,",
                  "                                             korva_pcp.ficha_tecnica_item it",
                  "                                       where it.id_ficha_tecnica   = f.id_ficha_tecnica",
                  "                                        and it.codigo_material     = :codigo_origem",
                  "                                        and f.id_ficha_tecnica             = :id_ficha_tecnica)   ;",
                  "",
                  "  end if;                                        ",
                  "",
                  "end;    "});
}

// Batch replacement window: the kind of a destination sheet.
QStringList DestinationKindSql()
{
    // Needed because a finished product cannot be a component and ComponentOfItemSql does not look
    // at tipo. An unknown sheet gives no row.
    return lines({"select f.tipo", "  from korva_pcp.ficha_tecnica f", " where f.id_ficha_tecnica = :id_ficha_tecnica"});
}

// Batch replacement window: origin and destination lookups.
QString BatchMaterialLookupSql()
{
    return QString::fromUtf8("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material");
}

// Restricts the list to components, for origin and destination alike. Unlike ComponentLookupSql it
// takes no sheet key, so no component is left out.
QString BatchComponentLookupSql()
{
    return QString::fromUtf8(
        "SELECT id_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica WHERE tipo = 'C'");
}

} // namespace korva::sheets
