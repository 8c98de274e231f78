/*
 * Builds, as lists of lines or single texts, the SQL statements that a module's windows, lookups,
 * reports and session calls send to an Oracle database. Most builders return fixed text; insertOf,
 * modifyOf and deleteOf generate the update-object statements from column lists. The remaining
 * ones wrap or edit a caller's statement, and they find its sections by two marker comments, which
 * makes the marker texts the contract between them. Nothing is executed here and no state is kept,
 * so values appear as named binds except where a builder joins its argument into the text.
 */
#include "ModuleStatements.h"

#include <algorithm>
#include <initializer_list>

namespace korva::test::statements {

namespace {

// Decodes the literals as UTF-8 because some hold accented words such as Matéria, which a Latin-1
// conversion would garble.
QStringList lines(std::initializer_list<const char *> text)
{
    QStringList result;
    for (const char *line : text)
        result << QString::fromUtf8(line);
    return result;
}

// Makes a name usable as a quoted identifier by doubling the quotes inside it: a"b becomes "a""b".
// Oracle compares quoted names exactly, so the case and accents passed in must be those of the
// column or alias.
QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Searches from the end, so of several marker lines the last one counts. The match is a
// case-sensitive substring test, which also finds a marker that shares its line with other text.
// The result is -1 when there is none.
int lastLineWith(const QStringList &sql, const QString &marker)
{
    for (int i = sql.size() - 1; i >= 0; --i) {
        if (sql.at(i).contains(marker))
            return i;
    }
    return -1;
}

// To the database this is a plain comment, but the section builders look for it letter by letter.
// A change of case or spacing would make them miss markers already present in a statement.
QString whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

// Update-object statements in the layout the module's update objects use.
QStringList insertOf(const QString &head, const QStringList &columns)
{
    // For the columns A and B this gives the head, "  (A,", "   B)", "values", "  (:A,", "   :B)".
    // The brackets come from the first and last column, so the list must not be empty.
    QStringList sql{head};
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        sql << (i == 0 ? QStringLiteral("  (") : QStringLiteral("   ")) + columns.at(i) + end;
    }
    sql << QStringLiteral("values");
    // Runs over the same list in the same order as above, which keeps each bind opposite the
    // column it is named after.
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        sql << (i == 0 ? QStringLiteral("  (:") : QStringLiteral("   :")) + columns.at(i) + end;
    }
    return sql;
}

QStringList modifyOf(const QString &head, const QStringList &columns, const QString &key)
{
    // The key belongs in the last parameter and not in the columns, so that it is matched but not
    // changed. Each column is set from a bind of its own name, and the last one goes without a
    // comma.
    QStringList sql{head, QStringLiteral("set")};
    for (int i = 0; i < columns.size(); ++i) {
        const QString end = i + 1 < columns.size() ? QStringLiteral(",") : QString();
        sql << QStringLiteral("  ") + columns.at(i) + QStringLiteral(" = :") + columns.at(i) + end;
    }
    // The single arg call fills both places: the key ID_COR gives "  ID_COR = :OLD_ID_COR". The
    // prefix keeps the value that finds the row apart from the new values above.
    sql << QStringLiteral("where") << QStringLiteral("  %1 = :OLD_%1").arg(key);
    return sql;
}

QStringList deleteOf(const QString &head, const QString &key)
{
    // Finds the row by the same OLD_ bind as modifyOf, so an update object can supply the key
    // alike for both.
    return {head, QStringLiteral("where"), QStringLiteral("  %1 = :OLD_%1").arg(key)};
}

QStringList itemColumnsWithoutKey()
{
    // Serves both the insert and the modify of an item, so a column added here reaches both
    // statements. The key is left out because the insert puts it in front and the modify uses it
    // in the condition.
    return lines({"ID_FICHA_TECNICA", "ID_FICHA_TECNICA_COMPONENTE", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA",
                  "ID_COR", "ID_PROCESSO", "ID_FICHA_TECNICA_ITEM_PAI", "DESCRICAO", "TIPO", "QUANTIDADE",
                  "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "ESPECIE", "FORMA_CONSUMO", "ALTERACAO_PRODUCAO",
                  "TIPO_CONSUMO_PREVISTO", "SEQUENCIA", "GERA_ITEM_SUB_OP", "TIPO_EMBALAGEM"});
}

QStringList processColumnsWithoutKey()
{
    // Shared by processInsert and processModify in the same way as the item columns.
    return lines({"ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR",
                  "EXIBIR_MATERIA_PRIMA", "ORDEM"});
}

} // namespace

