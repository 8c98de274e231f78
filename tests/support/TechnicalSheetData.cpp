/*
 * Fills a test database with a small fixed set of technical sheets and the rows around them,
 * including references that lead nowhere. loadTechnicalSheetData() runs the group helpers in one
 * transaction, and their rows all end in insertRows(), which builds an INSERT with named binds;
 * items first pass through insertItems(), which turns records into rows. Keys are literals and not
 * drawn from the sequences, so a test whose code draws new keys calls advanceSequencesPastKeys()
 * after loading. That call runs in a transaction of its own and reads the highest keys the load
 * has left.
 */
#include "TechnicalSheetData.h"

#include "Database.h"
#include "Params.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace korva::test {

namespace {

// Keys and codes are bound as double just like quantities, so n(1) and n(2.5) give variants of the
// same type.
QVariant n(double value)
{
    return QVariant(value);
}

void masterData(korva::db::Database &db)
{
    // Units come first because the materials name them. The five materials use five different
    // units, so a unit read from the wrong material shows up.
    insertUnits(db);
    // Material 999 is named by an item but has no row.
    insertMaterials(db, {{n(100), QStringLiteral("Aço inox"), QStringLiteral("KG")},
                         {n(101), QStringLiteral("Parafuso M6"), QStringLiteral("PC")},
                         {n(102), QStringLiteral("Tinta azul"), QStringLiteral("L")},
                         {n(103), QStringLiteral("Caixa papelão"), QStringLiteral("CX")},
                         {n(104), QStringLiteral("Fita adesiva"), QStringLiteral("M")}});
    insertRows(db, QStringLiteral("korva_pcp.cor"), {QStringLiteral("ID_COR"), QStringLiteral("DESCRICAO")},
               {{n(1), QStringLiteral("Azul")}, {n(2), QStringLiteral("Vermelho")}, {n(3), QStringLiteral("Verde")}});
    // Process 77 is named by a sheet process but has no row.
    insertRows(db, QStringLiteral("korva_pcp.processo"), {QStringLiteral("ID_PROCESSO"), QStringLiteral("DESCRICAO")},
               {{n(10), QStringLiteral("Corte")}, {n(20), QStringLiteral("Montagem")}, {n(30), QStringLiteral("Pintura")}});
}

// 1 Cadeira: finished product, FATOR 1, unit PC, colour Azul; items on three levels.
// 2 Assento: component, FATOR 2.5, unit PC, no colour, one alternative unit.
// 3 Parafusaria: component without FATOR and unit; its colour 9 does not exist.
// 4 Mesa: finished product without items, FATOR 3, colour Vermelho.
void sheets(korva::db::Database &db)
{
    // An invalid QVariant stands for NULL in the rows below.
    const QVariant none;
    // Codes are the key plus 1000, so a query that confuses the two finds nothing. Colour 9 on
    // sheet 3 dangles because masterData() stops at colour 3.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica"),
               {QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("TIPO"),
                QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR"),
                QStringLiteral("CAMINHO_DOCUMENTO"), QStringLiteral("ID_COR")},
               {{n(1), n(1001), QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("PC"), n(1), none, n(1)},
                {n(2), n(1002), QStringLiteral("C"), QStringLiteral("Assento"), QStringLiteral("PC"), n(2.5), none, none},
                {n(3), n(1003), QStringLiteral("C"), QStringLiteral("Parafusaria"), none, none, none, n(9)},
                {n(4), n(1004), QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("KG"), n(3),
                 QStringLiteral("C:\\docs\\mesa.pdf"), n(2)}});
}

// Fixes ESPECIE to "E" and TIPO_EMBALAGEM to "P" for every item built here; the fields not named
// keep the defaults of SheetItem. Designated initializers must follow the order in which SheetItem
// declares its fields, so reordering that struct breaks this function.
SheetItem item(double id, double sheet, const char *tipo, const QVariant &parent, const QVariant &material,
               const QVariant &component, const QVariant &description, const QVariant &unit, double quantity,
               const char *plannedKind, double realConsumption, const char *realKind, const QVariant &process,
               const QVariant &colour, const QVariant &sequence)
{
    return {.id = id, .sheet = sheet, .tipo = tipo, .parent = parent, .material = material, .component = component,
            .descricao = description, .unidade = unit, .quantidade = quantity, .previsto = plannedKind,
            .consumoReal = realConsumption, .real = realKind, .processo = process, .cor = colour,
            .sequencia = sequence, .especie = "E", .embalagem = QStringLiteral("P")};
}

