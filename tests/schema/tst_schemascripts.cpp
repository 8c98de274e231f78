/*
 * Runs the database schema through QTest: rows are written, deleted or updated with SQL, and the
 * tests then check which statements are refused with a DatabaseError and what is left in the
 * tables. init() and cleanup() bracket every test and every data row, so a test starts with its
 * own fixture and sets up the sheets and items it needs through insertSheet() and insertItem().
 * Results are read back as text through value() and count(). The last tests turn to createSchema
 * run a second time and to runInOneTransaction, both with and without a transaction already open.
 */
#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SchemaScripts.h"
#include "DatabaseFixture.h"
#include "ExtraConnection.h"
#include "SkipOrFail.h"

#include <QTest>
#include <memory>

using korva::db::DatabaseError;
using korva::db::Params;

// The tables, keys and sequences that createSchema leaves in a fresh database of the
// engine under test, seen through Oracle-dialect statements as the module writes them.
class SchemaScriptsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() before each test function, and before each data row of a data-driven one,
    // with cleanup() after it. Fixed keys such as sheet 1 or item 10 can therefore be used again
    // in every test.
    void init();
    void cleanup();

    // QTest finds the data function by its name, the test's name plus _data. Renaming one without
    // the other leaves the test without rows for QFETCH.
    void sequencesCountFromOne_data();
    void sequencesCountFromOne();
    void rowOfMissingOwnerIsRefused_data();
    void rowOfMissingOwnerIsRefused();
    void deletingSheetTakesItsOwnRowsAlong();
    void sheetInUseCannotBeDeleted_data();
    void sheetInUseCannotBeDeleted();
    void atMostOneRow_data();
    void atMostOneRow();
    void codesOutsideTheirListAreRefused_data();
    void codesOutsideTheirListAreRefused();
    void rowsWithTheNamedColumnsAloneAreValid();
    void unknownMasterCodesAreStored();
    void sheetCodeIsFoundByItsText();
    void scratchValueListsBelongToTheirSession();
    void runningAgainKeepsDataAndSequences();
    void workUndoneWhenItFails();
    void workInsideCallersTransactionUndoneAlone();

private:
    // Valid only between init() and cleanup(), while m_fixture holds a fixture.
    korva::db::Database &db() { return m_fixture->db(); }
    QString value(const QString &sql, const Params &params = {});
    int count(const QString &table);
    void insertSheet(int id, const QString &tipo);
    void insertItem(int id, int sheet, const QVariant &component = {});

    // Owns the fixture of the running test. Connections opened with connectAgain() are locals of
    // the test, so they are gone before cleanup() resets this pointer.
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
};

void SchemaScriptsTest::init()
{
    KORVA_OPEN_TEST_DATABASE(m_fixture);
}

void SchemaScriptsTest::cleanup()
{
    m_fixture.reset();
}

// Gives the first column of the first row as text, so that numbers and strings from either engine
// can be compared with a plain QString. Further rows are ignored.
QString SchemaScriptsTest::value(const QString &sql, const Params &params)
{
    auto cursor = db().openQuery(sql, params);
    // The marker keeps a query without rows apart from a row whose cell is empty or null. It
    // matches no expected value in these tests, so a missing row shows up as a failed comparison.
    return cursor->next() ? korva::test::cellText(cursor->value(0)) : QStringLiteral("<no row>");
}

// The argument is pasted in right after "from", so it may carry a condition too: atMostOneRow
// passes "korva_pcp.ficha_tecnica where id_ficha_tecnica = 7". It must be literal text from the
// test itself.
int SchemaScriptsTest::count(const QString &table)
{
    return value(QStringLiteral("select count(*) from ") + table).toInt();
}

// The id also serves as the sheet's code and ends its description, so insertSheet(1, "P") stores
// code 1 and "Ficha 1". The description is what sheetInUseCannotBeDeleted reads back.
void SchemaScriptsTest::insertSheet(int id, const QString &tipo)
{
    // One binding of id fills all three places where :id stands.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, "
                                "descricao) values (:id, :id, :tipo, 'Ficha ' || :id)"),
                 {{"id", id}, {"tipo", tipo}});
}

// Adds an item to a sheet that must already exist. The item's type follows from the component:
// without one, decode matches null with null and gives 'M', otherwise it gives 'C'. So
// insertItem(10, 1) stores a row of type 'M' with a null component.
void SchemaScriptsTest::insertItem(int id, int sheet, const QVariant &component)
{
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, "
                                "tipo, id_ficha_tecnica_componente) values (:id, :sheet, decode(:component, null, "
                                "'M', 'C'), :component)"),
                 {{"id", id}, {"sheet", sheet}, {"component", component}});
}

