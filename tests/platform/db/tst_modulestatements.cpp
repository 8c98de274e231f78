// Every statement the module sends to the database, run through the layer on the
// engine under test (SQLite, or PostgreSQL in the program's PostgreSQL run) against a
// small data set, with the rows Oracle returns for it: the same rows on every engine.

#include "CursorText.h"
#include "Database.h"
#include "CriteriaTable.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "ErrorStatements.h"
#include "FrameworkStatements.h"
#include "Params.h"
#include "SessionStatements.h"
#include "SheetStatements.h"
#include "SkipOrFail.h"
#include "TechnicalSheetData.h"
#include "UserRights.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace st = korva::test::statements;
namespace sheets = korva::sheets;
using korva::test::rowsText;
using korva::test::sortedRows;

namespace {

// Both markers are negative because they share the affected column with real row counts, which
// start at 0.
constexpr int Query = -1;    // the row is a query: compare its rows
constexpr int AnyCount = -2; // a block: its effect is checked by the follow-up query

// AsGiven compares the rows in the order they arrive. Engine is for statements that leave the
// order open, wholly or among ties: runCase then sorts both sides first.
enum class Order { AsGiven, Engine };

QString joined(const QStringList &sql)
{
    // The statements come as lists of lines. A line feed between them keeps the last word of one
    // line apart from the first of the next.
    return sql.join(QLatin1Char('\n'));
}

korva::db::Params toParams(const QVariantMap &values)
{
    // The test tables hold parameters as a QVariantMap, which is converted only when the statement
    // runs. A map has one value per name, so no parameter is set twice.
    korva::db::Params params;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        params.set(it.key(), it.value());
    return params;
}

// A statement run before the one under test. A step with "context" sets a value of
// the session context instead (the host's user, for instance).
QVariantMap step(const QStringList &sql, const QVariantMap &params = {})
{
    // The keys written here and in the next two helpers are the ones runSetup looks for. It tells
    // the kinds of step apart by which key is present.
    return {{QStringLiteral("sql"), joined(sql)}, {QStringLiteral("params"), params}};
}

QVariantMap contextStep(const QString &attribute, const QVariant &value)
{
    return {{QStringLiteral("context"), attribute}, {QStringLiteral("value"), value}};
}

// Sequences drawn past the data set's keys, for statements that draw keys themselves.
QVariantMap sequencesStep()
{
    // Only the presence of "prepare" counts; runSetup does not read its value.
    return {{QStringLiteral("prepare"), QStringLiteral("sequences")}};
}

QVariantMap num(const char *name, double value)
{
    // Numbers go in as double, whole keys included, so these rows also check that a key bound as
    // 1.0 finds the row with key 1.
    return {{QString::fromLatin1(name), value}};
}

QVariantMap text(const char *name, const QString &value)
{
    return {{QString::fromLatin1(name), value}};
}

void addColumns()
{
    // addQuery and addStatement stream their values in exactly this order, and Qt Test checks the
    // type of each one. A new column needs a value in both helpers and a QFETCH in runCase.
    QTest::addColumn<QVariantList>("setup");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("engineOrder");
    QTest::addColumn<int>("affected");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("checkColumns");
    QTest::addColumn<QString>("checkExpected");
}

// Adds a row for a statement that returns rows. In the expected text, | separates cells, ;
// separates rows, and a null reads NULL; the names in columns choose and order the cells. "#0"
// takes the first column by position, for expressions without a name of their own. An empty
// expected text means no rows, which differs from one row holding NULL.
void addQuery(const char *name, const QStringList &sql, const QVariantMap &params, const QString &columns,
              const QString &rows, Order order = Order::AsGiven, const QVariantList &setup = {})
{
    QTest::newRow(name) << setup << sql << params << columns << rows << (order == Order::Engine) << Query
                        << QString() << QString() << QString();
}

// Adds a row for a statement that writes. Its effect is judged twice: by the number of rows it
// reports, unless that is AnyCount, and by the rows the check query returns afterwards. These rows
// are compared as they come, so a check that can return several rows needs its own order by.
void addStatement(const char *name, const QStringList &sql, const QVariantMap &params, int affected,
                  const QString &check, const QString &checkColumns, const QString &checkRows,
                  const QVariantList &setup = {})
{
    QTest::newRow(name) << setup << sql << params << QString() << QString() << false << affected << check
                        << checkColumns << checkRows;
}

// ---------------------------------------------------------------- sheet list window

void sheetListRows()
{
    // Sheets 2 and 3 have no colour and sheet 3 has no FATOR, yet they stay in the list with NULL.
    // The sheet list statement must not lose a row to a missing colour.
    addQuery("sheet list", sheets::MainTableSql(), {}, "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO_TIPO|DESCRICAO_COR|FATOR|IMPRIMIR",
             "1|1001|Produto Acabado|Azul|1|0;2|1002|Componente|NULL|2.5|0;3|1003|Componente|NULL|NULL|0;"
             "4|1004|Produto Acabado|Vermelho|3|0",
             Order::Engine);
    addQuery("sheet list, title click", st::titleClickOrder(sheets::MainTableSql(), "DESCRICAO"), {},
             "ID_FICHA_TECNICA|DESCRICAO", "2|Assento;1|Cadeira;4|Mesa;3|Parafusaria");
    // The second click takes over the sorting from the first: the rows follow FATOR 1, 2.5, 3. The
    // null comes last, as in Oracle, whereas SQLite by itself would put it first.
    addQuery("sheet list, second title click: nulls last",
             st::titleClickOrder(st::titleClickOrder(sheets::MainTableSql(), "DESCRICAO"), "FATOR"), {},
             "ID_FICHA_TECNICA|FATOR", "1|1;2|2.5;4|3;3|NULL");
    // Oracle treats null as the largest value, so turning the direction round moves it to the
    // front.
    addQuery("sheet list, grid view descending: nulls first", st::titleClickOrder(sheets::MainTableSql(), "FATOR", "DESC"), {},
             "ID_FICHA_TECNICA|FATOR", "3|NULL;4|3;2|2.5;1|1");

    const QString description = QStringLiteral("Cadeira giratória");
    // The parameters without a prefix hold the new values, and OLD_ID_FICHA_TECNICA picks the row
    // to change. The other modify and delete statements of the update objects follow the same
    // scheme.
    addStatement("sheet list, modify", sheets::UpdMainTableModifySql(),
                 {{"TIPO", "C"}, {"DESCRICAO", description}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"FATOR", 2.5},
                  {"CODIGO_FICHA_TECNICA", 1001.0}, {"CAMINHO_DOCUMENTO", "C:\\docs\\cadeira.pdf"},
                  {"OLD_ID_FICHA_TECNICA", 1.0}},
                 1,
                 "select tipo, descricao, codigo_unidade_medida, fator, caminho_documento, codigo_ficha_tecnica "
                 "from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1",
                 "TIPO|DESCRICAO|CODIGO_UNIDADE_MEDIDA|FATOR|CAMINHO_DOCUMENTO|CODIGO_FICHA_TECNICA",
                 "C|Cadeira giratória|KG|2.5|C:\\docs\\cadeira.pdf|1001");
    // A key that matches nothing is no error: the statement reports 0 rows. The follow-up query
    // makes sure that no row was written in its place.
    addStatement("sheet list, modify a row that is gone", sheets::UpdMainTableModifySql(),
                 {{"TIPO", "P"}, {"DESCRICAO", "Outra"}, {"CODIGO_UNIDADE_MEDIDA", "PC"}, {"FATOR", 1.0},
                  {"CODIGO_FICHA_TECNICA", 99.0}, {"CAMINHO_DOCUMENTO", QString()}, {"OLD_ID_FICHA_TECNICA", 99.0}},
                 0, "select count(*) n from korva_pcp.ficha_tecnica where descricao = 'Outra'", "N", "0");
    // Oracle does not distinguish an empty text from null, so the path must be found by "is null"
    // on every engine.
    addStatement("sheet list, modify with an empty path stores null", sheets::UpdMainTableModifySql(),
                 {{"TIPO", "P"}, {"DESCRICAO", "Mesa"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"FATOR", 3.0},
                  {"CODIGO_FICHA_TECNICA", 1004.0}, {"CAMINHO_DOCUMENTO", QString("")}, {"OLD_ID_FICHA_TECNICA", 4.0}},
                 1,
                 "select count(*) n from korva_pcp.ficha_tecnica where id_ficha_tecnica = 4 and caminho_documento is null",
                 "N", "1");
    // The follow-up adds a where clause to the list's own query. This needs the alias v in
    // MainTableSql and a query end where such a clause can still follow. No colour is inserted, so
    // DESCRICAO_COR must come back as NULL.
    addStatement("sheet list, insert", sheets::UpdMainTableInsertSql(),
                 {{"ID_FICHA_TECNICA", 9.0}, {"TIPO", "P"}, {"DESCRICAO", "Banco"}, {"CODIGO_UNIDADE_MEDIDA", "PC"},
                  {"FATOR", 1.0}, {"CODIGO_FICHA_TECNICA", 9.0}, {"CAMINHO_DOCUMENTO", QString("")}},
                 1,
                 joined(sheets::MainTableSql()) + "\n where v.id_ficha_tecnica = 9",
                 "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO_TIPO|DESCRICAO|FATOR|CAMINHO_DOCUMENTO|DESCRICAO_COR",
                 "9|9|Produto Acabado|Banco|1|NULL|NULL");
    // Sheet 1 uses component 3 through item 19, which lies below group 11, so the search must not
    // stop at top-level items.
    addQuery("sheet list, the users of a component", sheets::SheetUsersSql(), num("id_ficha_tecnica", 3),
             "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO", "1|1001|Cadeira");
    addQuery("sheet list, a sheet nobody uses", sheets::SheetUsersSql(), num("id_ficha_tecnica", 1),
             "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO", "");
    // Sheet 4 is the one without items, as the item view rows show, so nothing hangs from the
    // deleted row.
    addStatement("sheet list, delete", sheets::UpdMainTableDeleteSql(), num("OLD_ID_FICHA_TECNICA", 4), 1,
                 "select id_ficha_tecnica from korva_pcp.ficha_tecnica order by id_ficha_tecnica", "ID_FICHA_TECNICA",
                 "1;2;3");
}

// ---------------------------------------------------------------- filter of the browse window