// MainTable of the sheet list window.
QStringList sheetList()
{
    // The join mark on C keeps sheets that have no colour, with descricao_cor null. The decode has
    // no default, so a tipo other than P or C gives a null descricao_tipo. Wrapping the join as v
    // lets conditions added below the last line name its result columns, derived ones included.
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
    // The condition uses the OLD_ bind for the key, and the key itself is not among the columns
    // set.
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
    // Writes the same columns as the modify plus the key, which the caller has to supply as a
    // bind.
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
    // Has the layout deleteOf produces, with the key value bound under the OLD_ name.
    return lines({"delete /*PRG#7206*/ from korva_pcp.ficha_tecnica",
                  "where",
                  "  ID_FICHA_TECNICA = :OLD_ID_FICHA_TECNICA"});
}

// Q_Item of the sheet editor: the item view.
QStringList itemView()
{
    // The inner query first limits the items to one sheet and adds the texts, and the walk then
    // runs over that result, so it cannot leave the sheet. Alias f is the sheet a component item
    // points to, while f1 is the sheet that owns the item. The outer joins keep items without a
    // component, material, colour or process. Because rows come by level, a parent arrives before
    // its children, but the children of one parent need not be adjacent.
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
    // The bind is added to each level so that the component's items can be shown deeper in a tree:
    // with 2, its roots come as level 3 and their children as level 4. Here ft is the sheet that
    // owns the items and is joined without an outer mark. Rows of equal level and tipo have no
    // defined order, since no sequence is named.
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
    // The plain join drops a row whose process is missing. No order is given, so a caller that
    // needs the rows by ordem has to ask for it.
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
    // Lists the units stored for the sheet in ficha_tecnica_unidade; the unit held on the sheet
    // row itself is not part of this result.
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
    // On a sheet without processes max is null, nvl makes it 0 and the answer is 1; with a highest
    // ordem of 7 it is 8. Gaps left by deleted rows below the highest are not filled.
    return lines({"select /*PRG#7207*/ nvl(max(ordem),0) + 1 ordem from korva_pcp.ficha_tecnica_processo ",
                  " where id_ficha_tecnica = :id_ficha_tecnica "});
}

// SEQUENCIA of a new item row (item record rules).
QStringList nextItemSequence()
{
    // Counts over the whole sheet rather than per parent, so a new item below any group gets a
    // number above all items of the sheet.
    return lines({"SELECT nvl(MAX(sequencia), 0) + 1 proxima   ",
                  "  FROM korva_pcp.ficha_tecnica_item         ",
                  " WHERE id_ficha_tecnica = :id_ficha_tecnica "});
}

