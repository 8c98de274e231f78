/*
 * Sets up a database with linked product sheets for tests and wires it to the global data module
 * and search object. The constructor passes the test connection to the module's Database1, loads
 * the rows through it and then opens the list query, so db() and the list share one connection.
 * Tests mark sheets in the list, then read back list rows, shown messages or query results as
 * plain text. The destructor undoes the wiring in an order that keeps pointers from outliving what
 * they point to.
 */
#include "BatchSheetsFixture.h"

#include "CursorText.h"
#include "Database.h"
#include "Field.h"
#include "ScriptedMessageService.h"
#include "TechnicalSheetData.h"
#include "U_Datamodule_Library.h"

namespace korva::test {

namespace {

// Makes keys and amounts doubles, so that n(1) does not become an int variant.
QVariant n(double value)
{
    return QVariant(value);
}

QStringList sheetColumns()
{
    // The order has to match the seven values that sheet() returns, because insertRows gets names
    // and values as separate lists.
    return {QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("TIPO"),
            QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR"),
            QStringLiteral("ID_COR")};
}

QVariantList sheet(double id, const char *tipo, const QString &description, const QVariant &colour = {})
{
    // The code is the id plus 1000, so sheet 5 has code 1005 and a test that mixes up id and code
    // fails. Without a colour argument the last value is an invalid QVariant.
    return {n(id), n(1000 + id), QString::fromLatin1(tipo), description, QStringLiteral("PC"), n(1), colour};
}

// Every item differs from the others in its quantities, so that a column changed
// on the wrong row shows.
SheetItem material(double id, double sheet, double code, const QString &unit, const QVariant &parent = {})
{
    // Item 12 gets quantity 1.2 and real consumption 1.5. Fields not named here keep the defaults
    // of SheetItem.
    return {.id = id, .sheet = sheet, .parent = parent, .material = code, .unidade = unit, .quantidade = id / 10.0,
            .consumoReal = id / 8.0, .real = "U", .processo = n(10), .sequencia = n(id), .formaConsumo = "P",
            .alteracaoProducao = 1};
}

SheetItem component(double id, double sheet, double componentSheet, const QVariant &parent = {})
{
    // Other divisors than for materials: item 14 gets 2.8 and 3.5. The component is the id of
    // another sheet, which is how sheets nest.
    return {.id = id, .sheet = sheet, .tipo = "C", .parent = parent, .component = componentSheet,
            .unidade = QStringLiteral("PC"), .quantidade = id / 5.0, .previsto = "U", .consumoReal = id / 4.0,
            .real = "P", .processo = n(20), .especie = "E", .geraItemSubOp = 1};
}

SheetItem group(double id, double sheet, const QString &title)
{
    return {.id = id, .sheet = sheet, .tipo = "G", .descricao = title, .quantidade = 0, .consumoReal = 0,
            .especie = "I", .formaConsumo = "P"};
}

void masterData(korva::db::Database &db)
{
    // Units go in before the materials that name them. Of the materials, 104 and 105 are used only
    // by the detail rows of sheet 1, and no row loaded here refers to 302.
    insertUnits(db);
    insertMaterials(db, {{n(100), QStringLiteral("Aço inox"), QStringLiteral("KG")},
                         {n(101), QStringLiteral("Parafuso M6"), QStringLiteral("PC")},
                         {n(102), QStringLiteral("Espuma D33"), QStringLiteral("KG")},
                         {n(103), QStringLiteral("Fita adesiva"), QStringLiteral("M")},
                         {n(104), QStringLiteral("Fita dupla face"), QStringLiteral("M")},
                         {n(105), QStringLiteral("Tinta azul"), QStringLiteral("L")},
                         {n(300), QStringLiteral("Cola PVA"), QStringLiteral("L")},
                         {n(301), QStringLiteral("Cola contato"), QStringLiteral("L")},
                         {n(302), QStringLiteral("Cola instantânea"), QStringLiteral("L")}});
    insertRows(db, QStringLiteral("korva_pcp.cor"), {QStringLiteral("ID_COR"), QStringLiteral("DESCRICAO")},
               {{n(1), QStringLiteral("Azul")}, {n(2), QStringLiteral("Vermelho")}});
    insertRows(db, QStringLiteral("korva_pcp.processo"), {QStringLiteral("ID_PROCESSO"), QStringLiteral("DESCRICAO")},
               {{n(10), QStringLiteral("Corte")}, {n(20), QStringLiteral("Montagem")}});
}

void sheetDetails(korva::db::Database &db)
{
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
               {QStringLiteral("ID_FICHA_TECNICA_UNIDADE"), QStringLiteral("ID_FICHA_TECNICA"),
                QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")},
               {{n(1), n(1), QStringLiteral("CX"), n(12)}});
    // The two processes of sheet 1 have opposite values in every flag and different order numbers,
    // so swapped rows or columns show up.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_processo"),
               {QStringLiteral("ID_FICHA_TECNICA_PROCESSO"), QStringLiteral("ID_FICHA_TECNICA"),
                QStringLiteral("ID_PROCESSO"), QStringLiteral("AGRUPAR_ORDEM_PRODUCAO"),
                QStringLiteral("AGRUPAR_COMPONENTE"), QStringLiteral("AGRUPAR_COR"),
                QStringLiteral("EXIBIR_MATERIA_PRIMA"), QStringLiteral("ORDEM")},
               {{n(1), n(1), n(10), n(0), n(1), n(0), n(0), n(1)}, {n(2), n(1), n(20), n(1), n(0), n(1), n(1), n(2)}});
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_cor"),
               {QStringLiteral("ID_FICHA_TECNICA_COR"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("ID_COR")},
               {{n(1), n(1), n(1)}});
    // Refers to item 12, and the colour row below to item 13, so the items have to be loaded
    // before this function runs.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM_SUB"), QStringLiteral("ID_FICHA_TECNICA_ITEM"),
                QStringLiteral("CODIGO_MATERIAL")},
               {{n(1), n(12), n(105)}});
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM_COR"), QStringLiteral("ID_FICHA_TECNICA_ITEM"),
                QStringLiteral("ID_COR"), QStringLiteral("CODIGO_MATERIAL")},
               {{n(1), n(13), n(1), n(104)}});
}