void filterRows()
{
    // The two base queries already carry an order, so the filtered rows can be compared as they
    // arrive and a filter that loses the order is noticed.
    const QStringList byDescription = st::titleClickOrder(sheets::MainTableSql(), "DESCRICAO");
    const QStringList byId = st::titleClickOrder(sheets::MainTableSql(), "ID_FICHA_TECNICA");
    addQuery("filter criteria table", korva::forms::CriteriaTable::statement(), {}, "CONECTOR|CAMPO|OPERADOR|VALOR1|VALOR2", "");
    addQuery("filter, contendo keeps the title order",
             st::filterWhere(byDescription, {"  \"DESCRICAO\" LIKE :FILTRO_1"}), text("FILTRO_1", "%ad%"),
             "ID_FICHA_TECNICA|DESCRICAO", "1|Cadeira");
    // "cad%" must not find "Cadeira". SQLite's LIKE ignores the case of ASCII letters unless told
    // otherwise, so this row guards the Oracle behaviour there.
    addQuery("filter, iniciado is case-sensitive", st::filterWhere(byDescription, {"  \"DESCRICAO\" LIKE :FILTRO_1"}),
             text("FILTRO_1", "cad%"), "ID_FICHA_TECNICA", "");
    // From the second condition on, each one brings its own AND or OR. FATOR between 2 and 3 finds
    // sheets 2 and 4, TIPO P finds 1 and 4, and together they give 1, 2 and 4.
    addQuery("filter, entre or igual",
             st::filterWhere(byId, {"  \"FATOR\" BETWEEN :FILTRO_1 AND :FILTRO_2", "OR  \"TIPO\" = :FILTRO_3"}),
             {{"FILTRO_1", 2.0}, {"FILTRO_2", 3.0}, {"FILTRO_3", "P"}}, "ID_FICHA_TECNICA", "1;2;4");
    addQuery("filter, nulo", st::filterWhere(byId, {"  \"CODIGO_UNIDADE_MEDIDA\" IS NULL"}), {}, "ID_FICHA_TECNICA", "3");
    addQuery("filter, dentro", st::filterWhere(byId, {"  \"CODIGO_UNIDADE_MEDIDA\" IN (:FILTRO_1, :FILTRO_2)"}),
             {{"FILTRO_1", "KG"}, {"FILTRO_2", "XX"}}, "ID_FICHA_TECNICA", "4");
    addQuery("filter, maior igual on a number", st::filterWhere(byId, {"  \"FATOR\" >= :FILTRO_1"}), num("FILTRO_1", 2.5),
             "ID_FICHA_TECNICA", "2;4");
    // Sheets 2 and 3 are both of TIPO C, but the FATOR of sheet 3 is null. Comparing null with 10
    // is not true, so only sheet 2 passes.
    addQuery("filter, diferente e menor", st::filterWhere(byId, {"  \"TIPO\" <> :FILTRO_1", "AND  \"FATOR\" < :FILTRO_2"}),
             {{"FILTRO_1", "P"}, {"FILTRO_2", 10.0}}, "ID_FICHA_TECNICA", "2");
    addQuery("filter, then title click keeps the filter",
             st::titleClickOrder(st::filterWhere(sheets::MainTableSql(), {"  \"TIPO\" = :FILTRO_1"}), "DESCRICAO"),
             text("FILTRO_1", "C"), "ID_FICHA_TECNICA|DESCRICAO", "2|Assento;3|Parafusaria");
    // An empty list of conditions removes the filter set before it. No value is passed for
    // FILTRO_1, so a condition left behind would fail instead of merely returning fewer rows.
    addQuery("filter, confirmed empty shows every row",
             st::filterWhere(st::filterWhere(byId, {"  \"TIPO\" = :FILTRO_1"}), {}), {}, "ID_FICHA_TECNICA", "1;2;3;4");
    // The pattern would match "Cadeira", yet no row is expected: the trial form shows whether the
    // database accepts the criteria without fetching the data.
    addQuery("filter, trial with criteria", st::filterTrial(byId, {"  \"DESCRICAO\" LIKE :FILTRO_1"}),
             text("FILTRO_1", "%a%"), "ID_FICHA_TECNICA|DESCRICAO", "");
    addQuery("filter, trial without criteria", st::filterTrial(byId, {}), {}, "ID_FICHA_TECNICA", "");
    // The query's own id_ficha_tecnica and the added FILTRO_1 have to be bound side by side. Of
    // the orders 1 and 7 in sheet 1, only 7 is above 1.
    addQuery("filter, a query with its own parameter keeps it",
             st::filterWhere(sheets::QProcessoSql(), {"  \"ORDEM\" > :FILTRO_1"}),
             {{"id_ficha_tecnica", 1.0}, {"FILTRO_1", 1.0}}, "ID_FICHA_TECNICA_PROCESSO|ORDEM", "302|7");
}

// ---------------------------------------------------------------- item view and components

void itemViewRows()
{
    const QVariantMap sheet1 = num("id_ficha_tecnica", 1);
    // LEVEL is the depth in the item tree: 13 lies below 12, and 12 below 11, so item 13 has level
    // 3. The rows come by level, then by TIPO, then by SEQUENCIA with nulls last, and not in tree
    // order.
    addQuery("item view, level and order", sheets::QItemSql(), sheet1, "LEVEL|ID_FICHA_TECNICA_ITEM|TIPO|SEQUENCIA",
             "1|14|C|NULL;1|11|G|NULL;1|17|M|1;1|15|M|2;1|16|M|NULL;2|19|C|NULL;2|12|G|NULL;3|13|M|3");
    // Item 17 points to a material that has no row of its own, and still it must appear, with null
    // descriptions. Components take their text from the component sheet, materials from the
    // material, and groups from the item itself.
    addQuery("item view, descriptions through outer joins", sheets::QItemSql(), sheet1,
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_ITEM|DESCRICAO_TIPO|DESCRICAO_FICHA_COMPONENTE|DESCRICAO_MATERIAL",
             "14|Assento|Componente|Assento|NULL;11|Estrutura|Grupo|NULL|NULL;17|NULL|Matéria-Prima|NULL|NULL;"
             "15|Aço inox|Matéria-Prima|NULL|Aço inox;16|Tinta azul|Matéria-Prima|NULL|Tinta azul;"
             "19|Parafusaria|Componente|Parafusaria|NULL;12|Fixação|Grupo|NULL|NULL;"
             "13|Parafuso M6|Matéria-Prima|NULL|Parafuso M6");
    addQuery("item view, colour and process", sheets::QItemSql(), sheet1,
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_COR|DESCRICAO_PROCESSO",
             "14|NULL|NULL;11|NULL|NULL;17|NULL|NULL;15|NULL|Corte;16|Vermelho|NULL;19|NULL|NULL;12|NULL|NULL;"
             "13|Azul|Montagem");
    // Oracle's decode counts two nulls as equal, unlike the = operator. That is how an item
    // without a unit gets "?" where a plain comparison would find no match.
    addQuery("item view, units: decode matches null", sheets::QItemSql(), sheet1,
             "ID_FICHA_TECNICA_ITEM|CODIGO_UNIDADE_MEDIDA|DESC_UNIDADE_MEDIDA|DESC_UNIDADE_MEDIDA_FICHA_TEC|FATOR",
             "14|PC|PC|PC|1;11|NULL|?|PC|1;17|M|M|PC|1;15|KG|KG|PC|1;16|NULL|?|PC|1;19|NULL|?|PC|1;"
             "12|NULL|?|PC|1;13|PC|PC|PC|1");
    // The two texts read the same letter differently. U gives "1 KG" for the planned consumption
    // but "1 PC" for the real one, where P stands for the "1 KG" text. F joins the sheet's FATOR
    // and unit in both.
    addQuery("item view, consumption texts with FATOR 1", sheets::QItemSql(), sheet1,
             "ID_FICHA_TECNICA_ITEM|TIPO_CONSUMO_PREVISTO|DESC_CONSUMO_PREVISTO|TIPO_CONSUMO_REAL|DESC_CONSUMO_REAL",
             "14|U|1 KG|P|1 KG;11|F|1 PC|F|1 PC;17|F|1 PC|P|1 KG;15|F|1 PC|F|1 PC;16|U|1 KG|U|1 PC;"
             "19|F|1 PC|F|1 PC;12|F|1 PC|F|1 PC;13|F|1 PC|U|1 PC");
    // With FATOR 2.5 it becomes visible which texts depend on it: F turns into "2.5 PC", while "1
    // KG" and "1 PC" keep their fixed 1.
    addQuery("item view, consumption texts with FATOR 2.5", sheets::QItemSql(), num("id_ficha_tecnica", 2),
             "ID_FICHA_TECNICA_ITEM|LEVEL|TIPO|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL|FATOR",
             "23|1|G|2.5 PC|2.5 PC|2.5;21|1|M|2.5 PC|2.5 PC|2.5;22|1|M|1 KG|1 PC|2.5;24|2|M|2.5 PC|1 KG|2.5;"
             "25|2|M|2.5 PC|2.5 PC|2.5");
    // FATOR and unit are both null, and concatenation skips nulls, so only the blank between them
    // is left. The cell holds one blank and is neither empty nor NULL.
    addQuery("item view, sheet without FATOR and unit", sheets::QItemSql(), num("id_ficha_tecnica", 3),
             "ID_FICHA_TECNICA_ITEM|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL|DESC_UNIDADE_MEDIDA_FICHA_TEC|FATOR",
             "31| | |?|NULL");
    addQuery("item view, sheet without items", sheets::QItemSql(), num("id_ficha_tecnica", 4),
             "LEVEL|ID_FICHA_TECNICA_ITEM", "");

    // parametro_level is added to the depth inside the component's sheet, so that its items can
    // hang below the item that uses it. With 1, the top-level items of sheet 2 get LEVEL#2 = 2 and
    // their children 3.
    const QVariantMap component2 = {{"id_ficha_tecnica", 2.0}, {"parametro_level", 1.0}};
    addQuery("component items, LEVEL#2 and order", sheets::QItemComponenteSql(), component2, "LEVEL#2|TIPO",
             "2|G;2|M;2|M;3|M;3|M");
    // Items of the same level and TIPO may come in any order, so the rows are sorted before the
    // comparison. The row above needs no sorting, because it selects just the two columns that fix
    // the order.
    addQuery("component items, texts of the component sheet", sheets::QItemComponenteSql(), component2,
             "ID_FICHA_TECNICA_ITEM|LEVEL#2|DESCRICAO_ITEM|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL",
             "21|2|Aço inox|2.5 PC|2.5 PC;22|2|Fita adesiva|1 KG|1 PC;23|2|Acabamento|2.5 PC|2.5 PC;"
             "24|3|Tinta azul|2.5 PC|1 KG;25|3|Aço inox|2.5 PC|2.5 PC",
             Order::Engine);
    addQuery("component items, colour and process", sheets::QItemComponenteSql(), component2,
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_COR|DESCRICAO_PROCESSO",
             "21|NULL|Corte;22|NULL|NULL;23|NULL|NULL;24|Verde|Pintura;25|NULL|NULL", Order::Engine);
    // Item 31 is at the top of sheet 3, so parametro_level 2 gives it level 3.
    addQuery("component items, sheet without FATOR and unit", sheets::QItemComponenteSql(),
             {{"id_ficha_tecnica", 3.0}, {"parametro_level", 2.0}},
             "ID_FICHA_TECNICA_ITEM|LEVEL#2|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL|DESCRICAO_ITEM", "31|3| | |Parafuso M6");
    addQuery("component items, sheet without items", sheets::QItemComponenteSql(),
             {{"id_ficha_tecnica", 4.0}, {"parametro_level", 1.0}}, "LEVEL#2|ID_FICHA_TECNICA_ITEM", "");
}

// ---------------------------------------------------------------- item tree