// Sheet 1 as a tree (LEVEL, TIPO, SEQUENCIA):
//   14 C -> sheet 2        11 G Estrutura          17 M 999 seq 1 (no material row)
//                            19 C -> sheet 3       15 M 100 seq 2
//                            12 G Fixação          16 M 102 seq NULL, no unit
//                              13 M 101 seq 3
//   18 M 103 seq 4 names parent 99, which does not exist.
void items(korva::db::Database &db)
{
    const QVariant none;
    const QString pc = QStringLiteral("PC");
    // Ids are grouped by sheet: 11 to 19 for sheet 1, 21 to 25 for sheet 2 and 31 for sheet 3.
    // Existing parents are listed before their children, as 11, 12, 13. Parent 99 and material 999
    // can be stored only while those columns are not enforced as foreign keys. Material 100 recurs
    // in items 15, 21 and 25, so a search by material has to find rows on two sheets. Planned and
    // real consumption differ in some items, such as 4 and 4.2 in item 13, which reveals a mix-up
    // of the two.
    insertItems(db,
                {item(11, 1, "G", none, none, none, QStringLiteral("Estrutura"), none, 0, "F", 0, "F", none, none, none),
                 item(12, 1, "G", n(11), none, none, QStringLiteral("Fixação"), none, 0, "F", 0, "F", none, none, none),
                 item(13, 1, "M", n(12), n(101), none, none, pc, 4, "F", 4.2, "U", n(20), n(1), n(3)),
                 item(14, 1, "C", none, none, n(2), none, pc, 1, "U", 1, "P", none, none, none),
                 item(15, 1, "M", none, n(100), none, none, QStringLiteral("KG"), 2.5, "F", 2.75, "F", n(10), none, n(2)),
                 item(16, 1, "M", none, n(102), none, none, none, 1, "U", 1, "U", none, n(2), none),
                 item(17, 1, "M", none, n(999), none, none, QStringLiteral("M"), 3, "F", 3, "P", none, none, n(1)),
                 item(18, 1, "M", n(99), n(103), none, none, QStringLiteral("CX"), 1, "F", 1, "F", none, none, n(4)),
                 item(19, 1, "C", n(11), none, n(3), none, none, 2, "F", 2, "F", none, none, none),
                 item(21, 2, "M", none, n(100), none, none, QStringLiteral("KG"), 0.8, "F", 0.85, "F", n(10), none, n(1)),
                 item(22, 2, "M", none, n(104), none, none, QStringLiteral("M"), 1.5, "U", 1.6, "U", none, none, n(2)),
                 item(23, 2, "G", none, none, none, QStringLiteral("Acabamento"), none, 0, "F", 0, "F", none, none, none),
                 item(24, 2, "M", n(23), n(102), none, none, QStringLiteral("L"), 0.1, "F", 0.1, "P", n(30), n(3), n(3)),
                 item(25, 2, "M", n(23), n(100), none, none, QStringLiteral("KG"), 0.2, "F", 0.2, "F", none, none, n(4)),
                 item(31, 3, "M", none, n(101), none, none, pc, 8, "F", 8, "F", none, none, n(1))});
}

// Refers to sheets and items by the keys that sheets() and items() insert before it. Each table
// has its own hundred of keys, from 201 up to 602, so a key read from the wrong table is easy to
// recognise.
void sheetDetails(korva::db::Database &db)
{
    // Unit ZZ has no row in the unit table.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
               {QStringLiteral("ID_FICHA_TECNICA_UNIDADE"), QStringLiteral("ID_FICHA_TECNICA"),
                QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")},
               {{n(201), n(2), QStringLiteral("CX"), n(10)},
                {n(202), n(1), QStringLiteral("CX"), n(4)},
                {n(203), n(1), QStringLiteral("ZZ"), n(1)}});
    // ORDEM runs 1, 7, 3 in key order, so sorting by it gives 301, 303, 302 and cannot be confused
    // with sorting by key.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_processo"),
               {QStringLiteral("ID_FICHA_TECNICA_PROCESSO"), QStringLiteral("ID_FICHA_TECNICA"),
                QStringLiteral("ID_PROCESSO"), QStringLiteral("AGRUPAR_ORDEM_PRODUCAO"),
                QStringLiteral("AGRUPAR_COMPONENTE"), QStringLiteral("AGRUPAR_COR"),
                QStringLiteral("EXIBIR_MATERIA_PRIMA"), QStringLiteral("ORDEM")},
               {{n(301), n(1), n(10), n(0), n(0), n(0), n(0), n(1)},
                {n(302), n(1), n(20), n(1), n(0), n(1), n(0), n(7)},
                {n(303), n(1), n(77), n(0), n(0), n(0), n(0), n(3)}});
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_cor"),
               {QStringLiteral("ID_FICHA_TECNICA_COR"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("ID_COR")},
               {{n(401), n(1), n(1)}, {n(402), n(1), n(2)}});
    // Both rows belong to item 15, whose own material is 100. Key order gives materials 104 and
    // 101, the reverse of material order.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM_SUB"), QStringLiteral("ID_FICHA_TECNICA_ITEM"),
                QStringLiteral("CODIGO_MATERIAL")},
               {{n(501), n(15), n(104)}, {n(502), n(15), n(101)}});
    // Row 602 belongs to item 11, a group with no material of its own, while 601 belongs to a
    // material item.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM_COR"), QStringLiteral("ID_FICHA_TECNICA_ITEM"),
                QStringLiteral("ID_COR"), QStringLiteral("CODIGO_MATERIAL")},
               {{n(601), n(15), n(1), n(103)}, {n(602), n(11), n(2), n(100)}});
}