QStringList listSql()
{
    // The (+) is Oracle's outer join: it keeps the six sheets without a colour in the list. The
    // column imprimir is a constant 0 and not stored in a table, so marks live only in the open
    // query.
    return {QStringLiteral("select /*PRG#7206*/"),
            QStringLiteral("       v.*,"),
            QStringLiteral("       0 imprimir"),
            QStringLiteral("  from ("),
            QStringLiteral("        select F.*,"),
            QStringLiteral("               decode(F.tipo, 'P', 'Produto Acabado', 'C', 'Componente') descricao_tipo,"),
            QStringLiteral("               C.descricao descricao_cor"),
            QStringLiteral("          from korva_pcp.cor C,"),
            QStringLiteral("               korva_pcp.ficha_tecnica F"),
            QStringLiteral("         where C.id_cor (+)   = F.id_cor"),
            QString(),
            QStringLiteral("        ) v")};
}

} // namespace

BatchSheetsFixture::BatchSheetsFixture()
{
    m_database.open();
    // One session per connection: the module's own takes it over.
    m_database.db().setHandle(nullptr);
    // Has to exist before loadSheets and the list query, since both reach the database through
    // db(), which dereferences this pointer.
    m_dataModule = std::make_unique<korva::TDataModule_Library>(QString());
    korva::DataModule_Library = m_dataModule.get();
    m_dataModule->Database1.setHandle(&m_database.connection());
    m_search = std::make_unique<Search>();
    korva::F_PesquisaGlobal5 = m_search.get();
    loadSheets();
    // Created and opened last, so that its select runs over rows already loaded.
    m_list = std::make_unique<korva::db::Query>(&db());
    m_list->setObjectName(QStringLiteral("MainTable"));
    m_list->setSql(listSql());
    m_list->setCachedUpdates(true);
    m_list->open();
}

BatchSheetsFixture::~BatchSheetsFixture()
{
    // The list goes first because it holds a pointer to the module's Database1. Each global is
    // cleared before its object is destroyed, and the module gives up the connection, which comes
    // from m_database, before it goes itself.
    m_list.reset();
    korva::F_PesquisaGlobal5 = nullptr;
    m_search.reset();
    korva::DataModule_Library = nullptr;
    m_dataModule->Database1.setHandle(nullptr);
    m_dataModule.reset();
}

korva::db::Database &BatchSheetsFixture::db()
{
    return m_dataModule->Database1;
}