void itemTreeRows()
{
    const char *subfolder = "SUBPASTA";
    // SUBPASTA is 1 when the destination lies below the origin at any depth, which would make the
    // move tie the branch into a loop. Item 13 is below 12, and 12 below 11. The parent, the
    // origin itself and an unrelated item all give 0.
    addQuery("drop, destination is a grandchild", sheets::DropBelowOriginSql(), {{"origem", 11.0}, {"destino", 13.0}},
             subfolder, "1");
    addQuery("drop, destination is a child", sheets::DropBelowOriginSql(), {{"origem", 11.0}, {"destino", 12.0}},
             subfolder, "1");
    addQuery("drop, destination is the parent", sheets::DropBelowOriginSql(), {{"origem", 12.0}, {"destino", 11.0}},
             subfolder, "0");
    addQuery("drop, destination is the origin", sheets::DropBelowOriginSql(), {{"origem", 11.0}, {"destino", 11.0}},
             subfolder, "0");
    addQuery("drop, unrelated destination", sheets::DropBelowOriginSql(), {{"origem", 11.0}, {"destino", 15.0}},
             subfolder, "0");
    addQuery("drop, destination kind group", sheets::DropTargetKindSql(), num("destino", 12), "TIPO", "G");
    addQuery("drop, destination kind material", sheets::DropTargetKindSql(), num("destino", 15), "TIPO", "M");
    addStatement("drop, move", sheets::MoveItemSql(), {{"origem", 15.0}, {"destino", 12.0}}, 1,
                 "select id_ficha_tecnica_item_pai from korva_pcp.ficha_tecnica_item where id_ficha_tecnica_item = 15",
                 "ID_FICHA_TECNICA_ITEM_PAI", "12");

    // One row comes back per substitute, each holding 1, and item 15 has two. An item without
    // substitutes gives no row at all rather than a 0.
    addQuery("delete item, substitutes exist", sheets::ItemSubstitutesExistSql(), num("id_ficha_tecnica_item", 15), "#0",
             "1;1");
    addQuery("delete item, no substitutes", sheets::ItemSubstitutesExistSql(), num("id_ficha_tecnica_item", 13), "#0", "");
    // The table holds nine items for sheet 1, as the copy row counts too, although the item view
    // lists eight. That is why eight are left after one delete.
    addStatement("delete item", sheets::DeleteItemSql(), num("id_ficha_tecnica_item", 17), 1,
                 "select count(*) n from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1", "N", "8");
    // The same texts as in the item view, but for one item found by its own key. FATOR and unit
    // must therefore still come from the sheet the item belongs to.
    addQuery("node of a new item", sheets::ItemNodeSql(), num("id_ficha_tecnica_item", 13),
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_ITEM|DESCRICAO_COR|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL",
             "13|Parafuso M6|Azul|1 PC|1 PC");
    addQuery("node of a new item without material row", sheets::ItemNodeSql(), num("id_ficha_tecnica_item", 17),
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_ITEM|DESCRICAO_COR|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL",
             "17|NULL|NULL|1 PC|1 KG");
    addQuery("node of a new item in a sheet with FATOR 2.5", sheets::ItemNodeSql(), num("id_ficha_tecnica_item", 24),
             "ID_FICHA_TECNICA_ITEM|DESCRICAO_ITEM|DESCRICAO_COR|DESC_CONSUMO_PREVISTO|DESC_CONSUMO_REAL",
             "24|Tinta azul|Verde|2.5 PC|1 KG");
}

// ---------------------------------------------------------------- item record rules

void itemRuleRows()
{
    // The answer is 5 although the sequences in the item view rows stop at 3, so the visible rows
    // are no guide to the next number. A sheet without items must give 1 and not null.
    addQuery("new item sequence", sheets::NextItemSequenceSql(), num("id_ficha_tecnica", 1), "PROXIMA", "5");
    addQuery("new item sequence, first of the sheet", sheets::NextItemSequenceSql(), num("id_ficha_tecnica", 4), "PROXIMA",
             "1");
    // Three outcomes have to stay apart: a component sheet returns its unit, a finished product
    // returns no row, and a component without a unit returns one row holding NULL.
    addQuery("component check, component sheet", sheets::ComponentSheetUnitSql(), num("id_ficha_tecnica", 2),
             "CODIGO_UNIDADE_MEDIDA", "PC");
    addQuery("component check, finished product", sheets::ComponentSheetUnitSql(), num("id_ficha_tecnica", 1),
             "CODIGO_UNIDADE_MEDIDA", "");
    addQuery("component check, sheet without unit", sheets::ComponentSheetUnitSql(), num("id_ficha_tecnica", 3),
             "CODIGO_UNIDADE_MEDIDA", "NULL");
    // Sheet 2 offers CX as an alternative unit, so that counts 1. KG exists as a unit but does not
    // belong to this sheet and counts 0.
    addQuery("component check, alternative unit", sheets::ComponentUnitCountSql(),
             {{"id_ficha_tecnica", 2.0}, {"codigo_unidade_medida", "CX"}}, "QUANTIDADE", "1");
    addQuery("component check, not an alternative unit", sheets::ComponentUnitCountSql(),
             {{"id_ficha_tecnica", 2.0}, {"codigo_unidade_medida", "KG"}}, "QUANTIDADE", "0");
    // The sheet's colours are 1 and 2, as the colour rows further down show. A colour that does
    // not belong to it gives no row.
    addQuery("colour check, colour of the sheet", sheets::SheetColourSql(), {{"id_ficha_tecnica", 1.0}, {"id_cor", 1.0}},
             "#0", "1");
    addQuery("colour check, other colour", sheets::SheetColourSql(), {{"id_ficha_tecnica", 1.0}, {"id_cor", 3.0}}, "#0",
             "");
}

// ---------------------------------------------------------------- sheet editor: processes, units, writes

void sheetEditorRows()
{
    // Sheet 1 also has process row 303, which the delete row below still finds in the table, but
    // this list does not show it. Changes to the query should keep that difference.
    addQuery("processes", sheets::QProcessoSql(), num("id_ficha_tecnica", 1),
             "ID_FICHA_TECNICA_PROCESSO|ID_PROCESSO|DESCRICAO_PROCESSO|ORDEM|AGRUPAR_ORDEM_PRODUCAO|AGRUPAR_COR",
             "301|10|Corte|1|0|0;302|20|Montagem|7|1|1", Order::Engine);
    addQuery("processes, title click", st::editorTitleClickOrder(sheets::QProcessoSql(), "ORDEM"),
             num("id_ficha_tecnica", 1), "ID_FICHA_TECNICA_PROCESSO|ORDEM", "301|1;302|7");
    addQuery("processes, second title click",
             st::editorTitleClickOrder(st::editorTitleClickOrder(sheets::QProcessoSql(), "ORDEM"), "DESCRICAO_PROCESSO"),
             num("id_ficha_tecnica", 1), "DESCRICAO_PROCESSO", "Corte;Montagem");
    // The next order is the highest one plus 1, not the number of processes plus 1: the listed
    // orders 1 and 7 give 8. A sheet without processes starts at 1.
    addQuery("next process order", sheets::NextProcessOrderSql(), num("id_ficha_tecnica", 1), "ORDEM", "8");
    addQuery("next process order, first process", sheets::NextProcessOrderSql(), num("id_ficha_tecnica", 2), "ORDEM", "1");
    // Looks for another sheet with the same code. The sheet being edited is left out, otherwise it
    // could not be saved with its code unchanged.
    addQuery("header, code of another sheet", sheets::SheetCodeInUseSql(),
             {{"codigo_ficha_tecnica", 1002.0}, {"id_ficha_tecnica", 1.0}}, "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO",
             "2|1002|Assento");
    addQuery("header, the sheet's own code", sheets::SheetCodeInUseSql(),
             {{"codigo_ficha_tecnica", 1002.0}, {"id_ficha_tecnica", 2.0}}, "ID_FICHA_TECNICA", "");
    addQuery("header, a unit", sheets::UnitCountSql(), text("codigo_unidade_medida", "KG"), "QUANTIDADE", "1");
    addQuery("header, no unit", sheets::UnitCountSql(), text("codigo_unidade_medida", "ZZ"), "QUANTIDADE", "0");
    addQuery("process editor, a process", sheets::ProcessCountSql(), num("id_processo", 10), "QUANTIDADE", "1");
    addQuery("process editor, no process", sheets::ProcessCountSql(), num("id_processo", 77), "QUANTIDADE", "0");
    // As with the processes, the table holds one more row than the list shows: 203 is what remains
    // when 202 is deleted below.
    addQuery("alternative units", sheets::QUnidadeSql(), num("id_ficha_tecnica", 1),
             "ID_FICHA_TECNICA_UNIDADE|CODIGO_UNIDADE_MEDIDA|DESCRICAO_UNIDADE|FATOR", "202|CX|Caixa|4");
    addQuery("alternative units, title click", st::editorTitleClickOrder(sheets::QUnidadeSql(), "FATOR"),
             num("id_ficha_tecnica", 2), "CODIGO_UNIDADE_MEDIDA|FATOR", "CX|10");

    // %1 is filled with the key of the row under test, so insert and modify share one follow-up
    // query.
    const QString unitCheck = QStringLiteral(
        "select id_ficha_tecnica, codigo_unidade_medida, fator from korva_pcp.ficha_tecnica_unidade "
        "where id_ficha_tecnica_unidade = %1");
    addStatement("unit insert", sheets::UpdUnidadeInsertSql(),
                 {{"ID_FICHA_TECNICA_UNIDADE", 204.0}, {"ID_FICHA_TECNICA", 3.0}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                  {"FATOR", 2.5}},
                 1, unitCheck.arg(204), "ID_FICHA_TECNICA|CODIGO_UNIDADE_MEDIDA|FATOR", "3|KG|2.5");
    addStatement("unit modify", sheets::UpdUnidadeModifySql(),
                 {{"ID_FICHA_TECNICA", 2.0}, {"CODIGO_UNIDADE_MEDIDA", "PC"}, {"FATOR", 12.0},
                  {"OLD_ID_FICHA_TECNICA_UNIDADE", 201.0}},
                 1, unitCheck.arg(201), "ID_FICHA_TECNICA|CODIGO_UNIDADE_MEDIDA|FATOR", "2|PC|12");
    addStatement("unit delete", sheets::UpdUnidadeDeleteSql(), num("OLD_ID_FICHA_TECNICA_UNIDADE", 202), 1,
                 "select id_ficha_tecnica_unidade from korva_pcp.ficha_tecnica_unidade where id_ficha_tecnica = 1",
                 "ID_FICHA_TECNICA_UNIDADE", "203");

    const QString processCheck = QStringLiteral(
        "select id_ficha_tecnica, id_processo, agrupar_ordem_producao, agrupar_componente, agrupar_cor, "
        "exibir_materia_prima, ordem from korva_pcp.ficha_tecnica_processo where id_ficha_tecnica_processo = %1");
    const QString processColumns = QStringLiteral(
        "ID_FICHA_TECNICA|ID_PROCESSO|AGRUPAR_ORDEM_PRODUCAO|AGRUPAR_COMPONENTE|AGRUPAR_COR|EXIBIR_MATERIA_PRIMA|ORDEM");
    // The four flags alternate 0, 1, 0, 1, so two neighbouring ones bound in the wrong order would
    // show. The modify row sets all four to 1 and could not reveal that.
    addStatement("process insert", sheets::UpdProcessoInsertSql(),
                 {{"ID_FICHA_TECNICA_PROCESSO", 304.0}, {"ID_FICHA_TECNICA", 2.0}, {"ID_PROCESSO", 30.0},
                  {"AGRUPAR_ORDEM_PRODUCAO", 0.0}, {"AGRUPAR_COMPONENTE", 1.0}, {"AGRUPAR_COR", 0.0},
                  {"EXIBIR_MATERIA_PRIMA", 1.0}, {"ORDEM", 1.0}},
                 1, processCheck.arg(304), processColumns, "2|30|0|1|0|1|1");
    addStatement("process modify", sheets::UpdProcessoModifySql(),
                 {{"ID_FICHA_TECNICA", 1.0}, {"ID_PROCESSO", 30.0}, {"AGRUPAR_ORDEM_PRODUCAO", 1.0},
                  {"AGRUPAR_COMPONENTE", 1.0}, {"AGRUPAR_COR", 1.0}, {"EXIBIR_MATERIA_PRIMA", 1.0}, {"ORDEM", 5.0},
                  {"OLD_ID_FICHA_TECNICA_PROCESSO", 301.0}},
                 1, processCheck.arg(301), processColumns, "1|30|1|1|1|1|5");
    addStatement("process delete", sheets::UpdProcessoDeleteSql(), num("OLD_ID_FICHA_TECNICA_PROCESSO", 302), 1,
                 "select id_ficha_tecnica_processo from korva_pcp.ficha_tecnica_processo where id_ficha_tecnica = 1 "
                 "order by id_ficha_tecnica_processo",
                 "ID_FICHA_TECNICA_PROCESSO", "301;303");

    // Reads the whole colour table in key order, so each write also shows that it left the other
    // rows alone.
    const QString colourCheck = QStringLiteral(
        "select id_ficha_tecnica_cor, id_ficha_tecnica, id_cor from korva_pcp.ficha_tecnica_cor order by "
        "id_ficha_tecnica_cor");
    const QString colourColumns = QStringLiteral("ID_FICHA_TECNICA_COR|ID_FICHA_TECNICA|ID_COR");
    addStatement("sheet colour insert", sheets::UpdCorInsertSql(),
                 {{"ID_FICHA_TECNICA_COR", 403.0}, {"ID_FICHA_TECNICA", 2.0}, {"ID_COR", 3.0}}, 1, colourCheck,
                 colourColumns, "401|1|1;402|1|2;403|2|3");
    addStatement("sheet colour modify", sheets::UpdCorModifySql(),
                 {{"ID_FICHA_TECNICA", 1.0}, {"ID_COR", 3.0}, {"OLD_ID_FICHA_TECNICA_COR", 401.0}}, 1, colourCheck,
                 colourColumns, "401|1|3;402|1|2");
    addStatement("sheet colour delete", sheets::UpdCorDeleteSql(), num("OLD_ID_FICHA_TECNICA_COR", 402), 1, colourCheck,
                 colourColumns, "401|1|1");
}