// Unit lookup of the sheet editor's header and units grid.
QString unitLookupOfSheetEditor()
{
    // The aliases are double-quoted to keep their accents and capitals, so an ordering on them
    // must quote the same spelling, as quoted does.
    return QString::fromUtf8(
        "SELECT /*PRG#7207*/ codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

// Update object of Q_Item (sheet editor).
QStringList itemInsert()
{
    // The key is put in front of the shared columns, so it leads both the column lines and the
    // bind lines.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_item"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_ITEM")} + itemColumnsWithoutKey());
}

QStringList itemModify()
{
    // The parent column is among the columns set, so saving an item through this statement also
    // writes its place in the tree.
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_item"), itemColumnsWithoutKey(),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

QStringList itemDelete()
{
    // Removes the one row whose key matches; the condition does not touch items that hang below
    // it.
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_item"),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM"));
}

// Update object of Q_Unidade (sheet editor).
QStringList unitInsert()
{
    // The key is the first of the four columns and is bound like the others, so its value must be
    // known before the insert.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}));
}

QStringList unitModify()
{
    // The list is that of the insert without the key, which appears only in the condition.
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_unidade"),
                    lines({"ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

QStringList unitDelete()
{
    // Matches by the row's own key, not by sheet and unit, so one alternative unit goes and the
    // others stay.
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_unidade"),
                    QStringLiteral("ID_FICHA_TECNICA_UNIDADE"));
}

// Update object of Q_Processo (sheet editor, process editor).
QStringList processInsert()
{
    // The added key brings the list to eight columns, written in this order on both sides of
    // "values".
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_processo"),
                    QStringList{QStringLiteral("ID_FICHA_TECNICA_PROCESSO")} + processColumnsWithoutKey());
}

QStringList processModify()
{
    // ORDEM is one of the columns set, so a new order of the processes can be saved with this
    // statement.
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_processo"),
                    processColumnsWithoutKey(), QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

QStringList processDelete()
{
    // The remaining rows keep their ordem, so a delete can leave a gap in the numbering.
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_processo"),
                    QStringLiteral("ID_FICHA_TECNICA_PROCESSO"));
}

// Update object of the sheet's colours.
QStringList colourInsert()
{
    // Each row pairs a sheet with one colour, the pair that sheetColourCheck later looks for.
    return insertOf(QStringLiteral("insert /*PRG#7207*/ into korva_pcp.ficha_tecnica_cor"),
                    lines({"ID_FICHA_TECNICA_COR", "ID_FICHA_TECNICA", "ID_COR"}));
}

QStringList colourModify()
{
    // With two columns to set, the first line ends in a comma and ID_COR closes the list without
    // one.
    return modifyOf(QStringLiteral("update /*PRG#7207*/ korva_pcp.ficha_tecnica_cor"),
                    lines({"ID_FICHA_TECNICA", "ID_COR"}), QStringLiteral("ID_FICHA_TECNICA_COR"));
}

QStringList colourDelete()
{
    // The row is found by the pair's own key, so other colours of the sheet are not affected.
    return deleteOf(QStringLiteral("delete /*PRG#7207*/ from korva_pcp.ficha_tecnica_cor"),
                    QStringLiteral("ID_FICHA_TECNICA_COR"));
}

// Item tree: the node of an item just added, read with the item view's derived texts.
QStringList itemNodeRead()
{
    // Its decodes must give the same texts as itemView, otherwise a node added to the tree would
    // read differently until the next full load. It fetches one item by key, so it has no LEVEL,
    // and it joins no process and returns no process text.
    return lines({"SELECT /*PRG#7207*/ fi.*,",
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
QStringList itemSubstitutesExist()
{
    // Returns one row for each substitute and none when there are none, so the answer lies in
    // whether a row comes back, not in its value.
    return lines({"select 1                                ",
                  "  from korva_pcp.ficha_tecnica_item_sub ",
                  " where id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item tree: the item's own delete, outside the cached updates.
QStringList itemDirectDelete()
{
    // The bind has the plain column name, without the OLD_ prefix that itemDelete uses.
    return lines({"DELETE /*PRG#7207*/ FROM korva_pcp.ficha_tecnica_item ",
                  " WHERE id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item tree, drag and drop: is the destination below the origin?
QStringList dropTargetBelowOrigin()
{
    // The walk starts at the children of the origin, and WHERE is applied once it is done. If 1
    // holds 4 and 4 holds 5, moving 1 into 5 gives a count of 1. Such a move would close a loop,
    // and CONNECT BY then fails with ORA-01436. The origin itself is not reached in a loop-free
    // tree, so dropping an item on itself counts 0 and needs its own test.
    return lines({"SELECT /*PRG#7207*/ count(*) subpasta FROM korva_pcp.ficha_tecnica_item ",
                  "WHERE id_ficha_tecnica_item = :destino",
                  "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai START WITH "
                  "id_ficha_tecnica_item_pai = :origem"});
}

// Item tree, drag and drop: is the destination a group?
QStringList dropTargetKind()
{
    // The views in this file show C as Componente, M as Matéria-Prima and any other tipo as Grupo.
    // No row comes back if the destination no longer exists.
    return lines({"select /*PRG#7207*/ tipo from korva_pcp.ficha_tecnica_item ",
                  " where id_ficha_tecnica_item = :destino "});
}

// Item tree, drag and drop: the move itself.
QStringList moveItem()
{
    // The item moved is :origem and :destino becomes its parent, so swapping the two would move
    // the wrong item. Children follow without an update of their own because they refer to the
    // item's key. The sequencia stays as it was.
    return lines({"UPDATE /*PRG#7207*/ korva_pcp.ficha_tecnica_item ",
                  "   SET id_ficha_tecnica_item_pai = :destino ",
                  " WHERE id_ficha_tecnica_item = :origem      "});
}

// Item record rules, component check: the component sheet and its unit.
QStringList componentSheetUnit()
{
    // Answers two questions at once: no row means that the sheet is missing or is not a component,
    // and a row gives the unit to compare with.
    return lines({"select /*PRG#7207*/ codigo_unidade_medida from korva_pcp.ficha_tecnica ",
                  " where id_ficha_tecnica = :id_ficha_tecnica ",
                  "   and tipo             = 'C' "});
}

// Item record rules, component check: the unit among the component's alternative units.
QStringList componentAlternativeUnitCount()
{
    // A count without grouping returns one row in any case, so a unit that is not listed shows as
    // quantidade 0 rather than as an empty result. The sheet's own unit is not in this table and
    // has to be compared separately, through componentSheetUnit.
    return lines({"select /*PRG#7207*/ count(1) quantidade from korva_pcp.ficha_tecnica_unidade ",
                  " where id_ficha_tecnica      = :id_ficha_tecnica ",
                  "   and codigo_unidade_medida = :codigo_unidade_medida "});
}

// Item record rules: the item's colour must be one of the sheet's.
QStringList sheetColourCheck()
{
    // A row means that the colour belongs to the sheet. A null colour equals nothing in SQL and
    // therefore finds no row, so an item without a colour must be dealt with before this query.
    return lines({"select /*PRG#7207*/ 1 from korva_pcp.ficha_tecnica_cor F",
                  " where F.id_ficha_tecnica = :id_ficha_tecnica ",
                  "   and F.id_cor           = :id_cor "});
}

// Q_Item_substituto of the item editor.
QStringList itemSubstitutes()
{
    // The join fetches the material's name for display; the columns of t are the ones the insert
    // below writes.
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
QStringList substituteInsert()
{
    // With no modify statement, changing a substitute means deleting its row and inserting
    // another.
    return insertOf(QStringLiteral("INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB"),
                    lines({"ID_FICHA_TECNICA_ITEM_SUB", "ID_FICHA_TECNICA_ITEM", "CODIGO_MATERIAL"}));
}

QStringList substituteDelete()
{
    // Removes one substitute by its own key, while the item's other substitutes stay.
    return deleteOf(QStringLiteral("DELETE FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB"),
                    QStringLiteral("ID_FICHA_TECNICA_ITEM_SUB"));
}

// Item editor: an item that becomes a group loses its colour materials.
QStringList itemColourDelete()
{
    // Matches on the item and not on a row key, so all colour rows of the item go in one
    // statement. Matching no row is not an error.
    return lines({"delete from korva_pcp.ficha_tecnica_item_cor",
                  " where id_ficha_tecnica_item = :id_ficha_tecnica_item "});
}

// Item editor's code field (material) and the batch window's origin and destination checks.
QStringList materialOfItem()
{
    // Returns the name first and the unit second. An unknown code gives no row, which is how a
    // check can tell that it does not exist.
    return lines({"select nome, codigo_unidade_medida from korva_mat.material",
                  " where codigo_material = :codigo_material "});
}

// Item editor's code field (component) and the batch window's origin and destination checks.
QStringList componentOfItem()
{
    // The count sits in a scalar subquery, so a sheet without alternative units still comes back,
    // with tem_conversao 0. A join would lose that sheet, or repeat it once for each unit.
    return lines({"select f.descricao, f.codigo_unidade_medida, (select count(1) from korva_pcp.ficha_tecnica_unidade u "
                  "where u.id_ficha_tecnica = f.id_ficha_tecnica) tem_conversao ",
                  "  from korva_pcp.ficha_tecnica f",
                  " where f.id_ficha_tecnica = :id_ficha_tecnica "});
}

// Item editor: material lookup.
QString materialLookup()
{
    // Has no WHERE of its own, and the trailing blank keeps the text ready for a clause to be
    // joined on.
    return QString::fromUtf8("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ");
}

// Item editor: component lookup, every component sheet but the edited one.
QString componentLookup(const QString &ownSheetId)
{
    // The id is joined in as text and not bound. It must be a number in text form: with an empty
    // value the statement would end at the comparison sign.
    return QString::fromUtf8("SELECT id_ficha_tecnica \"Código\"      , descricao \"Descrição\"   FROM "
                             "korva_pcp.ficha_tecnica  where tipo = 'C'    AND id_ficha_tecnica <> ")
           + ownSheetId;
}

// Item editor: unit lookup of a component item (its sheet's own and alternative units).
QString componentUnitLookup(const QString &componentId)
{
    // The first half reads the alternative units, the second the unit on the component's own
    // sheet. A unit found in both would show twice after UNION ALL, and the outer DISTINCT reduces
    // it to one row. The id is joined in twice, so both halves have to get the same value.
    return QString::fromUtf8("SELECT DISTINCT \"Código\", \"Descrição\" FROM (    SELECT U.codigo_unidade_medida "
                             "\"Código\", U.descricao \"Descrição\" FROM korva_mat.unidade_medida U, "
                             "korva_pcp.ficha_tecnica_unidade F    WHERE U.codigo_unidade_medida = "
                             "F.codigo_unidade_medida       AND F.id_ficha_tecnica      = ")
           + componentId + QStringLiteral("   UNION ALL")
           + QString::fromUtf8("   SELECT U.codigo_unidade_medida \"Código\", U.descricao \"Descrição\" FROM "
                               "korva_mat.unidade_medida U, korva_pcp.ficha_tecnica F")
           + QStringLiteral("    WHERE U.codigo_unidade_medida = F.codigo_unidade_medida ")
           + QStringLiteral("      AND F.id_ficha_tecnica      = ") + componentId + QStringLiteral(")");
}

// Item editor: unit lookup of material and group items.
QString unitLookup()
{
    // The same columns and titles as componentUnitLookup, but over the whole unit table, as there
    // is no component sheet to restrict it.
    return QString::fromUtf8(
        "SELECT codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

// Item editor and process editor: process lookup.
QString processLookup()
{
    // The first column is the key stored in an item or process row, the second the text shown for
    // it.
    return QString::fromUtf8("SELECT id_processo \"Código\", descricao \"Descrição\" FROM korva_pcp.processo ");
}

// Item editor: materials offered as substitutes of an item.
QString substituteLookup(const QString &itemId, const QString &ownMaterial)
{
    // NOT EXISTS leaves out the materials already recorded as substitutes of this item, so the
    // same one is not offered again. The item's id is joined in as text and must not be empty.
    QString sql = QString::fromUtf8("SELECT m.codigo_material \"Código\", m.nome \"Descrição\" FROM korva_mat.material m  "
                                    "WHERE not exists(select 1                     from "
                                    "korva_pcp.ficha_tecnica_item_sub i                      where i.codigo_material "
                                    "= m.codigo_material                      and i.id_ficha_tecnica_item = ")
                  + itemId + QStringLiteral("                  ) ");
    // Leaves out the item's own material as well. The test for empty is needed because an item may
    // have no material yet, and the comparison would then lack its right side.
    if (!ownMaterial.isEmpty())
        sql += QStringLiteral(" and m.codigo_material <> ") + ownMaterial;
    // The order has to be added last, after the optional condition, for the statement to stay
    // valid.
    return sql + QStringLiteral(" order by m.nome ");
}

// Attached document: the bytes stored when the sheet is saved.
QStringList documentStore()
{
    // Touches the document column alone and finds the row by the current key, so a new sheet must
    // have been inserted before this runs; otherwise no row is updated.
    return lines({" UPDATE KORVA_PCP.FICHA_TECNICA ",
                  "    SET ARQUIVO_PDF = :ARQUIVO_PDF ",
                  "  WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA "});
}

// Attached document: the bytes cleared when the sheet has no document.
QStringList documentClear()
{
    // NULL is written into the text, so no empty binary value has to be bound and the key is the
    // one bind.
    return lines({" UPDATE KORVA_PCP.FICHA_TECNICA ",
                  "    SET ARQUIVO_PDF = NULL ",
                  "  WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA "});
}

// Q_Relatorio of the sheet report.
QStringList reportSheets()
{
    // The sheets to print are passed through the list table: their ids must be stored in numero
    // under chave 1 before this query runs. With no such rows the report is empty. IN also means
    // that an id stored twice prints one sheet.
    return lines({"select /*PRG#7206*/",
                  "       F.id_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica,",
                  "       F.codigo_ficha_tecnica || ' - ' || F.descricao descricao_ficha_tecnica",
                  "  from korva_pcp.ficha_tecnica F",
                  " where F.id_ficha_tecnica IN (select numero from korva.clausula_in where chave = 1)",
                  "ORDER BY F.codigo_ficha_tecnica"});
}

// Q_RelatorioProdutos of the sheet report.
QStringList reportProducts()
{
    // Runs once for each sheet of the report, with that sheet's id as the bind.
    return lines({"SELECT /*PRG#7206*/",
                  "       P.codigo_produto,",
                  "       P.descricao descricao_produto",
                  "  FROM korva_ven.produto P",
                  " WHERE P.id_ficha_tecnica = :id_ficha_tecnica",
                  "ORDER BY P.codigo_produto"});
}

// FiltraItensTreeView of the sheet report: one selection row per tree node.
QStringList reportTreeRowInsert()
{
    // The text in caracter packs two numbers that reportItems takes apart: the level padded to
    // four digits, then the row's position in the tree. For level 2 and position 15 it is 000215.
    // Without the padding the cut after four characters would mix the two.
    return lines({"INSERT /*PRG#7206*/ INTO korva.clausula_in (chave, numero, caracter) ",
                  "  VALUES (2, :numero, :caracter) "});
}

// Q_RelatorioItens of the sheet report.
QStringList reportItems()
{
    // Takes 000215 apart as level 0002 and position 15, which gives posicao_imagem 2 * 3 = 6 and
    // posicao_descricao 6 + 5 = 11. The join to U keeps just the items that have a row under chave
    // 2, so those rows must be stored first. The order converts the position to a number, because
    // as text 10 would come before 9. The remaining joins are outer ones, so groups without
    // component or material still print.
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

// Copy dialog: the origin sheet lookup.
QString copyOriginLookup()
{
    // Offers the sheet's code, not its id, so the choice has to pass through copyOriginId before
    // copySheet can use it.
    return QString::fromUtf8(
        "SELECT /*PRG#7218*/ codigo_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica");
}

// Copy dialog: the id of the origin sheet by its code.
QStringList copyOriginId()
{
    // Turns the code typed or picked into the id that the copy procedure takes. No row means that
    // the code is unknown.
    return lines({"select /*PRG#7218*/ id_ficha_tecnica from korva_pcp.ficha_tecnica ",
                  " where codigo_ficha_tecnica = :codigo_ficha_tecnica "});
}

// Copy dialog: the copy itself.
QStringList copySheet()
{
    // The first bind is the id of the sheet to copy, the second the description for the new one.
    // It is a PL/SQL block, so it is executed rather than opened as a query, and the semicolon
    // after END is part of it.
    return lines({"BEGIN",
                  "  korva_pcp.pkg_ficha_tecnica.copiar(:p_id_ficha_tecnica_origem, :p_descricao_nova_ficha); ",
                  "END;"});
}

// Q_Fichas of the batch replacement window.
QStringList sheetsUsingOrigin()
{
    // The first half finds sheets through a component item, the second through a material item.
    // Comparing with a null bind is never true, so leaving one bind null switches its half off.
    // UNION ALL keeps one row for each matching item, so a sheet that uses the origin in two items
    // comes twice. The constant selecionado starts each row as not selected.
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
QStringList replaceInSheet()
{
    // The flag decides what the two codes mean: with 1 they are ids of component sheets, otherwise
    // codes of materials. A null flag also goes to the ELSE branch, because null = 1 is not true.
    // The inner select limits the change to one sheet, so the block runs once for each sheet
    // selected.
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

// Batch replacement window: origin and destination lookups.
QString batchMaterialLookup()
{
    // Gives the code that replaceInSheet expects when its flag is not 1.
    return QString::fromUtf8("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material");
}

// Offers the component sheets whose ids replaceInSheet takes when its flag is 1. Unlike
// componentLookup it leaves no sheet out.
QString batchComponentLookup()
{
    return QString::fromUtf8(
        "SELECT id_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica WHERE tipo = 'C'");
}

// ParametrosSessao: the host's connection parameters...
QStringList sessionParameters()
{
    // LIKE takes the asterisks literally and the percent sign as the wildcard, so a name such as
    // *BDE*USER is found. Sorting by n_value gives the rows a fixed order for the reader.
    return lines({"select * from korva.korva_session where name like '*BDE*%' order by n_value"});
}

// ...and their removal once read.
QStringList sessionParametersDelete()
{
    // Uses the same condition as the query above, so it removes the rows that one reads and must
    // run after it. Oracle accepts DELETE without FROM.
    return lines({"delete korva.korva_session where name like '*BDE*%'"});
}

// DataHoraServidor.
QStringList serverClock()
{
    // SYSDATE is the clock of the database host, so clients with differing clocks get the same
    // time. The alias is quoted and has to be read as Data, with that capital.
    return lines({"SELECT SYSDATE \"Data\" FROM DUAL"});
}

// EmpresaAtual.
QStringList currentCompany()
{
    // Selecting from DUAL calls the package function once and returns its value as a single row.
    return lines({"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"});
}

// NomeEmpresa.
QStringList companyName()
{
    // Takes the company as a bind, so it can name any company and not just the current one.
    return lines({"select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
}

// LogotipoEmpresa.
QStringList companyLogo()
{
    // Calls the function from currentCompany inside the condition, so there is nothing to bind and
    // the logo is that of the current company.
    return lines({"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"});
}

// SetEmpresa and the module's own connection set-up.
QStringList setCompany()
{
    // A PL/SQL block with one bind. The calls to Get_Empresa elsewhere in this file are made on
    // the same package.
    return lines({"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"});
}

// The module's own connection set-up: the session's language settings.
QStringList setSessionLanguage()
{
    // Takes no bind and returns no rows, so it is executed like setCompany.
    return lines({"BEGIN KORVA.SET_NLS_PARAMETERS; END;"});
}

// BuscaValor.
QStringList lookupValue(const QString &table, const QString &column, const QString &key, const QString &condition)
{
    // Table, column and key are names and cannot be bound, so they are joined in as text; the
    // value sought is the bind :1. For k.cor, nome and id the line reads SELECT nome FROM k.cor
    // WHERE id = :1.
    QStringList sql{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                    + key + QStringLiteral(" = :1")};
    // The brackets keep an OR inside the condition from escaping the key test: without them, key =
    // :1 AND a OR b would accept each row where b holds.
    if (!condition.isEmpty())
        sql << QStringLiteral("AND (") + condition + QLatin1Char(')');
    return sql;
}

// ProximoSequencial.
QStringList nextValue(const QString &sequence)
{
    // Blanks around the name are trimmed, because one before .NEXTVAL would split the expression.
    // Each run uses up a value, and a rollback does not give it back.
    return {QStringLiteral("SELECT ") + sequence.trimmed() + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")};
}

// ExcluiClausulaIn.
QStringList clauseListDelete()
{
    // Run it before filling a key again: reportSheets and reportItems pick rows by chave alone, so
    // leftovers of an earlier selection would join the new one.
    return lines({"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"});
}

// InsereClausulaIn with a number, a date and a text.
QStringList clauseListInsertNumber()
{
    // The three inserts share the same binds and differ in the column that takes :DADOS. Reports
    // read the ids from numero, so those must go in through this one.
    return lines({"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ", "VALUES ( :CHAVE , :DADOS )"});
}

QStringList clauseListInsertDate()
{
    // The value should be bound as a date, since a text would be converted by the session's date
    // format.
    return lines({"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ", "DATA )", "VALUES ( :CHAVE , :DADOS )"});
}

QStringList clauseListInsertText()
{
    // Stores a value in caracter without a numero; reportTreeRowInsert is the statement that fills
    // both columns of a row.
    return lines({"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ", "CARACTER ) ", "VALUES ( :CHAVE , :DADOS )"});
}

// Rights of the browse window and the record editor.
QStringList userRights()
{
    // NVL turns a flag that is not set into 0, so the caller gets one row of three numbers and has
    // no null to handle.
    return lines({"SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) "
                  "NO_UPDATE, NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL"});
}

// Error dialog: the user's text for a raw error text.
QStringList errorMessage()
{
    // The raw error text goes in as a bind, so quotes and line breaks in it cannot disturb the
    // statement.
    return lines({"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"});
}

// Error dialog, accounting branch: record the inconsistencies of the failed run...
QStringList accountingRecord()
{
    // The pieces are joined into one line, and the two blanks in front of the package name are
    // what keeps it apart from BEGIN.
    return {QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
            + QStringLiteral("END;")};
}

// ...and reset them after the list was shown.
QStringList accountingReset()
{
    // Both steps are in one block, so they go to the server as a single call: first the package
    // procedure, then the delete of all rows in the table the list is read from. The list must
    // have been read by then.
    return {QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
            + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;")};
}

// Q_Inconsistencia of the accounting inconsistency list.
QStringList accountingInconsistencies()
{
    // Adds the first 250 characters of the error text as descricao for display, while i.* still
    // carries the full descricao_erro.
    return lines({"select i.*,",
                  "       substr(i.descricao_erro, 1, 250) descricao",
                  "  from korva_fis.inconsistencia_contabilizacao i",
                  "order by i.data,",
                  "         i.especie"});
}

// Criteria table of the browse window and the filter window.
QStringList filterCriteria()
{
    // The condition is false for each row, so the result has columns but no data: an empty table
    // for the user's criteria to fill. The rpad calls set the text widths, for example 30
    // characters for campo and 40 for each value.
    return lines({"select  rpad(' ',2) conector, ",
                  "rpad(' ',30) campo,",
                  "rpad(' ',15) operador,",
                  "rpad(' ',40) valor1,",
                  "rpad(' ',40) valor2",
                  "from dual",
                  "where 1 = 0"});
}

// Browse window: ordering by a clicked title (a direction when it comes from a grid view).
QStringList titleClickOrder(QStringList sql, const QString &field, const QString &direction)
{
    // Noted before the cut below, so the answer describes the statement as it came in.
    const bool hasWhere = !sql.filter(whereMarker()).isEmpty();
    const int order = lastLineWith(sql, orderMarker());
    // Drops the old ORDER BY section from its marker to the end, so repeated clicks replace the
    // order instead of piling up. Index 0 counts as no marker, since the statement itself comes
    // first.
    if (order > 0)
        sql = sql.mid(0, order);
    // Both markers end up in the statement, WHERE before ORDER BY, so that a later filter finds
    // where its section belongs.
    if (!hasWhere)
        sql << whereMarker();
    sql << orderMarker();
    QString line = QStringLiteral("ORDER BY ") + quoted(field);
    // With field NOME and direction DESC the line reads ORDER BY "NOME" DESC. An empty direction
    // adds nothing, which leaves the database's ascending default.
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    sql << line;
    return sql;
}

// Record editor: ordering by a clicked title.
QStringList editorTitleClickOrder(QStringList sql, const QString &field)
{
    const int order = lastLineWith(sql, orderMarker());
    // Decides by the ORDER BY marker alone: if it is there, the WHERE marker is taken to be in
    // place above it, and if not, both are added. This differs from titleClickOrder, which looks
    // for the WHERE marker itself.
    if (order > 0)
        sql = sql.mid(0, order);
    else
        sql << whereMarker();
    sql << orderMarker() << QStringLiteral("ORDER BY ") + quoted(field);
    return sql;
}

namespace {

// The filter's working copy: the WHERE section replaced, the ORDER BY section apart.
QStringList filterBody(QStringList sql, const QStringList &criteria, QStringList *orderSection)
{
    const int where = lastLineWith(sql, whereMarker());
    const int order = lastLineWith(sql, orderMarker());
    // Must come before the WHERE cut, which would otherwise throw the order lines away. If there
    // is no marker, orderSection stays as the caller passed it, which is empty in both callers.
    if (order > 0) {
        *orderSection = sql.mid(order);
        sql = sql.mid(0, order);
    }
    // Cuts the marker together with the old condition, so new criteria replace the previous ones.
    if (where > 0)
        sql = sql.mid(0, where);
    // The word WHERE has a line to itself and each criterion follows on its own line. With no
    // criteria neither marker nor clause is written, and the statement returns unfiltered.
    if (!criteria.isEmpty())
        sql << whereMarker() << QStringLiteral("WHERE ") << criteria;
    return sql;
}

} // namespace

// Filter window: the statement once the criteria are confirmed.
QStringList filterWhere(QStringList sql, const QStringList &criteria)
{
    QStringList orderSection;
    // The saved order lines go back behind the new condition, so a filter does not lose the order
    // chosen by a title click.
    return filterBody(std::move(sql), criteria, &orderSection) + orderSection;
}

// Filter window: the trial of the new WHERE section.
QStringList filterTrial(QStringList sql, const QStringList &criteria)
{
    QStringList orderSection;
    QStringList trial = filterBody(std::move(sql), criteria, &orderSection);
    // The ORDER BY section is left out so that this line can directly continue the condition.
    // Without criteria there is no WHERE to continue, and the line opens one.
    trial << (criteria.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    return trial;
}

// Search dialog: the caller's statement as an inline view with the two markers.
QStringList searchLayout(const QString &callerSql, const QString &orderField)
{
    // The caller's statement stays one list element, even if it spans several lines. As an inline
    // view it can have its own WHERE and ORDER BY, and a search condition outside it can use its
    // aliases. The markers sit at indexes 3 and 4.
    QStringList sql{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"), whereMarker(), orderMarker()};
    // The field is trimmed before quoting because blanks inside the quotes would become part of
    // the name.
    if (!orderField.isEmpty())
        sql << QStringLiteral("ORDER BY ") + quoted(orderField.trimmed());
    return sql;
}

// Search dialog: a search replaces the condition below the WHERE marker.
QStringList searchWhere(QStringList layout, const QString &condition)
{
    // Expects a layout that holds both markers, WHERE first, as searchLayout builds it.
    const int where = std::max(lastLineWith(layout, whereMarker()), 0);
    const int order = std::max(lastLineWith(layout, orderMarker()), 0);
    // Removes the WHERE marker and the condition below it, up to but not including the ORDER BY
    // marker. In a fresh layout that is index 3 alone; after one search it is indexes 3 and 4.
    if (order > where)
        layout.erase(layout.begin() + where, layout.begin() + order);
    // Both inserts use the same index, so the one made last stands first: the marker ends up above
    // its condition.
    layout.insert(where, QStringLiteral("WHERE ") + condition);
    layout.insert(where, whereMarker());
    return layout;
}

// Search dialog: a title click replaces the ORDER BY section.
QStringList searchOrder(QStringList layout, const QString &field)
{
    const int order = lastLineWith(layout, orderMarker());
    // Accepts index 0 too, and keeps whatever is above the marker, including a search condition. A
    // layout without the marker simply gets the section appended.
    if (order >= 0)
        layout = layout.mid(0, order);
    layout << orderMarker() << QStringLiteral("ORDER BY ") + quoted(field);
    return layout;
}

// Multi-select search: its own opening lines, a search and the active-rows line.
QStringList multiSelectLayout(const QString &callerSql, const QString &condition, const QString &activeLine)
{
    QStringList sql{QStringLiteral("SELECT T.*  FROM ("), callerSql, QStringLiteral(") T "), whereMarker()};
    // Without a condition the marker stays alone, which still leaves a place for a later search to
    // fill.
    if (!condition.isEmpty())
        sql << QStringLiteral("WHERE ") + condition;
    // The active-rows line stands below the ORDER BY marker, so an edit that replaces everything
    // from that marker on, as searchOrder does, also removes it.
    sql << orderMarker() << activeLine;
    return sql;
}

// The oldest search dialog: a title click rebuilds the statement on one line.
QStringList legacySearchOrder(const QString &callerSql, const QString &column)
{
    // Takes the first occurrence of each word in any case, wherever it stands, so it suits a flat
    // statement whose first where and order by are its own clauses.
    const int where = callerSql.indexOf(QStringLiteral("where"), 0, Qt::CaseInsensitive);
    const int order = callerSql.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
    const QString head = where >= 0 ? callerSql.left(where) : (order >= 0 ? callerSql.left(order) : callerSql);
    QString condition;
    // Skips the five letters of where and reads up to order by, or to the end when the length is
    // -1. In "select id from k.cor where id = 1 order by nome", where is at 21 and order by at 34,
    // so 8 characters from 26 are taken and trimmed to "id = 1".
    if (where >= 0)
        condition = callerSql.mid(where + 5, order > where ? order - where - 5 : -1).trimmed();
    QString sql = head;
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by ") + quoted(column) + QStringLiteral(" ASC /* ORDER ASC */");
    return {sql};
}

} // namespace korva::test::statements