void BatchSheetsFixture::loadSheets()
{
    // Rows that others refer to go in first: master data, sheets, items, then details. The
    // sequences are advanced last, when the fixed keys are all in place, so that generated keys do
    // not collide with them.
    korva::db::Database &database = db();
    masterData(database);
    insertRows(database, QStringLiteral("korva_pcp.ficha_tecnica"), sheetColumns(),
               {sheet(1, "P", QStringLiteral("Cadeira"), n(1)), sheet(2, "C", QStringLiteral("Assento")),
                sheet(3, "C", QStringLiteral("Parafusaria")), sheet(4, "C", QStringLiteral("Espuma")),
                sheet(5, "P", QStringLiteral("Mesa"), n(2)), sheet(6, "C", QStringLiteral("Estofado")),
                sheet(7, "C", QStringLiteral("Parafusaria inox")), sheet(8, "P", QStringLiteral("Banco"))});
    const QString kg = QStringLiteral("KG"), m = QStringLiteral("M"), l = QStringLiteral("L");
    // The tens digit of an item id is its sheet. Sheet 1 uses sheet 3 both directly (item 15) and
    // through 2, 4 and 3 (items 14, 22, 42), so a walk through the components meets it twice.
    // Group 11 stands before its children 12 and 15. Sheets 7 and 8 have no components.
    insertItems(database,
                {group(11, 1, QStringLiteral("Estrutura")), material(12, 1, 100, kg, n(11)), material(13, 1, 100, kg),
                 component(14, 1, 2), component(15, 1, 3, n(11)), material(16, 1, 103, m),
                 material(21, 2, 102, kg), component(22, 2, 4), material(23, 2, 103, m),
                 material(31, 3, 101, QStringLiteral("PC")), material(32, 3, 103, m),
                 material(41, 4, 102, kg), component(42, 4, 3), material(43, 4, 103, m),
                 component(51, 5, 3), material(52, 5, 100, kg), material(53, 5, 103, m),
                 component(61, 6, 2), material(62, 6, 300, l), material(63, 6, 301, l),
                 material(71, 7, 101, QStringLiteral("PC")), material(81, 8, 301, l)});
    sheetDetails(database);
    advanceSequencesPastKeys(database);
}

void BatchSheetsFixture::markInList(double sheet)
{
    // Looks up the id, not the code, and throws on a miss so that a wrong id in a test does not
    // mark whichever row is current. The cursor stays on the marked row.
    if (!m_list->locate(QStringLiteral("ID_FICHA_TECNICA"), sheet))
        throw std::logic_error("no such sheet in the list");
    m_list->edit();
    m_list->fieldByName(QStringLiteral("IMPRIMIR")).setValue(1);
    m_list->post();
}

QString BatchSheetsFixture::listRows() const
{
    QStringList rows;
    const korva::db::Query &q = *m_list;
    const int code = q.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).index();
    const int description = q.fieldByName(QStringLiteral("DESCRICAO")).index();
    const int mark = q.fieldByName(QStringLiteral("IMPRIMIR")).index();
    // Reads by row index instead of stepping the cursor. Sorting the texts then makes the result
    // independent of the fetch order, as the select has no ORDER BY.
    for (int row = 0; row < q.recordCount(); ++row)
        rows << korva::db::Field::textOf(q.rowValue(row, code)) + u'|' + korva::db::Field::textOf(q.rowValue(row, description))
                    + u'|' + korva::db::Field::textOf(q.rowValue(row, mark));
    rows.sort();
    return rows.join(u';');
}

QStringList BatchSheetsFixture::messages(std::optional<korva::ui::MessageKind> kind)
{
    QStringList texts;
    // Without a kind every message passes, in the order of shown(); errors() and warnings() only
    // fix the kind.
    for (const korva::ui::ShownMessage &message : m_ui.messages().shown())
        if (!kind || message.kind == *kind)
            texts << message.text;
    return texts;
}

QStringList BatchSheetsFixture::errors()
{
    return messages(korva::ui::MessageKind::Error);
}

QStringList BatchSheetsFixture::warnings()
{
    return messages(korva::ui::MessageKind::Warning);
}

QString BatchSheetsFixture::rows(const QString &sql, const QString &columns)
{
    // Queries through the module's database, so it uses the same connection as the list. The
    // cursor has to live until rowsText has read it.
    auto cursor = db().openQuery(sql);
    return rowsText(*cursor, columns);
}

} // namespace korva::test