void itemWriteRows()
{
    // The columns stand in the same order as itemColumns, and the expected texts below follow it
    // cell by cell. GERA_ITEM_SUB_OP and TIPO_EMBALAGEM are bound by the writes but are not part
    // of this comparison.
    const QString itemCheck = QStringLiteral(
        "select id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo, id_ficha_tecnica_componente, codigo_material, "
        "codigo_unidade_medida, quantidade, consumo_real, tipo_consumo_previsto, tipo_consumo_real, sequencia, "
        "descricao, especie, forma_consumo, alteracao_producao, id_processo, id_cor "
        "from korva_pcp.ficha_tecnica_item where id_ficha_tecnica_item = %1");
    const QString itemColumns = QStringLiteral(
        "ID_FICHA_TECNICA|ID_FICHA_TECNICA_ITEM_PAI|TIPO|ID_FICHA_TECNICA_COMPONENTE|CODIGO_MATERIAL|"
        "CODIGO_UNIDADE_MEDIDA|QUANTIDADE|CONSUMO_REAL|TIPO_CONSUMO_PREVISTO|TIPO_CONSUMO_REAL|SEQUENCIA|DESCRICAO|"
        "ESPECIE|FORMA_CONSUMO|ALTERACAO_PRODUCAO|ID_PROCESSO|ID_COR");
    // Null reaches the table in two ways here: from an invalid QVariant, as for CODIGO_MATERIAL,
    // and from an empty text, as for DESCRICAO. Both must read back as NULL.
    addStatement("item insert", sheets::UpdItemInsertSql(),
                 {{"ID_FICHA_TECNICA_ITEM", 26.0}, {"ID_FICHA_TECNICA", 2.0}, {"ID_FICHA_TECNICA_COMPONENTE", 3.0},
                  {"CODIGO_MATERIAL", QVariant()}, {"CODIGO_UNIDADE_MEDIDA", "PC"}, {"ID_COR", QVariant()},
                  {"ID_PROCESSO", 20.0}, {"ID_FICHA_TECNICA_ITEM_PAI", 23.0}, {"DESCRICAO", QString("")},
                  {"TIPO", "C"}, {"QUANTIDADE", 1.5}, {"CONSUMO_REAL", 1.5}, {"TIPO_CONSUMO_REAL", "U"},
                  {"ESPECIE", "I"}, {"FORMA_CONSUMO", "R"}, {"ALTERACAO_PRODUCAO", 0.0},
                  {"TIPO_CONSUMO_PREVISTO", "F"}, {"SEQUENCIA", QVariant()}, {"GERA_ITEM_SUB_OP", 0.0},
                  {"TIPO_EMBALAGEM", "P"}},
                 1, itemCheck.arg(26), itemColumns, "2|23|C|3|NULL|PC|1.5|1.5|F|U|NULL|NULL|I|R|0|20|NULL");
    // Item 13 moves from group 12 to 11 and changes its material, unit, colour and process in the
    // same statement. The new amounts 0.5 and 0.55 differ, so a mix-up of QUANTIDADE and
    // CONSUMO_REAL would be seen.
    addStatement("item modify", sheets::UpdItemModifySql(),
                 {{"ID_FICHA_TECNICA", 1.0}, {"ID_FICHA_TECNICA_COMPONENTE", QVariant()}, {"CODIGO_MATERIAL", 104.0},
                  {"CODIGO_UNIDADE_MEDIDA", "M"}, {"ID_COR", 2.0}, {"ID_PROCESSO", 10.0},
                  {"ID_FICHA_TECNICA_ITEM_PAI", 11.0}, {"DESCRICAO", QString("")}, {"TIPO", "M"}, {"QUANTIDADE", 0.5},
                  {"CONSUMO_REAL", 0.55}, {"TIPO_CONSUMO_REAL", "P"}, {"ESPECIE", "M"}, {"FORMA_CONSUMO", "P"},
                  {"ALTERACAO_PRODUCAO", 1.0}, {"TIPO_CONSUMO_PREVISTO", "U"}, {"SEQUENCIA", 6.0},
                  {"GERA_ITEM_SUB_OP", 0.0}, {"TIPO_EMBALAGEM", "P"}, {"OLD_ID_FICHA_TECNICA_ITEM", 13.0}},
                 1, itemCheck.arg(13), itemColumns, "1|11|M|NULL|104|M|0.5|0.55|U|P|6|NULL|M|P|1|10|2");
    addStatement("item delete through the update object", sheets::UpdItemDeleteSql(), num("OLD_ID_FICHA_TECNICA_ITEM", 16), 1,
                 "select count(*) n from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1", "N", "8");

    addQuery("substitutes of an item", sheets::QItemSubstitutoSql(), num("id_ficha_tecnica_item", 15),
             "ID_FICHA_TECNICA_ITEM_SUB|ID_FICHA_TECNICA_ITEM|CODIGO_MATERIAL|NOME",
             "501|15|104|Fita adesiva;502|15|101|Parafuso M6");
    addQuery("substitutes of an item without any", sheets::QItemSubstitutoSql(), num("id_ficha_tecnica_item", 13),
             "ID_FICHA_TECNICA_ITEM_SUB|NOME", "");
    addStatement("substitute insert", sheets::UpdItemSubstitutoInsertSql(),
                 {{"ID_FICHA_TECNICA_ITEM_SUB", 503.0}, {"ID_FICHA_TECNICA_ITEM", 13.0}, {"CODIGO_MATERIAL", 102.0}}, 1,
                 "select id_ficha_tecnica_item_sub, codigo_material from korva_pcp.ficha_tecnica_item_sub "
                 "where id_ficha_tecnica_item = 13",
                 "ID_FICHA_TECNICA_ITEM_SUB|CODIGO_MATERIAL", "503|102");
    addStatement("substitute delete", sheets::UpdItemSubstitutoDeleteSql(), num("OLD_ID_FICHA_TECNICA_ITEM_SUB", 501), 1,
                 "select id_ficha_tecnica_item_sub from korva_pcp.ficha_tecnica_item_sub where id_ficha_tecnica_item = 15",
                 "ID_FICHA_TECNICA_ITEM_SUB", "502");
    // Deletes by item and not by the key of the colour row. Row 602 belongs to a different item
    // and has to survive.
    addStatement("item colour delete", sheets::DeleteItemColoursSql(), num("id_ficha_tecnica_item", 15), 1,
                 "select id_ficha_tecnica_item_cor from korva_pcp.ficha_tecnica_item_cor", "ID_FICHA_TECNICA_ITEM_COR",
                 "602");
}

// ---------------------------------------------------------------- item editor, process editor, lookups