void productsAndScratchRows(korva::db::Database &db)
{
    const QVariant none;
    // Inserted as 5002, 5001, 5003, so a list sorted by code differs from insertion order. Sheet 1
    // has two products, sheet 2 has one, and sheets 3 and 4 have none.
    insertRows(db, QStringLiteral("korva_ven.produto"),
               {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("ID_FICHA_TECNICA")},
               {{n(5002), QStringLiteral("Cadeira vermelha"), n(1)},
                {n(5001), QStringLiteral("Cadeira azul"), n(1)},
                {n(5003), QStringLiteral("Banco do assento"), n(2)}});
    // CHAVE 1 holds the numbers 2 and 1, out of order; CHAVE 5 mixes one number and one text, each
    // with the other column NULL.
    insertRows(db, QStringLiteral("korva.clausula_in"),
               {QStringLiteral("CHAVE"), QStringLiteral("NUMERO"), QStringLiteral("CARACTER")},
               {{n(1), n(2), none}, {n(1), n(1), none}, {n(5), n(100), none}, {n(5), none, QStringLiteral("x")}});
}

// Names that begin with "*BDE*" are the host's parameters; the lower-case one and the
// one with the marker inside are not (the pattern is matched as written).
void sessionRows(korva::db::Database &db)
{
    // In SQLite a plain LIKE ignores ASCII case by default and would let the third row through; a
    // pattern not tied to the start of the name would let the fourth through.
    insertRows(db, QStringLiteral("korva.korva_session"),
               {QStringLiteral("NAME"), QStringLiteral("C_VALUE"), QStringLiteral("N_VALUE")},
               {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), n(2)},
                {QStringLiteral("*BDE*USER NAME"), QStringLiteral("ana"), n(1)},
                {QStringLiteral("*bde*lower"), QStringLiteral("x"), n(3)},
                {QStringLiteral("HOST*BDE*"), QStringLiteral("y"), n(0)}});
}

void companies(korva::db::Database &db)
{
    const QVariant none;
    // The explicit length counts two letters and two escaped bytes, so exactly 4 bytes are stored.
    // The second company has no logo, which covers the NULL case.
    insertRows(db, QStringLiteral("korva_fis.empresa"),
               {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("LOGOTIPO")},
               {{n(1), QStringLiteral("Korva Indústria Ltda"), QByteArray("BM\x01\x02", 4)},
                {n(2), QStringLiteral("Fábrica São João"), none}});
}

// Rights: ana may do everything (zeros), bruno may neither insert nor delete,
// carla may not change; a login without a row has no restriction either.
void users(korva::db::Database &db)
{
    // The columns are negative, so a 1 takes a right away: bruno with 1, 0, 1 may only update, and
    // carla with 0, 1, 0 may insert and delete.
    insertRows(db, QStringLiteral("korva.usuario"),
               {QStringLiteral("LOGIN"), QStringLiteral("NOME"), QStringLiteral("NO_INSERT"), QStringLiteral("NO_UPDATE"),
                QStringLiteral("NO_DELETE")},
               {{QStringLiteral("ana"), QStringLiteral("Ana"), n(0), n(0), n(0)},
                {QStringLiteral("bruno"), QStringLiteral("Bruno"), n(1), n(0), n(1)},
                {QStringLiteral("carla"), QStringLiteral("Carla"), n(0), n(1), n(0)}});
}