void SchemaScriptsTest::sequencesCountFromOne_data()
{
    QTest::addColumn<QString>("sequence");
    for (const char *name : {"sq_ficha_tecnica", "sq_ficha_tecnica_item", "sq_ficha_tecnica_unidade",
                             "sq_ficha_tecnica_processo", "sq_ficha_tecnica_item_sub", "sq_ficha_tecnica_cor",
                             "sq_ficha_tecnica_item_cor"})
        QTest::newRow(name) << QStringLiteral("korva_pcp.") + QLatin1String(name);
}

// Each sequence is tested in a database of its own, so the first number must be 1. Taking a number
// uses it up, which is why the same statement gives 2 the next time.
void SchemaScriptsTest::sequencesCountFromOne()
{
    QFETCH(QString, sequence);
    const QString next = QStringLiteral("SELECT ") + sequence + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL");
    QCOMPARE(value(next), QStringLiteral("1"));
    QCOMPARE(value(next), QStringLiteral("2"));
    // The upper-case statement must reach the same sequence and carry on with 3. An answer of 1
    // would mean that the case of the name selects another object.
    QCOMPARE(value(next.toUpper()), QStringLiteral("3"));
}

// Each row names an owner 99 that does not exist and fills the other columns with acceptable
// values, so that the missing owner is the only reason for a refusal. The table named last is the
// one that must stay empty.
void SchemaScriptsTest::rowOfMissingOwnerIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::newRow("item of a missing sheet")
        << "insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo) values (10, 99, 'M')"
        << "korva_pcp.ficha_tecnica_item";
    // The owner here is sheet 1, which the test does insert. Only the component 99 is missing, so
    // this row tests the second link from an item to a sheet.
    QTest::newRow("component that is no sheet")
        << "insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo, "
           "id_ficha_tecnica_componente) values (10, 1, 'C', 99)"
        << "korva_pcp.ficha_tecnica_item";
    QTest::newRow("alternative unit of a missing sheet")
        << "insert into korva_pcp.ficha_tecnica_unidade (id_ficha_tecnica_unidade, id_ficha_tecnica, "
           "codigo_unidade_medida, fator) values (10, 99, 'CX', 12)"
        << "korva_pcp.ficha_tecnica_unidade";
    QTest::newRow("process of a missing sheet")
        << "insert into korva_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, "
           "ordem) values (10, 99, 1, 1)"
        << "korva_pcp.ficha_tecnica_processo";
    QTest::newRow("colour of a missing sheet")
        << "insert into korva_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor) values (10, 99, 1)"
        << "korva_pcp.ficha_tecnica_cor";
    QTest::newRow("substitute of a missing item")
        << "INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, "
           "codigo_material) values (10, 99, 5)"
        << "korva_pcp.ficha_tecnica_item_sub";
    QTest::newRow("colour material of a missing item")
        << "insert into korva_pcp.ficha_tecnica_item_cor (id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor, "
           "codigo_material) values (10, 99, 1, 5)"
        << "korva_pcp.ficha_tecnica_item_cor";
    QTest::newRow("product of a missing sheet")
        << "insert into korva_ven.produto (codigo_produto, descricao, id_ficha_tecnica) values (10, 'Mesa', 99)"
        << "korva_ven.produto";
}

void SchemaScriptsTest::rowOfMissingOwnerIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    // Sheet 1 is needed by the row with the missing component. The other rows point at 99 and are
    // not affected by it.
    insertSheet(1, QStringLiteral("P"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(sql));
    // None of the tables in the data rows holds anything before the refused insert, so zero shows
    // that no part of it stayed behind.
    QCOMPARE(count(table), 0);
}