void itemEditorRows()
{
    addQuery("material of an item", sheets::MaterialOfItemSql(), num("codigo_material", 101), "NOME|CODIGO_UNIDADE_MEDIDA",
             "Parafuso M6|PC");
    addQuery("material of an item, no such material", sheets::MaterialOfItemSql(), num("codigo_material", 999),
             "NOME|CODIGO_UNIDADE_MEDIDA", "");
    // TEM_CONVERSAO is a count of alternative units and not a yes or no: sheet 2 gives 1, sheet 3
    // gives 0, and sheet 1 gives 2 in the batch rows. Code reading it should test for more than
    // zero.
    addQuery("component of an item with alternative units", sheets::ComponentOfItemSql(), num("id_ficha_tecnica", 2),
             "DESCRICAO|CODIGO_UNIDADE_MEDIDA|TEM_CONVERSAO", "Assento|PC|1");
    addQuery("component of an item without unit", sheets::ComponentOfItemSql(), num("id_ficha_tecnica", 3),
             "DESCRICAO|CODIGO_UNIDADE_MEDIDA|TEM_CONVERSAO", "Parafusaria|NULL|0");
    addQuery("component of an item, no such sheet", sheets::ComponentOfItemSql(), num("id_ficha_tecnica", 99),
             "DESCRICAO|TEM_CONVERSAO", "");

    const QString codeAndName = QStringLiteral("Código|Descrição");
    // searchLayout wraps a lookup so that its columns can be read as Código and Descrição,
    // whatever the lookup itself selects.
    addQuery("lookup, materials", st::searchLayout(sheets::MaterialLookupSql()), {}, codeAndName,
             "100|Aço inox;101|Parafuso M6;102|Tinta azul;103|Caixa papelão;104|Fita adesiva", Order::Engine);
    // The list offers component sheets other than the one being edited. Sheet 1 is a finished
    // product and not in the list anyway, so 2 and 3 both show; from sheet 2, only 3 is left.
    addQuery("lookup, component sheets but the edited one", st::searchLayout(sheets::ComponentLookupSql(1)), {}, codeAndName,
             "2|Assento;3|Parafusaria", Order::Engine);
    addQuery("lookup, component sheets from a component", st::searchLayout(sheets::ComponentLookupSql(2)), {}, codeAndName,
             "3|Parafusaria");
    // The component's own unit PC is offered together with its alternative CX. Sheet 3 has
    // neither, so its list is empty.
    addQuery("lookup, units of a component", st::searchLayout(sheets::ComponentUnitLookupSql(2)), {}, codeAndName,
             "CX|Caixa;PC|Peça", Order::Engine);
    addQuery("lookup, units of a component without units", st::searchLayout(sheets::ComponentUnitLookupSql(3)), {},
             codeAndName, "");
    addQuery("lookup, units", st::searchLayout(sheets::ItemUnitLookupSql()), {}, codeAndName,
             "CX|Caixa;KG|Quilograma;L|Litro;M|Metro;PC|Peça", Order::Engine);
    addQuery("lookup, processes", st::searchLayout(sheets::ProcessLookupSql()), {}, codeAndName,
             "10|Corte;20|Montagem;30|Pintura", Order::Engine);
    // Item 15 uses material 100 and already has 104 and 101 as substitutes. Those three drop out,
    // and 103 and 102 remain, ordered by name.
    addQuery("lookup, substitutes of a material item", st::searchLayout(sheets::SubstituteLookupSql(15, 100)), {},
             codeAndName, "103|Caixa papelão;102|Tinta azul");
    // A component item has no material to leave out, hence nullopt, and item 19 has no substitutes
    // yet, so all five materials are offered.
    addQuery("lookup, substitutes of a component item", st::searchLayout(sheets::SubstituteLookupSql(19, std::nullopt)), {},
             codeAndName, "100|Aço inox;103|Caixa papelão;104|Fita adesiva;101|Parafuso M6;102|Tinta azul");
    // The key is bound under the name "1" and as text, although ID_PROCESSO is numeric. "20" must
    // still find process 20 on each engine.
    addQuery("lookup, process description", korva::BuscaValorSql("korva_pcp.processo", "DESCRICAO", "ID_PROCESSO", ""),
             text("1", "20"), "#0", "Montagem");
    addQuery("lookup, process description of no process",
             korva::BuscaValorSql("korva_pcp.processo", "DESCRICAO", "ID_PROCESSO", ""), text("1", "77"), "#0", "");
    // An empty text counts as null, and nothing equals null. The result is no row, and not an
    // error about turning "" into a number.
    addQuery("lookup, an empty key matches nothing",
             korva::BuscaValorSql("korva_pcp.processo", "DESCRICAO", "ID_PROCESSO", ""), text("1", ""), "#0", "");
    addQuery("lookup, unit description",
             korva::BuscaValorSql("korva_mat.unidade_medida", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", ""), text("1", "CX"),
             "#0", "Caixa");
    addQuery("lookup, material name of a substitute", korva::BuscaValorSql("korva_mat.material", "NOME", "CODIGO_MATERIAL", ""),
             text("1", "103"), "#0", "Caixa papelão");
}

// ---------------------------------------------------------------- search dialogs

void searchRows()
{
    const QString codeAndName = QStringLiteral("Código|Descrição");
    const QStringList processes = st::searchLayout(sheets::ProcessLookupSql());
    const QStringList materials = st::searchLayout(sheets::MaterialLookupSql());
    // The condition changes the case of the column only, so the search text has to come in the
    // matching case: "%ON%" with Upper, "cor%" with Lower.
    addQuery("search, contendo upper case", st::searchWhere(processes, "Upper(\"Descrição\") LIKE :WordSearch"),
             text("WordSearch", "%ON%"), codeAndName, "20|Montagem");
    addQuery("search, iniciado lower case", st::searchWhere(processes, "Lower(\"Descrição\") LIKE :WordSearch"),
             text("WordSearch", "cor%"), codeAndName, "10|Corte");
    addQuery("search, finalizado exact case", st::searchWhere(processes, "\"Descrição\" LIKE :WordSearch"),
             text("WordSearch", "%a"), codeAndName, "30|Pintura");
    addQuery("search, exact case does not ignore case", st::searchWhere(processes, "\"Descrição\" LIKE :WordSearch"),
             text("WordSearch", "corte%"), codeAndName, "");
    // The typed text "20" is compared with a numeric code and must act as a number. Codes 20 and
    // 30 pass, and 10 does not.
    addQuery("search, numeric code against typed text", st::searchWhere(processes, "\"Código\" >= :WordSearch"),
             text("WordSearch", "20"), codeAndName, "20|Montagem;30|Pintura", Order::Engine);
    addQuery("search, then title click", st::searchOrder(st::searchWhere(materials, "Upper(\"Descrição\") LIKE :WordSearch"), "Descrição"),
             text("WordSearch", "%TA%"), codeAndName, "104|Fita adesiva;102|Tinta azul");
    // The order chosen by the title click must survive a later search. The codes come as 102, 104,
    // while ordering by description, as in the row above, gives 104, 102.
    addQuery("search, title click then search",
             st::searchWhere(st::searchOrder(materials, "Código"), "Upper(\"Descrição\") LIKE :WordSearch"),
             text("WordSearch", "%TA%"), codeAndName, "102|Tinta azul;104|Fita adesiva");
    // Both conditions use the one parameter WordSearch. If the first were still there, no
    // description would match "103" and the result would be empty.
    addQuery("search, a second search replaces the first",
             st::searchWhere(st::searchWhere(materials, "Upper(\"Descrição\") LIKE :WordSearch"),
                             "\"Código\" = :WordSearch"),
             text("WordSearch", "103"), codeAndName, "103|Caixa papelão");
    // Upper must change accented letters as well. "Aço inox" becomes "AÇO INOX", which the pattern
    // with its small ç does not match. SQLite's built-in upper handles ASCII only, would leave the
    // ç as it is, and would find the row.
    addQuery("search, upper case of accented names", st::searchWhere(materials, "Upper(\"Descrição\") LIKE :WordSearch"),
             text("WordSearch", QStringLiteral("AçO%")), codeAndName, "");
    addQuery("search, sheet editor units with iniciado",
             st::searchWhere(st::searchLayout(sheets::SheetUnitLookupSql()), "Upper(\"Descrição\") LIKE :WordSearch"),
             text("WordSearch", "C%"), codeAndName, "CX|Caixa");
    addQuery("search, sheet editor units", st::searchLayout(sheets::SheetUnitLookupSql()), {}, codeAndName,
             "CX|Caixa;KG|Quilograma;L|Litro;M|Metro;PC|Peça", Order::Engine);
    // The order column is given with blanks around it and must still be recognised as Descrição.
    addQuery("search, with an initial order", st::searchLayout(sheets::ProcessLookupSql(), " Descrição "), {}, codeAndName,
             "10|Corte;20|Montagem;30|Pintura");

    // ATIVO is made up for the test: materials with unit PC count as inactive. Only 101 has that
    // unit, so the active rows are the other four.
    const QString selectable = QStringLiteral(
        "SELECT 0 SEL, m.codigo_material, m.nome, decode(m.codigo_unidade_medida, 'PC', 0, 1) ATIVO "
        "FROM korva_mat.material m");
    addQuery("multi-select search, active rows",
             st::multiSelectLayout(selectable, "Upper(\"NOME\") LIKE :WordSearch", " AND ATIVO = 1 "),
             text("WordSearch", "%A%"), "SEL|CODIGO_MATERIAL|ATIVO", "0|100|1;0|102|1;0|103|1;0|104|1", Order::Engine);
    addQuery("multi-select search, inactive rows",
             st::multiSelectLayout(selectable, "Upper(\"NOME\") LIKE :WordSearch", " AND ATIVO = 0 "),
             text("WordSearch", "%A%"), "SEL|CODIGO_MATERIAL|ATIVO", "0|101|0");
    addQuery("multi-select search, both", st::multiSelectLayout(selectable, "Upper(\"NOME\") LIKE :WordSearch", ""),
             text("WordSearch", "%INOX%"), "CODIGO_MATERIAL|NOME", "100|Aço inox");
    // This form takes the statement as one plain text instead of a list of lines. The codes come
    // out as 100, 103, 101 because the names, which are not compared here, are in alphabetical
    // order.
    addQuery("oldest search, title click",
             st::legacySearchOrder("select codigo_material, nome from korva_mat.material where upper(nome) like :WordSearch",
                                   "NOME"),
             text("WordSearch", "%O%"), "CODIGO_MATERIAL", "100;103;101");
}

// ---------------------------------------------------------------- attached document

void documentRows()
{
    // The length is given because of the zero byte: nine characters up to the line feed, then 0x00
    // and 0xff, make 11. Those two bytes would not survive being handled as text.
    const QByteArray pdf("%PDF-1.4\n\x00\xff", 11);
    addStatement("document store", sheets::StoreDocumentSql(), {{"ARQUIVO_PDF", pdf}, {"ID_FICHA_TECNICA", 1.0}}, 1,
                 "select arquivo_pdf from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1", "ARQUIVO_PDF",
                 QStringLiteral("0x") + QString::fromLatin1(pdf.toHex()));
    // The setup first stores a document in sheet 1. The count of 4 then shows that all four sheets
    // are without one, so the statement really emptied the column.
    addStatement("document clear", sheets::ClearDocumentSql(), num("ID_FICHA_TECNICA", 1), 1,
                 "select count(*) n from korva_pcp.ficha_tecnica where arquivo_pdf is null", "N", "4",
                 {step(sheets::StoreDocumentSql(), {{"ARQUIVO_PDF", pdf}, {"ID_FICHA_TECNICA", 1.0}})});
}

// ---------------------------------------------------------------- sheet report

// The selection rows FiltraItensTreeView writes for sheet 1: its tree in position
// order, components expanded (sheet 2 under item 14, sheet 3 under item 19).
QVariantList reportTreeSetup()
{
    // Each pair is an item key and its level in the printed tree, and the place in the list
    // becomes the position. The levels in reportRows' expected rows come from here, so the two
    // have to change together.
    const QList<QPair<int, int>> nodes = {{14, 1}, {23, 2}, {24, 3}, {25, 3}, {21, 2}, {22, 2}, {11, 1},
                                          {19, 2}, {31, 3}, {12, 2}, {13, 3}, {17, 1}, {15, 1}, {16, 1}};
    // List 2 is emptied first, because ReportNodeInsertSql adds its rows under key 2 and leftovers
    // would appear in the report.
    QVariantList setup{step(korva::ExcluiClausulaInSql(), {{"Chave", 2}})};
    for (int position = 0; position < nodes.size(); ++position) {
        // The text is the level in four digits followed directly by the position: item 14, level 1
        // at position 0, gives "00010", and item 15, level 1 at position 12, gives "000112".
        // Sorting the whole text would group the rows by level, so the report has to take the two
        // parts separately.
        const QString caracter = QStringLiteral("%1%2").arg(nodes[position].second, 4, 10, QLatin1Char('0')).arg(position);
        setup << step(sheets::ReportNodeInsertSql(), {{"numero", double(nodes[position].first)}, {"caracter", caracter}});
    }
    return setup;
}

void reportRows()
{
    // Fills list 1 the way a selection would, with sheet 2 before sheet 1. The report still
    // returns sheet 1 first, so its order does not depend on the order of marking.
    const QVariantList marked{step(korva::ExcluiClausulaInSql(), {{"Chave", 1}}),
                              step(korva::InsereClausulaInSql(korva::ClausulaInColuna::Numero), {{"CHAVE", 1}, {"DADOS", "2"}}),
                              step(korva::InsereClausulaInSql(korva::ClausulaInColuna::Numero), {{"CHAVE", 1}, {"DADOS", "1"}})};
    const QString sheetColumns = QStringLiteral("ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO_FICHA_TECNICA");
    addQuery("report sheets", sheets::QRelatorioSql(), {}, sheetColumns, "1|1001|1001 - Cadeira;2|1002|1002 - Assento");
    addQuery("report sheets marked by the list", sheets::QRelatorioSql(), {}, sheetColumns,
             "1|1001|1001 - Cadeira;2|1002|1002 - Assento", Order::AsGiven, marked);
    addQuery("report products", sheets::QRelatorioProdutosSql(), num("id_ficha_tecnica", 1), "CODIGO_PRODUTO|DESCRICAO_PRODUTO",
             "5001|Cadeira azul;5002|Cadeira vermelha");
    addQuery("report products of a sheet without any", sheets::QRelatorioProdutosSql(), num("id_ficha_tecnica", 4),
             "CODIGO_PRODUTO", "");
    addStatement("report tree row insert", sheets::ReportNodeInsertSql(), {{"numero", 14.0}, {"caracter", "00010"}}, 1,
                 "select numero, caracter from korva.clausula_in where chave = 2", "NUMERO|CARACTER", "14|00010",
                 {step(korva::ExcluiClausulaInSql(), {{"Chave", 2}})});
    // Both positions follow from the level: the image stands at three times the level and the
    // description five further on, so level 2 gives 6 and 11. Item 17 has no material row, which
    // leaves just " - " as its description.
    addQuery("report items, levels and positions", sheets::QRelatorioItensSql(), {},
             "VALOR_LEVEL|POSICAO_IMAGEM|POSICAO_DESCRICAO|TIPO|DESCRICAO_ITEM|DESCRICAO_TIPO",
             "1|3|8|C|1002 - Assento|Componente;2|6|11|G|Acabamento|Grupo;3|9|14|M|102 - Tinta azul|Matéria-Prima;"
             "3|9|14|M|100 - Aço inox|Matéria-Prima;2|6|11|M|100 - Aço inox|Matéria-Prima;"
             "2|6|11|M|104 - Fita adesiva|Matéria-Prima;1|3|8|G|Estrutura|Grupo;"
             "2|6|11|C|1003 - Parafusaria|Componente;3|9|14|M|101 - Parafuso M6|Matéria-Prima;"
             "2|6|11|G|Fixação|Grupo;3|9|14|M|101 - Parafuso M6|Matéria-Prima;1|3|8|M| - |Matéria-Prima;"
             "1|3|8|M|100 - Aço inox|Matéria-Prima;1|3|8|M|102 - Tinta azul|Matéria-Prima",
             Order::AsGiven, reportTreeSetup());
    // The same 14 rows in the same order as above, read for their other columns. Groups show 0 for
    // both amounts, and item 13 keeps its planned 4 apart from its real 4.2.
    addQuery("report items, quantities, units and colours", sheets::QRelatorioItensSql(), {},
             "QUANTIDADE|CONSUMO_REAL|CODIGO_UNIDADE_MEDIDA|DESCRICAO_COR|DESCRICAO_PROCESSO",
             "1|1|PC|NULL|NULL;0|0|NULL|NULL|NULL;0.1|0.1|L|Verde|Pintura;0.2|0.2|KG|NULL|NULL;"
             "0.8|0.85|KG|NULL|Corte;1.5|1.6|M|NULL|NULL;0|0|NULL|NULL|NULL;2|2|NULL|NULL|NULL;8|8|PC|NULL|NULL;"
             "0|0|NULL|NULL|NULL;4|4.2|PC|Azul|Montagem;3|3|M|NULL|NULL;2.5|2.75|KG|NULL|Corte;1|1|NULL|Vermelho|NULL",
             Order::AsGiven, reportTreeSetup());
}

// ---------------------------------------------------------------- copy dialog

void copyRows()
{
    // The copy dialog works with the sheet's code, 1001 to 1004, and not with its key.
    // CopyOriginIdSql below turns the code typed as text into the key.
    addQuery("copy, origin lookup", st::searchLayout(sheets::CopyOriginLookupSql()), {}, "Código|Descrição",
             "1001|Cadeira;1002|Assento;1003|Parafusaria;1004|Mesa", Order::Engine);
    addQuery("copy, origin description",
             korva::BuscaValorSql("korva_pcp.ficha_tecnica", "descricao", "codigo_ficha_tecnica", ""), text("1", "1002"),
             "#0", "Assento");
    addQuery("copy, origin description of no sheet",
             korva::BuscaValorSql("korva_pcp.ficha_tecnica", "descricao", "codigo_ficha_tecnica", ""), text("1", "9999"),
             "#0", "");
    addQuery("copy, origin id by code typed as text", sheets::CopyOriginIdSql(), text("codigo_ficha_tecnica", "1002"),
             "ID_FICHA_TECNICA", "2");
    addQuery("copy, the selected origin by its key", sheets::CopyOriginByKeySql(), num("id_ficha_tecnica", 3),
             "ID_FICHA_TECNICA|CODIGO_FICHA_TECNICA|DESCRICAO", "3|1003|Parafusaria");
    addQuery("copy, origin id of no sheet", sheets::CopyOriginIdSql(), text("codigo_ficha_tecnica", "9999"), "ID_FICHA_TECNICA",
             "");
    // FILHOS counts only items whose parent belongs to the new sheet. The 3 therefore shows that
    // the parent links were moved to the copied items; links still pointing at the original would
    // give 0. Products stay with the original sheet, hence the final 0. The blanks around the
    // description must be stored as given, since the follow-up searches for them. The sequences
    // are moved on first, because the copy draws keys that the data set may already use.
    addStatement(
        "copy", sheets::CopySheetSql(), {{"p_id_ficha_tecnica_origem", 1.0}, {"p_descricao_nova_ficha", " Cadeira cópia "}},
        AnyCount,
        "select f.tipo, f.fator, f.codigo_unidade_medida,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_item i where i.id_ficha_tecnica = f.id_ficha_tecnica) itens,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_item i, korva_pcp.ficha_tecnica_item p\n"
        "   where i.id_ficha_tecnica = f.id_ficha_tecnica and p.id_ficha_tecnica_item = i.id_ficha_tecnica_item_pai\n"
        "     and p.id_ficha_tecnica = f.id_ficha_tecnica) filhos,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_processo x where x.id_ficha_tecnica = f.id_ficha_tecnica) processos,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_unidade x where x.id_ficha_tecnica = f.id_ficha_tecnica) unidades,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_cor x where x.id_ficha_tecnica = f.id_ficha_tecnica) cores,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_item_sub s, korva_pcp.ficha_tecnica_item i\n"
        "   where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item and i.id_ficha_tecnica = f.id_ficha_tecnica) substitutos,\n"
        " (select count(*) from korva_pcp.ficha_tecnica_item_cor s, korva_pcp.ficha_tecnica_item i\n"
        "   where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item and i.id_ficha_tecnica = f.id_ficha_tecnica) cores_itens,\n"
        " (select count(*) from korva_ven.produto x where x.id_ficha_tecnica = f.id_ficha_tecnica) produtos\n"
        " from korva_pcp.ficha_tecnica f where f.descricao = ' Cadeira cópia '",
        "TIPO|FATOR|CODIGO_UNIDADE_MEDIDA|ITENS|FILHOS|PROCESSOS|UNIDADES|CORES|SUBSTITUTOS|CORES_ITENS|PRODUTOS",
        "P|1|PC|9|3|3|2|2|2|2|0", {sequencesStep()});
}

// ---------------------------------------------------------------- batch replacement

void batchRows()
{
    const QString sheetColumns =
        QStringLiteral("SELECIONADO|ID_FICHA_TECNICA|DESCRICAO|CODIGO_UNIDADE_MEDIDA|CODIGO_FICHA_TECNICA");
    // One query serves both kinds of search: the key that is not wanted is passed as 0 and matches
    // nothing.
    addQuery("batch, sheets using a component", sheets::QFichasSql(),
             {{"id_ficha_tecnica", 2.0}, {"codigo_material", 0.0}}, sheetColumns, "0|1|Cadeira|PC|1001");
    // Sheet 2 contains material 100 twice, in items 21 and 25, and is listed once for each. A
    // distinct added to the query would change what the list shows.
    addQuery("batch, sheets using a material, once per item", sheets::QFichasSql(),
             {{"id_ficha_tecnica", 0.0}, {"codigo_material", 100.0}}, sheetColumns,
             "0|1|Cadeira|PC|1001;0|2|Assento|PC|1002;0|2|Assento|PC|1002", Order::Engine);
    addQuery("batch, origin material", sheets::MaterialOfItemSql(), num("codigo_material", 100), "NOME|CODIGO_UNIDADE_MEDIDA",
             "Aço inox|KG");
    addQuery("batch, origin component", sheets::ComponentOfItemSql(), num("id_ficha_tecnica", 1),
             "DESCRICAO|CODIGO_UNIDADE_MEDIDA|TEM_CONVERSAO", "Cadeira|PC|2");
    addQuery("batch, material lookup", st::searchLayout(sheets::BatchMaterialLookupSql()), {}, "Código|Descrição",
             "100|Aço inox;101|Parafuso M6;102|Tinta azul;103|Caixa papelão;104|Fita adesiva", Order::Engine);
    addQuery("batch, component lookup", st::searchLayout(sheets::BatchComponentLookupSql()), {}, "Código|Descrição",
             "2|Assento;3|Parafusaria", Order::Engine);

    // atualizar_componente decides which column is replaced: 1 for the component, 0 for the
    // material. Item 14 changes from 2 to 3, while item 19 held 3 before, so one row is affected.
    // Quantity and unit stay as they were.
    addStatement("batch, replace a component", sheets::QExecutaFichaSql(),
                 {{"atualizar_componente", 1.0}, {"codigo_origem", 2.0}, {"codigo_destino", 3.0},
                  {"id_ficha_tecnica", 1.0}},
                 1,
                 "select id_ficha_tecnica_item, id_ficha_tecnica_componente, codigo_material, quantidade, "
                 "codigo_unidade_medida from korva_pcp.ficha_tecnica_item where id_ficha_tecnica_item in (14, 19) "
                 "order by id_ficha_tecnica_item",
                 "ID_FICHA_TECNICA_ITEM|ID_FICHA_TECNICA_COMPONENTE|CODIGO_MATERIAL|QUANTIDADE|CODIGO_UNIDADE_MEDIDA",
                 "14|3|NULL|1|PC;19|3|NULL|2|NULL");
    // The replacement is limited to the given sheet. Items 21 and 25 of sheet 2 change, which
    // makes the 2 affected rows, and item 15 of sheet 1 keeps material 100.
    addStatement("batch, replace a material in one sheet", sheets::QExecutaFichaSql(),
                 {{"atualizar_componente", 0.0}, {"codigo_origem", 100.0}, {"codigo_destino", 101.0},
                  {"id_ficha_tecnica", 2.0}},
                 2,
                 "select id_ficha_tecnica_item, codigo_material, quantidade from korva_pcp.ficha_tecnica_item "
                 "where codigo_material in (100, 101) order by id_ficha_tecnica_item",
                 "ID_FICHA_TECNICA_ITEM|CODIGO_MATERIAL|QUANTIDADE", "13|101|4;15|100|2.5;21|101|0.8;25|101|0.2;31|101|8");
    // Sheet 2 has no item with component 3, so nothing is affected. The one item that uses
    // component 2 lies in sheet 1 and stays the only one.
    addStatement("batch, an origin the sheet does not use", sheets::QExecutaFichaSql(),
                 {{"atualizar_componente", 1.0}, {"codigo_origem", 3.0}, {"codigo_destino", 2.0},
                  {"id_ficha_tecnica", 2.0}},
                 0,
                 "select count(*) n from korva_pcp.ficha_tecnica_item where id_ficha_tecnica_componente = 2", "N", "1");
}

// ---------------------------------------------------------------- shared routines and server routines

void sessionRows()
{
    addQuery("session parameters", korva::ParametrosSessaoSql(), {}, "NAME|C_VALUE|N_VALUE",
             "*BDE*USER NAME|ana|1;*BDE*LANGUAGE|2|2");
    // Only names that start with *BDE* in capitals go. "*bde*lower" and "HOST*BDE*" stay, so the
    // match has to respect both the case and the start of the name.
    addStatement("session parameters delete", korva::ExcluiParametrosSessaoSql(), {}, 2,
                 "select name from korva.korva_session order by name", "NAME", "*bde*lower;HOST*BDE*");
    // The current company lives in the session and is set by the setup step. The next row runs on
    // a new fixture without that step and must read null.
    addQuery("current company", korva::EmpresaAtualSql(), {}, "EMPRESA", "2", Order::AsGiven,
             {step(korva::SetEmpresaSql(), num("empresa", 2))});
    addQuery("current company before any is chosen", korva::EmpresaAtualSql(), {}, "EMPRESA", "NULL");
    addStatement("set company", korva::SetEmpresaSql(), num("empresa", 1), AnyCount, joined(korva::EmpresaAtualSql()),
                 "EMPRESA", "1");
    // The table holds the same four rows as before: two session parameters and the two that the
    // delete row above leaves. The language settings must not go through this table.
    addStatement("session language settings", korva::SetNlsParametersSql(), {}, AnyCount,
                 "select count(*) n from korva.korva_session", "N", "4");
    addQuery("company name", korva::NomeEmpresaSql(), num("empresa", 2), "NOME", "Fábrica São João");
    addQuery("company name of no company", korva::NomeEmpresaSql(), num("empresa", 9), "NOME", "");
    // The logo is looked up for the session's company. A company without a logo gives a row
    // holding NULL, and no chosen company gives no row, so a reader has to handle both.
    addQuery("company logo", korva::LogotipoEmpresaSql(), {}, "LOGOTIPO", "0x424d0102", Order::AsGiven,
             {step(korva::SetEmpresaSql(), num("empresa", 1))});
    addQuery("company without logo", korva::LogotipoEmpresaSql(), {}, "LOGOTIPO", "NULL", Order::AsGiven,
             {step(korva::SetEmpresaSql(), num("empresa", 2))});
    addQuery("company logo without a company", korva::LogotipoEmpresaSql(), {}, "LOGOTIPO", "");

    addQuery("lookup value with a condition",
             korva::BuscaValorSql("korva_pcp.ficha_tecnica", "descricao", "id_ficha_tecnica", "tipo = 'C'"), text("1", "2"),
             "#0", "Assento");
    // Sheet 1 exists but is a finished product. The extra condition must be added to the key
    // condition and not replace it.
    addQuery("lookup value with a condition that fails",
             korva::BuscaValorSql("korva_pcp.ficha_tecnica", "descricao", "id_ficha_tecnica", "tipo = 'C'"), text("1", "1"),
             "#0", "");
    // The first column may be any expression, here a count. It includes an item that the view does
    // not list: the view shows four materials in sheet 1, and the count is 5.
    addQuery("lookup value of an expression",
             korva::BuscaValorSql("korva_pcp.ficha_tecnica_item", "count(1)", "id_ficha_tecnica", "tipo = 'M'"),
             text("1", "1"), "#0", "5");

    // List 5 had two entries, and list 1 with its two entries must stay.
    addStatement("value list delete", korva::ExcluiClausulaInSql(), {{"Chave", 5}}, 2,
                 "select chave, count(*) n from korva.clausula_in group by chave order by chave", "CHAVE|N", "1|2");
    // The value is text in all three forms, and the chosen column decides how it is converted. The
    // subquery shows that the "2" was stored as a number that can be matched with a key.
    addStatement("value list insert of a number", korva::InsereClausulaInSql(korva::ClausulaInColuna::Numero), {{"CHAVE", 7}, {"DADOS", "2"}}, 1,
                 "select f.descricao from korva_pcp.ficha_tecnica f "
                 "where f.id_ficha_tecnica in (select numero from korva.clausula_in where chave = 7)",
                 "DESCRICAO", "Assento");
    // The date text is read day first: "05/03/2025" is 5 March. The two columns that were not
    // chosen must stay null.
    addStatement("value list insert of a date", korva::InsereClausulaInSql(korva::ClausulaInColuna::Data), {{"CHAVE", 7}, {"DADOS", "05/03/2025"}}, 1,
                 "select data, numero, caracter from korva.clausula_in where chave = 7", "DATA|NUMERO|CARACTER",
                 "2025-03-05 00:00:00|NULL|NULL");
    // A text is stored as it stands, so the leading zeros of "0012" must not be lost to a number
    // conversion.
    addStatement("value list insert of a text", korva::InsereClausulaInSql(korva::ClausulaInColuna::Caracter), {{"CHAVE", 7}, {"DADOS", "0012"}}, 1,
                 "select caracter, numero, data from korva.clausula_in where chave = 7", "CARACTER|NUMERO|DATA",
                 "0012|NULL|NULL");
}

void serverRoutineRows()
{
    // A 1 forbids the operation. A user with nothing recorded, like "ninguem", gets three zeros
    // and so no restriction.
    const QString rights = QStringLiteral("NO_INSERT|NO_UPDATE|NO_DELETE");
    const QString user = QStringLiteral("USUARIO");
    // The user name comes from the session context and not from a parameter, so each of these rows
    // needs the context step first.
    addQuery("rights, user without restrictions", QStringList{korva::forms::UserRights::Statement}, {}, rights, "0|0|0", Order::AsGiven,
             {contextStep(user, "ana")});
    addQuery("rights, user who may neither insert nor delete", QStringList{korva::forms::UserRights::Statement}, {}, rights, "1|0|1", Order::AsGiven,
             {contextStep(user, "BRUNO")});
    addQuery("rights, user who may not change", QStringList{korva::forms::UserRights::Statement}, {}, rights, "0|1|0", Order::AsGiven,
             {contextStep(user, "carla")});
    addQuery("rights, unknown user", QStringList{korva::forms::UserRights::Statement}, {}, rights, "0|0|0", Order::AsGiven,
             {contextStep(user, "ninguem")});

    // A known pattern inside the error text is replaced by a message for the user. When nothing
    // matches, the text comes back unchanged, as the next row shows.
    addQuery("error message of a known error", korva::MensagemErroSql(),
             text("1", "ORA-00001: unique constraint (KORVA_PCP.PK_FICHA_TECNICA) violated"), "MENSAGEM",
             QStringLiteral("Já existe um registro com os mesmos dados.\nVerifique os valores informados."));
    addQuery("error message of an unknown error", korva::MensagemErroSql(), text("1", "Falha inesperada no servidor"),
             "MENSAGEM", "Falha inesperada no servidor");
    // The words would resemble a known constraint error if case were ignored. They must come back
    // as they are, so the pattern match must not fall back on a LIKE that ignores case.
    addQuery("error message patterns keep their case", korva::MensagemErroSql(), text("1", "unique CONSTRAINT FAILED: x"),
             "MENSAGEM", "unique CONSTRAINT FAILED: x");

    const QString listColumns = QStringLiteral("CODIGO_EMPRESA|DATA|CHAVE|ESPECIE|DOCUMENTO|DESCRICAO");
    // The first description is "Conta " and 244 letters, 250 characters in all, which is the
    // length that must be read back.
    const QString listRows = QStringLiteral("1|2025-03-05 00:00:00|76|NF Entrada|000045|Conta ") + QString(244, QLatin1Char('x'))
                             + QStringLiteral(";1|2025-03-06 09:00:00|77|NF Saída|000123|Centro de custo não informado");
    addQuery("accounting inconsistencies, nothing recorded", korva::QInconsistenciaSql(), {}, listColumns, "");
    addStatement("accounting inconsistencies, record", QStringList{korva::GravaInconsistenciaSql()}, {}, AnyCount,
                 joined(korva::QInconsistenciaSql()), listColumns, listRows);
    // The setup records the inconsistencies first, so that there is something to clear. The reset
    // empties the recorded rows but leaves the pending entry alone.
    addStatement("accounting inconsistencies, reset", QStringList{korva::ZeraInconsistenciaSql()}, {}, AnyCount,
                 "select (select count(*) from korva_fis.inconsistencia_contabilizacao) gravadas,\n"
                 "       (select count(*) from korva_fis.inconsistencia_pendente) pendentes from dual",
                 "GRAVADAS|PENDENTES", "0|1", {step(QStringList{korva::GravaInconsistenciaSql()})});
}

// ---------------------------------------------------------------- behaviour around the statements

void edgeRows()
{
    // A parent-child cycle cannot be reached from a top-level item: Oracle leaves its
    // members out of the walk, without error.
    const QVariantList detachedCycle{
        step({"update korva_pcp.ficha_tecnica_item set id_ficha_tecnica_item_pai = 13 where id_ficha_tecnica_item = 12"})};
    // Item 12 is put below its own child 13. Both disappear from the view, while 11 and its other
    // child 19 stay.
    addQuery("cycle, item view leaves the cycle out", sheets::QItemSql(), num("id_ficha_tecnica", 1),
             "LEVEL|ID_FICHA_TECNICA_ITEM", "1|14;1|11;1|17;1|15;1|16;2|19", Order::AsGiven, detachedCycle);
    // Items 23 and 24 form the cycle here, and 25 goes with them because it hangs below 23. Only
    // the top-level items 21 and 22 remain.
    addQuery("cycle, component items leave the cycle out", sheets::QItemComponenteSql(),
             {{"id_ficha_tecnica", 2.0}, {"parametro_level", 0.0}}, "LEVEL#2|ID_FICHA_TECNICA_ITEM", "1|21;1|22",
             Order::Engine,
             {step({"update korva_pcp.ficha_tecnica_item set id_ficha_tecnica_item_pai = 24 where id_ficha_tecnica_item = 23"})});

    addQuery("bind, empty text is null", {"select nvl(:texto, 'nulo') r, decode(:texto, null, 'sim', 'nao') d from dual"},
             text("texto", ""), "R|D", "nulo|sim");
    // One value serves both places: 2 + 2 * 10 is 22.
    addQuery("bind, a name used twice", {"select :a + :a * 10 r from dual"}, num("a", 2), "R", "22");
    // An empty text in the statement itself is null too, so even its length is null and not 0.
    addQuery("result, empty text is null", {"select '' r, nvl('', 'vazio') v, length('') l from dual"}, {}, "R|V|L",
             "NULL|vazio|NULL");
    // In standard SQL one null makes the whole concatenation null. Oracle skips nulls, so the
    // blank remains in the first column, and only two nulls together give null.
    addQuery("result, concatenation skips null", {"select null || ' ' || null a, null || null b from dual"}, {}, "A|B",
             " |NULL");
    // Joined to text, a whole number must not gain a decimal part: 1.0 becomes "1" and not "1.0".
    addQuery("result, numbers joined to text", {"select 1 || ' KG' a, 2.5 || ' PC' b, 1.0 || '' c from dual"}, {},
             "A|B|C", "1 KG|2.5 PC|1");
    // Oracle writes a fraction below one without the leading zero when it turns it into text, so
    // 0.5 becomes ".5".
    addQuery("result, a fraction below one joined to text", {"select 0.5 || ' KG' a, 0.25 || '' b from dual"}, {},
             "A|B", ".5 KG|.25");
    addQuery("result, decode without a match nor a default", {"select decode('X', 'P', 'Produto Acabado', 'C', 'Componente') d from dual"},
             {}, "D", "NULL");
    addQuery("result, numeric text compares with numbers",
             {"select count(*) n from korva_pcp.ficha_tecnica where codigo_ficha_tecnica = '1002'"}, {}, "N", "1");
}

} // namespace