// Asks the database for the id because the pending rows must match the session that later reads
// them, so load and read on the same connection. The statement uses SYS_CONTEXT and dual, which db
// has to accept on the engine in use. A result without a row gives an invalid QVariant.
QVariant sessionId(korva::db::Database &db)
{
    auto cursor = db.openQuery(QStringLiteral("select SYS_CONTEXT('USERENV', 'SESSIONID') sessao from dual"));
    return cursor->next() ? cursor->value(0) : QVariant();
}

// What a failed accounting run left for this session (two rows, the later one first),
// and one row of another session that must stay out of this session's list.
void pendingInconsistencies(korva::db::Database &db)
{
    const QVariant session = sessionId(db);
    // "Conta " has 6 characters and 294 follow, so the text is exactly 300 long; changing the
    // prefix means changing the count.
    const QString longText = QStringLiteral("Conta ") + QString(294, QLatin1Char('x'));
    // CHAVE 77 has the later date and is inserted before 76, so sorting upwards by date or key
    // reverses the insertion order. The last row's session -1 stays foreign as long as the
    // database reports no negative id.
    insertRows(db, QStringLiteral("korva_fis.inconsistencia_pendente"),
               {QStringLiteral("SESSAO"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CHAVE"),
                QStringLiteral("ESPECIE"), QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO_ERRO")},
               {{session, n(1), QDateTime(QDate(2025, 3, 6), QTime(9, 0)), n(77), QStringLiteral("NF Saída"),
                 QStringLiteral("000123"), QStringLiteral("Centro de custo não informado")},
                {session, n(1), QDateTime(QDate(2025, 3, 5), QTime(0, 0)), n(76), QStringLiteral("NF Entrada"),
                 QStringLiteral("000045"), longText},
                {n(-1), n(2), QDateTime(QDate(2025, 3, 1), QTime(0, 0)), n(1), QStringLiteral("NF Saída"),
                 QStringLiteral("9"), QStringLiteral("De outra sessão")}});
}

// max() over an empty table is NULL, which nvl turns into 0. Table and key are put into the text
// because a bind cannot stand for an identifier, so pass fixed names from code.
double highestKey(korva::db::Database &db, const QString &table, const QString &key)
{
    auto cursor = db.openQuery(QStringLiteral("select nvl(max(%1), 0) ultimo from %2").arg(key, table));
    return cursor->next() ? cursor->value(0).toDouble() : 0;
}

// Draws until a number exceeds highest. With item keys up to 31 and a fresh sequence counting 1,
// 2, 3, it draws 32 times and the next caller gets 33. An empty table gives highest 0, and since
// value starts at 0 one number is still drawn. The sequence must ascend or the loop cannot end; a
// query without a row ends it early and without an error.
void drawPast(korva::db::Database &db, const QString &sequence, double highest)
{
    const QString sql = QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(sequence);
    double value = 0;
    while (value <= highest) {
        auto cursor = db.openQuery(sql);
        if (!cursor->next())
            return;
        value = cursor->value(0).toDouble();
    }
}

} // namespace

// Each entry holds sequence, table and key column in that order, which the loop relies on through
// at(0) to at(2). A table whose fixed keys share a sequence with the code under test needs an
// entry here, or a drawn key can collide with a loaded one. Calling this again uses up one more
// number from each sequence already past its keys.
void advanceSequencesPastKeys(korva::db::Database &db)
{
    const QList<QStringList> sequences = {
        {QStringLiteral("korva_pcp.sq_ficha_tecnica"), QStringLiteral("korva_pcp.ficha_tecnica"),
         QStringLiteral("id_ficha_tecnica")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_item"), QStringLiteral("korva_pcp.ficha_tecnica_item"),
         QStringLiteral("id_ficha_tecnica_item")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_unidade"), QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
         QStringLiteral("id_ficha_tecnica_unidade")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_processo"), QStringLiteral("korva_pcp.ficha_tecnica_processo"),
         QStringLiteral("id_ficha_tecnica_processo")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_item_sub"), QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
         QStringLiteral("id_ficha_tecnica_item_sub")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_cor"), QStringLiteral("korva_pcp.ficha_tecnica_cor"),
         QStringLiteral("id_ficha_tecnica_cor")},
        {QStringLiteral("korva_pcp.sq_ficha_tecnica_item_cor"), QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
         QStringLiteral("id_ficha_tecnica_item_cor")}};
    db.startTransaction();
    try {
        for (const QStringList &s : sequences)
            drawPast(db, s.at(0), highestKey(db, s.at(1), s.at(2)));
        db.commit();
    } catch (...) {
        // A rollback need not give drawn numbers back: PostgreSQL, for one, keeps a sequence where
        // it is. The rethrow leaves the original error to the caller.
        db.rollback();
        throw;
    }
}

// Lists the values of each record in the order of the column names below. insertRows() pairs them
// by position, so a new field must go into both lists at the same place; both now have 20 entries.
void insertItems(korva::db::Database &db, const QList<SheetItem> &items)
{
    // For plain ASCII codes only: fromLatin1 would garble UTF-8 text such as "Fixação", which is
    // why descriptions come as QVariant instead.
    const auto text = [](const char *value) { return QVariant(QString::fromLatin1(value)); };
    QList<QVariantList> rows;
    for (const SheetItem &i : items)
        rows.append({i.id, i.sheet, text(i.tipo), i.parent, i.material, i.component, i.descricao, i.unidade,
                     i.quantidade, text(i.previsto), i.consumoReal, text(i.real), i.processo, i.cor, i.sequencia,
                     text(i.especie), i.embalagem, text(i.formaConsumo), i.alteracaoProducao, i.geraItemSubOp});
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("TIPO"),
                QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI"), QStringLiteral("CODIGO_MATERIAL"),
                QStringLiteral("ID_FICHA_TECNICA_COMPONENTE"), QStringLiteral("DESCRICAO"),
                QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("QUANTIDADE"),
                QStringLiteral("TIPO_CONSUMO_PREVISTO"), QStringLiteral("CONSUMO_REAL"),
                QStringLiteral("TIPO_CONSUMO_REAL"), QStringLiteral("ID_PROCESSO"), QStringLiteral("ID_COR"),
                QStringLiteral("SEQUENCIA"), QStringLiteral("ESPECIE"), QStringLiteral("TIPO_EMBALAGEM"),
                QStringLiteral("FORMA_CONSUMO"), QStringLiteral("ALTERACAO_PRODUCAO"), QStringLiteral("GERA_ITEM_SUB_OP")},
               rows);
}