// Builds a sheet with rows on two levels, units, processes, colours and items directly below it,
// and substitutes and colour materials below item 11. A single delete of the sheet must clear both
// levels, while the item of sheet 2 remains.
void SchemaScriptsTest::deletingSheetTakesItsOwnRowsAlong()
{
    insertSheet(1, QStringLiteral("P"));
    insertSheet(2, QStringLiteral("P"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, "
                                "tipo, descricao) values (10, 1, 'G', 'Estrutura')"));
    // Item 11 hangs below item 10 but names sheet 1 as its owner as well, so it goes with the
    // sheet whatever becomes of its parent.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, "
                                "tipo, id_ficha_tecnica_item_pai, codigo_material) values (11, 1, 'M', 10, 5)"));
    insertItem(20, 2);
    // Inserts without a column list fill the columns in the table's declared order. A change to
    // that order in the schema changes what these values mean.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_unidade values (30, 1, 'CX', 12)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, "
                                "id_ficha_tecnica, id_processo, ordem) values (40, 1, 1, 1)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_cor values (50, 1, 3)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item_sub values (60, 11, 6)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item_cor values (70, 11, 3, 7)"));

    // The key is bound as a floating-point number and has to match the integer key. The result
    // counts the rows of the named table only: 1, although seven dependent rows disappear with the
    // sheet.
    QCOMPARE(db().execSql(QStringLiteral("delete /*PRG#7206*/ from korva_pcp.ficha_tecnica where ID_FICHA_TECNICA = "
                                         ":OLD_ID_FICHA_TECNICA"),
                          {{"OLD_ID_FICHA_TECNICA", 1.0}}),
             1);

    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1")),
             QStringLiteral("0"));
    // The one item left must be item 20 of sheet 2, since the check before found none for sheet 1.
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_item")), 1);
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_unidade")), 0);
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_processo")), 0);
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_cor")), 0);
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_item_sub")), 0);
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica_item_cor")), 0);
}

void SchemaScriptsTest::sheetInUseCannotBeDeleted_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("component of another sheet")
        << "insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo, "
           "id_ficha_tecnica_componente) values (20, 2, 'C', 1)";
    QTest::newRow("sheet of a product")
        << "insert into korva_ven.produto (codigo_produto, descricao, id_ficha_tecnica) values (500, 'Banco', 1)";
}

// Sheet 1 has an item of its own, which would not stop the delete, and one use from elsewhere,
// which must. The refusal has to cover the whole statement, so item 10 is still there afterwards.
void SchemaScriptsTest::sheetInUseCannotBeDeleted()
{
    QFETCH(QString, use);
    insertSheet(1, QStringLiteral("C"));
    insertSheet(2, QStringLiteral("P"));
    insertItem(10, 1);
    db().execSql(use);

    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             db().execSql(QStringLiteral("delete from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1")));
    QCOMPARE(value(QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1")),
             QStringLiteral("Ficha 1"));
    // Limited to sheet 1 because the first data row adds item 20 to sheet 2; a count of the whole
    // table would give 2 there and 1 for the product row.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1")),
             QStringLiteral("1"));
}

// In each pair the first insert must succeed and the second must clash with it. In the first three
// pairs the twins have different primary keys, such as 60 and 61, so only the repeated
// combination, here item 10 with material 6, can cause the refusal.
void SchemaScriptsTest::atMostOneRow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("table");
    QTest::newRow("material substitutes an item once")
        << "insert into korva_pcp.ficha_tecnica_item_sub values (60, 10, 6)"
        << "insert into korva_pcp.ficha_tecnica_item_sub values (61, 10, 6)" << "korva_pcp.ficha_tecnica_item_sub";
    // The materials differ, 7 and 8, to show that the limit lies on item and colour alone.
    QTest::newRow("one material per item and colour")
        << "insert into korva_pcp.ficha_tecnica_item_cor values (70, 10, 3, 7)"
        << "insert into korva_pcp.ficha_tecnica_item_cor values (71, 10, 3, 8)" << "korva_pcp.ficha_tecnica_item_cor";
    QTest::newRow("colour once per sheet")
        << "insert into korva_pcp.ficha_tecnica_cor values (50, 1, 3)"
        << "insert into korva_pcp.ficha_tecnica_cor values (51, 1, 3)" << "korva_pcp.ficha_tecnica_cor";
    // The condition is needed because the test inserts sheet 1 beforehand. Without it the count
    // would be 2, sheets 1 and 7.
    QTest::newRow("sheet key")
        << "insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo) values (7, 'P')"
        << "insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo) values (7, 'C')" << "korva_pcp.ficha_tecnica where id_ficha_tecnica = 7";
    QTest::newRow("user login")
        << "insert into korva.usuario (login) values ('ANA')"
        << "insert into korva.usuario (login, no_insert) values ('ANA', 1)" << "korva.usuario";
    QTest::newRow("company code")
        << "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Korva')"
        << "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')" << "korva_fis.empresa";
}