// Runs the statements against a database that init() fills again for each data row. The helpers
// above add rows to a test table, and runCase carries one out: setup steps, then the statement,
// then the comparison. sequences(), serverClock() and rejected() do not fit that pattern, because
// their results vary or are errors, and they have their own bodies. A new statement needs only a
// row in the matching helper.
class TestModuleStatements : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moduleStatements_data();
    void moduleStatements();
    void aroundStatements_data();
    void aroundStatements();
    void sequences_data();
    void sequences();
    void serverClock();
    void rejected_data();
    void rejected();

private:
    void runCase();
    void runSetup(const QVariantList &setup);
    QString queryRows(const QString &sql, const korva::db::Params &params, const QString &columns);

    // Owns the database of the current data row and is empty between cleanup() and the next
    // init().
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
};

void TestModuleStatements::init()
{
    // The data set is loaded for each data row, not once per run. Rows that delete or change data
    // therefore cannot influence others, and each row can be run alone.
    KORVA_OPEN_TEST_DATABASE(m_fixture, korva::test::loadTechnicalSheetData);
}

void TestModuleStatements::cleanup()
{
    m_fixture.reset();
}

void TestModuleStatements::runSetup(const QVariantList &setup)
{
    // The steps run in the order given, as later ones build on earlier ones: reportTreeSetup, for
    // example, empties its list before filling it. A step with neither "prepare" nor "context" is
    // taken as SQL.
    for (const QVariant &entry : setup) {
        const QVariantMap map = entry.toMap();
        if (map.contains(QStringLiteral("prepare"))) {
            // Without this, a statement that draws its own keys could be given a number the data
            // set already uses and fail on a duplicate key.
            korva::test::advanceSequencesPastKeys(m_fixture->db());
            continue;
        }
        if (map.contains(QStringLiteral("context"))) {
            m_fixture->db().engine().setContext(QStringLiteral("KORVA"), map.value(QStringLiteral("context")).toString(),
                                                map.value(QStringLiteral("value")));
            continue;
        }
        m_fixture->db().execSql(map.value(QStringLiteral("sql")).toString(),
                                toParams(map.value(QStringLiteral("params")).toMap()));
    }
}