// Can be called alone by a test that needs units without sheets. loadTechnicalSheetData() already
// calls it through masterData(), so using both inserts the same codes twice.
void insertUnits(korva::db::Database &db)
{
    insertRows(db, QStringLiteral("korva_mat.unidade_medida"),
               {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO")},
               {{QStringLiteral("KG"), QStringLiteral("Quilograma")},
                {QStringLiteral("PC"), QStringLiteral("Peça")},
                {QStringLiteral("M"), QStringLiteral("Metro")},
                {QStringLiteral("CX"), QStringLiteral("Caixa")},
                {QStringLiteral("L"), QStringLiteral("Litro")}});
}

// Each row gives code, name and unit in this order, since values are matched to columns by
// position.
void insertMaterials(korva::db::Database &db, const QList<QVariantList> &materials)
{
    insertRows(db, QStringLiteral("korva_mat.material"),
               {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME"), QStringLiteral("CODIGO_UNIDADE_MEDIDA")},
               materials);
}

// For table t with columns A and B the text is INSERT INTO t (A, B) VALUES (:A, :B), built once
// and executed for each row; an empty list of rows executes nothing. No transaction is opened
// here, so undoing the rows before a failing one is up to the caller.
void insertRows(korva::db::Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    QStringList binds;
    for (const QString &column : columns)
        binds << QLatin1Char(':') + column;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")));
    for (const QVariantList &row : rows) {
        // A new set for each row keeps values of the previous row from leaking into a shorter one.
        korva::db::Params params;
        // Stops at the shorter list: surplus values are ignored, and a short row leaves its last
        // columns without a value.
        for (int i = 0; i < columns.size() && i < row.size(); ++i)
            params.set(columns.at(i), row.at(i));
        db.execSql(sql, params);
    }
}

// Expects tables without these rows, because the keys are fixed and a second load would insert the
// same ones again.
void loadTechnicalSheetData(korva::db::Database &db)
{
    // All groups go in together or not at all, so the helpers called below must not commit on
    // their own. The order puts referenced rows first: master data, then sheets, items and their
    // details.
    db.startTransaction();
    try {
        masterData(db);
        sheets(db);
        items(db);
        sheetDetails(db);
        productsAndScratchRows(db);
        sessionRows(db);
        companies(db);
        users(db);
        pendingInconsistencies(db);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace korva::test