void SchemaScriptsTest::atMostOneRow()
{
    QFETCH(QString, sql);
    QFETCH(QString, twin);
    QFETCH(QString, table);
    insertSheet(1, QStringLiteral("P"));
    insertItem(10, 1);
    db().execSql(sql);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(twin));
    QCOMPARE(count(table), 1);
}

// Each statement sets one column to a value outside its list and names the check constraint that
// must object. Renaming a constraint in the schema means changing its name here.
void SchemaScriptsTest::codesOutsideTheirListAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("constraint");
    QTest::newRow("sheet type") << "update korva_pcp.ficha_tecnica set tipo = 'X'" << "ck_ficha_tecnica_tipo";
    // 'P' is accepted as the type of a sheet but not of an item, so this also shows that the two
    // lists are separate.
    QTest::newRow("item type") << "update korva_pcp.ficha_tecnica_item set tipo = 'P'" << "ck_fti_tipo";
    QTest::newRow("planned consumption kind") << "update korva_pcp.ficha_tecnica_item set tipo_consumo_previsto = 'P'" << "ck_fti_tipo_consumo_previsto";
    QTest::newRow("theoretical consumption kind") << "update korva_pcp.ficha_tecnica_item set tipo_consumo_real = 'K'" << "ck_fti_tipo_consumo_real";
    QTest::newRow("species") << "update korva_pcp.ficha_tecnica_item set especie = 'X'" << "ck_fti_especie";
    QTest::newRow("packaging") << "update korva_pcp.ficha_tecnica_item set tipo_embalagem = 'T'" << "ck_fti_tipo_embalagem";
    QTest::newRow("consumption form") << "update korva_pcp.ficha_tecnica_item set forma_consumo = 'X'" << "ck_fti_forma_consumo";
    QTest::newRow("flag of an item") << "update korva_pcp.ficha_tecnica_item set alteracao_producao = 2" << "ck_fti_alteracao_producao";
    QTest::newRow("right of a user") << "insert into korva.usuario (login, no_delete) values ('ANA', 5)" << "ck_usuario_no_delete";
}

void SchemaScriptsTest::codesOutsideTheirListAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, constraint);
    // The updates have no condition and need a row to work on: an update that meets no row breaks
    // no constraint and would be accepted.
    insertSheet(1, QStringLiteral("P"));
    insertItem(10, 1);
    try {
        db().execSql(sql);
        // QFAIL leaves the test function, so the check after the catch block runs only when the
        // statement was refused.
        QFAIL("the value was accepted");
    } catch (const DatabaseError &e) {
        // Both engines name the constraint, whatever the language of the server's messages.
        QVERIFY2(e.message().contains(constraint, Qt::CaseInsensitive), qPrintable(e.message()));
    }
    // 'M' comes from insertItem without a component and 0 is the default of alteracao_producao.
    // Reading both shows that a refused update left the old values in place.
    QCOMPARE(value(QStringLiteral("select tipo || alteracao_producao from korva_pcp.ficha_tecnica_item")),
             QStringLiteral("M0"));
}

// The module's own insert statements name only some columns; the rest take
// their defaults.
void SchemaScriptsTest::rowsWithTheNamedColumnsAloneAreValid()
{
    db().execSql(QStringLiteral("insert /*PRG#7206*/ into korva_pcp.ficha_tecnica (ID_FICHA_TECNICA, TIPO, DESCRICAO, "
                                "CODIGO_UNIDADE_MEDIDA, FATOR, CODIGO_FICHA_TECNICA, CAMINHO_DOCUMENTO) values "
                                "(:ID_FICHA_TECNICA, :TIPO, :DESCRICAO, :CODIGO_UNIDADE_MEDIDA, :FATOR, "
                                ":CODIGO_FICHA_TECNICA, :CAMINHO_DOCUMENTO)"),
                 {{"ID_FICHA_TECNICA", 1.0}, {"TIPO", QStringLiteral("P")}, {"DESCRICAO", QString()},
                  {"CODIGO_UNIDADE_MEDIDA", QString()}, {"FATOR", 1.0}, {"CODIGO_FICHA_TECNICA", 1.0},
                  {"CAMINHO_DOCUMENTO", QString()}});
    // The sheet with key 1 must be in place before this row and the process row, which both name
    // it as their owner.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica) "
                                "values (10, 1)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, "
                                "id_ficha_tecnica) values (20, 1)"));
    db().execSql(QStringLiteral("insert into korva_fis.empresa (codigo_empresa) values (1)"));
    db().execSql(QStringLiteral("insert into korva.usuario (login) values ('ANA')"));
    // The number is bound as text here, whereas scratchValueListsBelongToTheirSession binds
    // integers to the same column. Both forms have to be accepted, and 15 is read back below.
    db().execSql(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"),
                 {{"CHAVE", 1}, {"DADOS", QStringLiteral("15")}});
    db().execSql(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)"));
    db().execSql(QStringLiteral("insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa) values (1)"));

    // The slash keeps the two flags apart, and a flag left null would not show as 0.
    QCOMPARE(value(QStringLiteral("select alteracao_producao || '/' || gera_item_sub_op from korva_pcp.ficha_tecnica_item")),
             QStringLiteral("0/0"));
    // A sum with a null in it is null, so "0" shows that none of the four flags was left without a
    // value.
    QCOMPARE(value(QStringLiteral("select agrupar_ordem_producao + agrupar_componente + agrupar_cor + "
                                  "exibir_materia_prima from korva_pcp.ficha_tecnica_processo")),
             QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("select no_insert || no_update || no_delete from korva.usuario")), QStringLiteral("000"));
    QCOMPARE(value(QStringLiteral("select numero from korva.clausula_in where chave = 1")), QStringLiteral("15"));
}