QString TestModuleStatements::queryRows(const QString &sql, const korva::db::Params &params, const QString &columns)
{
    // The cursor is read to text and closed before returning, so no open query is left when the
    // next statement runs.
    auto cursor = m_fixture->db().openQuery(sql, params);
    return rowsText(*cursor, columns);
}

void TestModuleStatements::runCase()
{
    // QFETCH reads the current data row, so it works in a helper as well. QFAIL and QCOMPARE,
    // however, return from this function only. The callers do nothing after it, and any code added
    // there would still run after a failure.
    QFETCH(QVariantList, setup);
    QFETCH(QStringList, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, columns);
    QFETCH(QString, expected);
    QFETCH(bool, engineOrder);
    QFETCH(int, affected);
    QFETCH(QString, check);
    QFETCH(QString, checkColumns);
    QFETCH(QString, checkExpected);

    // Names the step in progress, so that a failure message tells a broken setup from a broken
    // statement or follow-up query.
    QString stage = QStringLiteral("setup");
    QString actual;
    qint64 rows = 0;
    // An exception that left the test function would end the whole program. Caught here, it fails
    // one data row and the others still run.
    try {
        runSetup(setup);
        stage = QStringLiteral("statement");
        if (affected == Query) {
            actual = queryRows(joined(sql), toParams(params), columns);
        } else {
            // The follow-up query runs only if the statement did not throw, and on the same
            // connection, so it sees the effect just written.
            rows = m_fixture->db().execSql(joined(sql), toParams(params));
            stage = QStringLiteral("follow-up query");
            actual = queryRows(check, {}, checkColumns);
        }
    } catch (const std::exception &e) {
        QFAIL(qPrintable(stage + QStringLiteral(": ") + QString::fromUtf8(e.what())));
    }

    if (affected == Query) {
        // When the order is left to the engine, both sides are sorted in the same way, so the
        // expected text may list its rows in any order.
        QCOMPARE(engineOrder ? sortedRows(actual) : actual, engineOrder ? sortedRows(expected) : expected);
        return;
    }
    // Blocks report no meaningful count, so for AnyCount only the follow-up rows below decide.
    if (affected != AnyCount)
        QCOMPARE(rows, qint64(affected));
    QCOMPARE(actual, checkExpected);
}