// Each database session keeps value lists of its own: another one neither sees nor
// deletes them, and a delete counts the own rows only.
void SchemaScriptsTest::scratchValueListsBelongToTheirSession()
{
    const std::unique_ptr<korva::test::ExtraConnection> other = m_fixture->connectAgain();
    const QString insert = QStringLiteral("insert into korva.clausula_in (chave, numero, caracter) values (:c, :n, :t)");
    db().execSql(insert, {{"c", 1}, {"n", 10}, {"t", QStringLiteral("a")}});
    db().execSql(insert, {{"c", 1}, {"n", 11}, {"t", QStringLiteral("b")}});
    // The same key as in the first session, with another number, so that a list shared between
    // sessions would show up in both the count and the sum.
    other->db().execSql(insert, {{"c", 1}, {"n", 20}, {"t", QStringLiteral("x")}});
    const QString sum = QStringLiteral("select count(*) || '/' || sum(numero) from korva.clausula_in where chave = 1");
    // Takes the session as an argument because value() asks the fixture's own connection only.
    const auto valueOf = [&sum](korva::db::Database &session) {
        auto cursor = session.openQuery(sum);
        return cursor->next() ? korva::test::cellText(cursor->value(0)) : QString();
    };
    // Two rows with 10 and 11 give "2/21", and the single 20 of the other session gives "1/20". A
    // shared list would give "3/41" to both.
    QCOMPARE(valueOf(db()), QStringLiteral("2/21"));
    QCOMPARE(valueOf(other->db()), QStringLiteral("1/20"));
    // The temporary connection lasts until the comparison is done, which is long enough for its
    // query. It has no rows, so the count is 0 and the sum is null, which leaves nothing after the
    // slash.
    QCOMPARE(valueOf(m_fixture->connectAgain()->db()), QStringLiteral("0/"));

    const QString remove = QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    // Both sessions hold rows under key 1, yet this delete reports 1 and not 3. The following
    // check shows that the first session still has its two rows.
    QCOMPARE(other->db().execSql(remove, {{"Chave", 1}}), 1);
    QCOMPARE(valueOf(db()), QStringLiteral("2/21"));
    QCOMPARE(db().execSql(remove, {{"Chave", 1}}), 2);
    QCOMPARE(valueOf(db()), QStringLiteral("0/"));
}

// Master codes are not foreign keys: the screens store a typed code as it is.
void SchemaScriptsTest::unknownMasterCodesAreStored()
{
    insertSheet(1, QStringLiteral("P"));
    db().execSql(QStringLiteral("update korva_pcp.ficha_tecnica set codigo_unidade_medida = 'ZZ', id_cor = 99"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_unidade values (30, 1, 'ZZ', 1)"));
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, "
                                "id_ficha_tecnica, id_processo, ordem) values (40, 1, 77, 1)"));
    // Besides the unknown material, process and colour, the parent item 99 does not exist either.
    // The row must still be accepted, so the link to a parent item is not enforced as the link to
    // the sheet is.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, "
                                "tipo, id_ficha_tecnica_item_pai, codigo_material, id_processo, id_cor) "
                                "values (10, 1, 'M', 99, 999, 77, 99)"));
    // The three tables are joined without a condition between them, so the count is the product of
    // their rows for sheet 1: 1 x 1 x 1 = 1. A single missing row would make it 0.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_unidade u, korva_pcp.ficha_tecnica_processo p, "
                                  "korva_pcp.ficha_tecnica_item i where u.id_ficha_tecnica = 1 and p.id_ficha_tecnica = 1 "
                                  "and i.id_ficha_tecnica = 1")),
             QStringLiteral("1"));
}

// The copy dialog looks a sheet up by its code bound as text; a new sheet's code
// is its key, written as a number.
void SchemaScriptsTest::sheetCodeIsFoundByItsText()
{
    // The code is bound as the number 1234.0 but must be stored as the plain text "1234". A stored
    // "1234.0" would be missed by the search that follows.
    db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo) "
                                "values (:id, :codigo, 'P')"),
                 {{"id", 1234.0}, {"codigo", 1234.0}});
    QCOMPARE(value(QStringLiteral("select /*PRG#7218*/ id_ficha_tecnica from korva_pcp.ficha_tecnica  where "
                                  "codigo_ficha_tecnica = :codigo_ficha_tecnica "),
                   {{"codigo_ficha_tecnica", QStringLiteral("1234")}}),
             QStringLiteral("1234"));
    // Joining the code to a text shows the stored form itself, without any conversion for a
    // comparison.
    QCOMPARE(value(QStringLiteral("select codigo_ficha_tecnica || ' - x' from korva_pcp.ficha_tecnica")),
             QStringLiteral("1234 - x"));
}

// Takes one number from the sequence and stores one sheet before createSchema runs on the existing
// schema. The second run must neither fail on objects that are there already nor replace them.
void SchemaScriptsTest::runningAgainKeepsDataAndSequences()
{
    insertSheet(1, QStringLiteral("P"));
    const QString next = QStringLiteral("SELECT korva_pcp.sq_ficha_tecnica.NEXTVAL SEQUENCIAL FROM DUAL");
    QCOMPARE(value(next), QStringLiteral("1"));

    korva::schema::createSchema(db());

    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica")), 1);
    // A sequence created anew would answer 1 again.
    QCOMPARE(value(next), QStringLiteral("2"));
    // Exactly one row shows that the second run did not add the message pattern a second time.
    QCOMPARE(value(QStringLiteral("select count(*) from korva.mensagem_erro where padrao like '%ORA-00001%'")),
             QStringLiteral("1"));
    // The function must still be callable after the second run, and it gives this text back
    // unchanged, accented letter included.
    QCOMPARE(value(QStringLiteral("select korva.pkg_erro.mensagem_erro('sem padrão') m from dual")),
             QStringLiteral("sem padrão"));
}

void SchemaScriptsTest::workUndoneWhenItFails()
{
    // The second insert repeats key 1 and throws inside the work. The error must reach the caller,
    // and the first insert, which had succeeded, must be undone with it.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, korva::schema::runInOneTransaction(db(), [&] {
                                 insertSheet(1, QStringLiteral("P"));
                                 insertSheet(1, QStringLiteral("P"));
                             }));
    QVERIFY(!db().inTransaction());
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica")), 0);

    // The connection must be usable again after the failure. This time the work succeeds and is
    // kept, so the count of 1 is sheet 2 alone.
    korva::schema::runInOneTransaction(db(), [&] { insertSheet(2, QStringLiteral("C")); });
    QVERIFY(!db().inTransaction());
    QCOMPARE(count(QStringLiteral("korva_pcp.ficha_tecnica")), 1);
}

// With a transaction already open, a failure inside runInOneTransaction may undo only the work
// passed to it. Sheet 1, written earlier by the caller, has to survive, and ending the transaction
// stays the caller's task.
void SchemaScriptsTest::workInsideCallersTransactionUndoneAlone()
{
    db().startTransaction();
    insertSheet(1, QStringLiteral("P"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, korva::schema::runInOneTransaction(db(), [&] {
                                 insertSheet(2, QStringLiteral("P"));
                                 insertSheet(2, QStringLiteral("P"));
                             }));
    // Were the transaction closed by the failure, the commit that follows would have nothing of
    // the caller's left to keep.
    QVERIFY(db().inTransaction());
    db().commit();
    // The lowest and the highest key are both 1, so one query shows that sheet 1 was committed and
    // that no trace of sheet 2 remains.
    QCOMPARE(value(QStringLiteral("select min(id_ficha_tecnica) || '-' || max(id_ficha_tecnica) "
                                  "from korva_pcp.ficha_tecnica")),
             QStringLiteral("1-1"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(SchemaScriptsTest)
#include "tst_schemascripts.moc"