void TestModuleStatements::moduleStatements_data()
{
    // The columns must exist before the first newRow. A new group of rows takes effect only when
    // its function is called in this list.
    addColumns();
    sheetListRows();
    filterRows();
    itemViewRows();
    itemTreeRows();
    itemRuleRows();
    sheetEditorRows();
    itemWriteRows();
    itemEditorRows();
    searchRows();
    documentRows();
    reportRows();
    copyRows();
    batchRows();
    sessionRows();
    serverRoutineRows();
}

void TestModuleStatements::moduleStatements()
{
    runCase();
}

void TestModuleStatements::aroundStatements_data()
{
    addColumns();
    edgeRows();
}

void TestModuleStatements::aroundStatements()
{
    runCase();
}

void TestModuleStatements::sequences_data()
{
    QTest::addColumn<QString>("sequence");
    for (const char *name : {"korva_pcp.sq_ficha_tecnica", "korva_pcp.sq_ficha_tecnica_item",
                             "korva_pcp.sq_ficha_tecnica_unidade", "korva_pcp.sq_ficha_tecnica_processo",
                             "korva_pcp.sq_ficha_tecnica_item_sub", "korva_pcp.sq_ficha_tecnica_cor",
                             "korva_pcp.sq_ficha_tecnica_item_cor"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // The name arrives with blanks on both sides and must lead to the same sequence as the trimmed
    // one.
    QTest::newRow("name with blanks around it") << QStringLiteral("  korva_pcp.sq_ficha_tecnica_item  ");
}

// ProximoSequencial: every call gives the next number of the sequence.
void TestModuleStatements::sequences()
{
    QFETCH(QString, sequence);
    const QString sql = joined(korva::ProximoSequencialSql(sequence));
    qint64 first = 0;
    qint64 second = 0;
    try {
        auto cursor = m_fixture->db().openQuery(sql);
        // Checks the name because the value is read through it below; indexOf gives a negative
        // number for an unknown column.
        QVERIFY(cursor->indexOf(QStringLiteral("SEQUENCIAL")) >= 0);
        QVERIFY(cursor->next());
        first = cursor->value(cursor->indexOf(QStringLiteral("SEQUENCIAL"))).toLongLong();
        // Closes the first cursor before the statement runs again, so that the second number comes
        // from a new execution.
        cursor.reset();
        cursor = m_fixture->db().openQuery(sql);
        QVERIFY(cursor->next());
        second = cursor->value(0).toLongLong();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QVERIFY(first > 0);
    // A gap would mean that the statement draws more than one number per call.
    QCOMPARE(second, first + 1);
}

// DataHoraServidor: the server's local date and time, within the module's own tolerance.
void TestModuleStatements::serverClock()
{
    QVariant value;
    try {
        auto cursor = m_fixture->db().openQuery(joined(korva::DataHoraServidorSql()));
        QVERIFY(cursor->indexOf(QStringLiteral("Data")) >= 0);
        QVERIFY(cursor->next());
        value = cursor->value(cursor->indexOf(QStringLiteral("Data")));
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    // The value must arrive as a date and time. SQLite has no such type of its own, so a plain
    // text here would mean that the layer did not convert it.
    QCOMPARE(value.typeId(), int(QMetaType::QDateTime));
    // Both times are local, and the distance counts in either direction. The limit is 3 * 3600 =
    // 10,800 seconds, so a database server in a time zone further away than three hours fails
    // here.
    const qint64 apart = std::abs(value.toDateTime().secsTo(QDateTime::currentDateTime()));
    QVERIFY2(apart <= 3 * 3600, qPrintable(value.toDateTime().toString(Qt::ISODate)));
}

void TestModuleStatements::rejected_data()
{
    QTest::addColumn<QVariantList>("setup");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("errorPattern");

    // The patterns are regular expressions matched without regard to case. Their alternatives
    // allow for the different wordings of the engines, so one row serves them all.
    const QString loop = QStringLiteral("loop|cycl|ciclo");
    // The walk starts at item 12, inside the cycle 12, 13, 12, so it would never end and must be
    // reported. In edgeRows the walk starts at the top and never gets into the cycle, which is why
    // the same update is no error there.
    QTest::newRow("cycle below the origin of a drop")
        << QVariantList{step({"update korva_pcp.ficha_tecnica_item set id_ficha_tecnica_item_pai = 13 "
                              "where id_ficha_tecnica_item = 12"})}
        << joined(sheets::DropBelowOriginSql()) << QVariantMap{{"origem", 12.0}, {"destino", 11.0}} << loop;
    QTest::newRow("item that is its own parent")
        << QVariantList{step({"update korva_pcp.ficha_tecnica_item set id_ficha_tecnica_item_pai = 13 "
                              "where id_ficha_tecnica_item = 13"})}
        << joined(sheets::DropBelowOriginSql()) << QVariantMap{{"origem", 13.0}, {"destino", 11.0}} << loop;
    // From here to CONNECT BY without PRIOR, the statements use Oracle constructs that the layer
    // does not translate. The error has to name the construct, rather than pass on a vague syntax
    // error from the engine.
    QTest::newRow("MODEL clause") << QVariantList{}
                                  << QStringLiteral("SELECT d, x FROM dual MODEL DIMENSION BY (0 d) MEASURES (1 x) "
                                                    "RULES (x[0] = 2)")
                                  << QVariantMap{} << QStringLiteral("MODEL");
    QTest::newRow("PIVOT clause") << QVariantList{}
                                  << QStringLiteral("SELECT * FROM (SELECT tipo, id_ficha_tecnica FROM "
                                                    "korva_pcp.ficha_tecnica) PIVOT (count(id_ficha_tecnica) FOR tipo "
                                                    "IN ('P' AS p, 'C' AS c))")
                                  << QVariantMap{} << QStringLiteral("PIVOT");
    // The (+) mark is escaped in the pattern, because parentheses and plus have a meaning of their
    // own in a regular expression.
    QTest::newRow("outer join inside OR")
        << QVariantList{}
        << QStringLiteral("select f.id_ficha_tecnica from korva_pcp.ficha_tecnica f, korva_pcp.cor c "
                          "where c.id_cor (+) = f.id_cor or f.fator > 1")
        << QVariantMap{} << QStringLiteral("\\(\\+\\)");
    QTest::newRow("outer join on both sides")
        << QVariantList{}
        << QStringLiteral("select f.id_ficha_tecnica from korva_pcp.ficha_tecnica f, korva_pcp.cor c "
                          "where c.id_cor (+) = f.id_cor (+)")
        << QVariantMap{} << QStringLiteral("\\(\\+\\)");
    QTest::newRow("CONNECT BY without PRIOR") << QVariantList{}
                                              << QStringLiteral("select level from dual connect by level <= 3")
                                              << QVariantMap{} << QStringLiteral("PRIOR|CONNECT BY");
    QTest::newRow("malformed statement") << QVariantList{} << QStringLiteral("select * from dual where 1 = = 1")
                                         << QVariantMap{} << QStringLiteral("syntax error|incomplete input");
    QTest::newRow("unbalanced parenthesis") << QVariantList{}
                                            << QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica where (tipo = 'P'")
                                            << QVariantMap{} << QStringLiteral("syntax error|incomplete input");
    // The first alternative is SQLite's wording and the second PostgreSQL's. Both must contain the
    // name that was not found.
    QTest::newRow("unknown table") << QVariantList{} << QStringLiteral("select * from korva_pcp.nao_existe")
                                   << QVariantMap{} << QStringLiteral("no such table.*nao_existe|relation.*nao_existe.*does not exist");
    QTest::newRow("unknown column") << QVariantList{} << QStringLiteral("select coluna_inexistente from dual")
                                    << QVariantMap{} << QStringLiteral("no such column.*coluna_inexistente|column.*coluna_inexistente.*does not exist");
    QTest::newRow("unknown sequence") << QVariantList{} << joined(korva::ProximoSequencialSql("korva_pcp.sq_nao_existe"))
                                      << QVariantMap{} << QStringLiteral("sq_nao_existe");
    // QItemSql needs id_ficha_tecnica. Leaving it out has to give an error that names the
    // parameter, not a silent null that returns no rows.
    QTest::newRow("parameter without a value") << QVariantList{} << joined(sheets::QItemSql()) << QVariantMap{}
                                               << QStringLiteral("id_ficha_tecnica");
}

// Statements the layer refuses: the error names what went wrong, nothing hangs.
void TestModuleStatements::rejected()
{
    QFETCH(QVariantList, setup);
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, errorPattern);

    try {
        // The setup is tried separately: an error raised there must fail the test and not pass for
        // the expected refusal.
        runSetup(setup);
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("setup: ") + QString::fromUtf8(e.what())));
    }
    QString error;
    try {
        // Queries and other statements go through different calls, and the first word decides. A
        // query starting with "with" would be taken for a statement.
        const bool isQuery = sql.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive);
        // The rows are read as well as the query opened, since an engine may report an error such
        // as a loop only while fetching. "#0" takes the first column whatever its name.
        if (isQuery)
            queryRows(sql, toParams(params), QStringLiteral("#0"));
        else
            m_fixture->db().execSql(sql, toParams(params));
    } catch (const korva::db::DatabaseError &e) {
        // Only a DatabaseError counts as a refusal. Any other exception fails the test in the
        // branch below, even if its text would match the pattern.
        error = e.message();
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("not a database error: ") + QString::fromUtf8(e.what())));
    }
    // The text stays empty if nothing was thrown, so this also requires a refusal to carry a
    // message.
    QVERIFY2(!error.isEmpty(), "the statement was accepted");
    const QRegularExpression pattern(errorPattern, QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(pattern.match(error).hasMatch(), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestModuleStatements)
#include "tst_modulestatements.moc"
