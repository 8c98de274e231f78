// The PostgreSQL engine behind the layer: Oracle's behaviour on PostgreSQL, seen
// through real statements on the test server (KORVA_TEST_POSTGRES).

#include "Database.h"
#include "DatabaseError.h"
#include "EngineCases.h"
#include "ExtraConnection.h"
#include "PostgresFixture.h"
#include "SkipOrFail.h"
#include "SqlEngine.h"
#include "TestEngine.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace korva::db;

namespace {

// The tables of the engine-level tests: the same rows as the SQLite engine's test.
QString testTables()
{
    return QStringLiteral(R"SQL(
CREATE SCHEMA k;
CREATE TABLE k.item (id numeric PRIMARY KEY, pai numeric, tipo varchar(1), seq numeric, nome varchar(40), cor numeric);
CREATE TABLE k.cor (id numeric PRIMARY KEY, nome varchar(40));
CREATE TABLE k.doc (id numeric PRIMARY KEY, quando timestamp(0), dados bytea, codigo varchar(20));
INSERT INTO k.cor VALUES (1, 'Azul'), (2, NULL);
INSERT INTO k.item VALUES
  (1, NULL, 'G', NULL, 'Grupo A', NULL), (2, 1, 'M', 2, 'Linha', 1), (3, 1, 'M', NULL, 'Botão', NULL),
  (4, 1, 'G', NULL, 'Grupo B', 3), (5, 4, 'M', 1, 'Tecido', 2), (6, NULL, 'C', NULL, 'Gola', NULL),
  (7, 99, 'M', 1, 'Órfão', NULL), (8, 1, 'M', 1, 'Agulha', NULL);
CREATE SEQUENCE k.sq_item;
CREATE PROCEDURE k.pkg__renomeia(p_id numeric, p_nome text) LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM k.item WHERE id = p_id) THEN
        RAISE EXCEPTION 'ORA-20001: Item % não existe', public.ora_text(p_id);
    END IF;
    UPDATE k.item SET nome = p_nome WHERE id = p_id;
END $$;
CREATE FUNCTION k.pkg__dobro(p_valor numeric) RETURNS numeric LANGUAGE sql AS $$ SELECT p_valor * 2 $$;
)SQL");
}

} // namespace

class PostgresEngineTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void expressions_data();
    void expressions();
    void rowsInOracleOrder_data();
    void rowsInOracleOrder();
    void hierarchyOfAJoinedSubquery();
    void cycleEndsWithAnError();
    void loopFailsWhateverIsSelected_data();
    void loopFailsWhateverIsSelected();
    void sequences();
    void blockRunsTheBranchOfItsBoundValue();
    void failingBlockLeavesNothingWritten();
    void routinesFromTheCatalog();
    void transactionsAndErrors();
    void failedStatementLeavesTheTransactionGoing();
    void rowsComeInWhileTheConnectionServesOthers_data();
    void rowsComeInWhileTheConnectionServesOthers();
    void queryFailingHalfwayLeavesTheTransactionGoing();
    void parametersTakeTheTypeOfTheirPlace_data();
    void parametersTakeTheTypeOfTheirPlace();
    void statementIsPreparedForEachSetOfTypes();
    void datesAndBlobsRoundTrip();
    void moduleDatesAreDayMonthYear();
    void contextIsASessionSetting();
    void rolePasswordIsChecked();
    void malformedSqlGivesTheEnginesText();
    void misspeltQuotedColumnIsRefused_data();
    void misspeltQuotedColumnIsRefused();
    void detachingLeavesTheConnectionAsItWas();
    void connectionOfItsOwnFromAUri();

private:
    QString rows(const QString &sql, const Params &params = {});
    Database &db() { return m_fixture->db(); }

    std::unique_ptr<korva::test::PostgresFixture> m_fixture;
};

void PostgresEngineTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::TestEngine::Postgres);
    m_fixture = std::make_unique<korva::test::PostgresFixture>();
    try {
        m_fixture->open(false);
        db().engine().createSystemObjects();
        db().engine().runScript(testTables());
        db().engine().refreshCatalog();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

void PostgresEngineTest::cleanup()
{
    m_fixture.reset();
}

QString PostgresEngineTest::rows(const QString &sql, const Params &params)
{
    return korva::test::engineRows(db(), sql, params);
}

void PostgresEngineTest::expressions_data()
{
    // The cases every engine shares, then PostgreSQL's own.
    korva::test::addCommonExpressionRows();
    QTest::newRow("fraction below one joined to text") << "0.5 || '' || -0.25" << ".5-.25";
    QTest::newRow("column number joined to text") << "(select seq || '/' || id from k.item where id = 2)" << "2/2";
    QTest::newRow("rpad of a number") << "rpad(7, 3, '0')" << "700";
    QTest::newRow("lpad cuts") << "lpad('abcdef', 3)" << "abc";
    QTest::newRow("lower with accents") << "lower('AÇÃO')" << "ação";
    QTest::newRow("numbers divide as numbers") << "7 / 2" << "3.5";
    QTest::newRow("greatest with null is null") << "greatest(1, null, 3)" << "<null>";
    QTest::newRow("trunc of a number") << "trunc(2.75, 1)" << "2.7";
    QTest::newRow("to_char of a date") << "to_char(to_date('05/03/2025 14:30:00'), 'DD/MM/YYYY HH24:MI')" << "05/03/2025 14:30";
    QTest::newRow("instr") << "instr('abcabc', 'ca')" << "3";
    QTest::newRow("a backslash in a pattern is a plain character")
        << "decode((select count(*) from dual where 'C:\\docs' like 'C:\\d%'), 1, 'sim', 'não')" << "sim";
    QTest::newRow("bind compared with null") << "decode(:vazio, null, 'nulo', 'outro')" << "nulo";
    QTest::newRow("package function without parentheses") << "k.pkg.dobro(21)" << "42";
}

void PostgresEngineTest::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    try {
        QCOMPARE(rows(QStringLiteral("select ") + expression + QStringLiteral(" r from dual"),
                      korva::test::commonExpressionBinds()),
                 expected);
    } catch (const DatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void PostgresEngineTest::rowsInOracleOrder_data()
{
    // The cases every engine shares, then PostgreSQL's own.
    korva::test::addCommonStatementRows();
    QTest::newRow("schema, table and column named in full")
        << "select k.cor.nome from k.cor where k.cor.id = 1" << "Azul";
    QTest::newRow("quoted upper-case name is the plain name")
        << "select \"NOME\" from k.cor where \"ID\" = 1" << "Azul";
    QTest::newRow("subquery without a name") << "select count(*) from (select id from k.item where pai = 1)" << "4";
}

void PostgresEngineTest::rowsInOracleOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    try {
        QCOMPARE(rows(sql, {{"destino", 5}, {"origem", 1}, {"p", 2}}), expected);
    } catch (const DatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void PostgresEngineTest::hierarchyOfAJoinedSubquery()
{
    auto cursor = db().openQuery(QStringLiteral(
        "SELECT LEVEL, x.* FROM (SELECT i.*, c.nome cor_nome FROM k.cor c, k.item i WHERE c.id (+) = i.cor) x "
        "START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY LEVEL, tipo, seq"));
    // Columns are named as Oracle names them.
    QCOMPARE(cursor->column(0).name, QStringLiteral("LEVEL"));
    QCOMPARE(cursor->column(1).name, QStringLiteral("ID"));
    QVERIFY(cursor->indexOf(QStringLiteral("COR_NOME")) > 0);
    QStringList ids;
    while (cursor->next())
        ids << cursor->value(cursor->indexOf(QStringLiteral("id"))).toString();
    QCOMPARE(ids.join(u','), QStringLiteral("6,1,4,8,2,3,5"));
}

void PostgresEngineTest::cycleEndsWithAnError()
{
    db().execSql(QStringLiteral("update k.item set pai = 5 where id = 1"));
    try {
        rows(QStringLiteral("select id from k.item start with id = 1 connect by prior id = pai"));
        QFAIL("a cycle gave rows");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-01436: CONNECT BY loop in user data"));
    }
    QCOMPARE(rows(QStringLiteral("select count(*) from k.item start with id = 1 connect by nocycle prior id = pai")),
             QStringLiteral("6"));
}

void PostgresEngineTest::loopFailsWhateverIsSelected_data()
{
    korva::test::addCommonLoopRows();
}

void PostgresEngineTest::loopFailsWhateverIsSelected()
{
    QFETCH(QString, sql);
    db().execSql(QStringLiteral("update k.item set pai = 5 where id = 1"));
    try {
        const QString got = rows(sql, {{"destino", 6}, {"origem", 1}});
        QFAIL(qPrintable(QStringLiteral("a loop gave rows: ") + got));
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QLatin1String("ORA-01436")), qPrintable(e.message()));
    }
}

void PostgresEngineTest::sequences()
{
    QCOMPARE(rows(QStringLiteral("SELECT k.sq_item.NEXTVAL SEQUENCIAL FROM DUAL")), QStringLiteral("1"));
    QCOMPARE(rows(QStringLiteral("select k.sq_item.nextval, k.sq_item.currval from dual")), QStringLiteral("2|2"));
    db().execSql(QStringLiteral("insert into k.cor (id, nome) select k.sq_item.nextval + 100, nome from k.cor where nome is not null"));
    QCOMPARE(rows(QStringLiteral("select id from k.cor where id > 100")), QStringLiteral("103"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, rows(QStringLiteral("SELECT k.nada.NEXTVAL FROM DUAL")));
}

void PostgresEngineTest::blockRunsTheBranchOfItsBoundValue()
{
    const QString block = QStringLiteral(
        "\nbegin\n\n  if (:atualizar = 1) then\n     update k.item i set cor = :destino where i.id in (select id from k.item where cor = :origem);\n"
        "  else\n    update k.item i set nome = :destino where id in (select id from k.item where seq = :origem);\n\n  end if;\n\nend;    ");
    db().execSql(block, {{"atualizar", 1}, {"origem", 1}, {"destino", 2}});
    QCOMPARE(rows(QStringLiteral("select id from k.item where cor = 2 order by id")), QStringLiteral("2;5"));
    db().execSql(block, {{"atualizar", 0}, {"origem", 2}, {"destino", QStringLiteral("Fio")}});
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Fio"));
    QVERIFY(!db().inTransaction());
}

void PostgresEngineTest::failingBlockLeavesNothingWritten()
{
    const QString block = QStringLiteral("BEGIN update k.item set nome = 'X' where id = 2; insert into k.cor (id) values (1); END;");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(block));
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Linha"));
    QVERIFY(!db().inTransaction());
    // Inside an outer transaction the block's failure leaves the earlier work of the transaction.
    db().startTransaction();
    db().execSql(QStringLiteral("update k.item set nome = 'Antes' where id = 3"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(block));
    QVERIFY(db().inTransaction());
    db().commit();
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id in (2, 3) order by id")), QStringLiteral("Linha;Antes"));
}

void PostgresEngineTest::routinesFromTheCatalog()
{
    const RoutineInfo *procedure = db().engine().findRoutine(QStringLiteral("k.pkg.renomeia"));
    QVERIFY(procedure);
    QVERIFY(!procedure->isFunction);
    QCOMPARE(procedure->parameters, QStringList({QStringLiteral("p_id"), QStringLiteral("p_nome")}));
    QVERIFY(db().engine().findRoutine(QStringLiteral("k.pkg.dobro"))->isFunction);

    db().execSql(QStringLiteral("BEGIN k.pkg.renomeia(:id, :nome); END;"), {{"id", 6}, {"nome", QStringLiteral("Colarinho")}});
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 6")), QStringLiteral("Colarinho"));
    try {
        db().execSql(QStringLiteral("BEGIN k.pkg.renomeia(42, 'x'); END;"));
        QFAIL("no error for a missing item");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-20001: Item 42 não existe"));
    }
}

void PostgresEngineTest::transactionsAndErrors()
{
    db().startTransaction();
    QVERIFY(db().inTransaction());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().startTransaction());
    QCOMPARE(db().execSql(QStringLiteral("update k.item set nome = :n where pai = :p"), {{"n", QStringLiteral("Y")}, {"p", 4}}), 1);
    db().rollback();
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 5")), QStringLiteral("Tecido"));
    // A failing statement of several rows writes none of them.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(QStringLiteral("insert into k.cor (id, nome) select id + 1, 'dup' from k.cor")));
    QCOMPARE(rows(QStringLiteral("select count(*) from k.cor")), QStringLiteral("2"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(QStringLiteral("update k.item set nome = :ausente")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().commit());
}

// As on Oracle, a failed statement is undone alone; the transaction goes on.
void PostgresEngineTest::failedStatementLeavesTheTransactionGoing()
{
    db().startTransaction();
    db().execSql(QStringLiteral("update k.item set nome = 'Antes' where id = 3"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(QStringLiteral("insert into k.cor (id) values (1)")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, rows(QStringLiteral("select nada from k.cor")));
    db().execSql(QStringLiteral("update k.item set nome = 'Depois' where id = 2"));
    db().commit();
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id in (2, 3) order by id")), QStringLiteral("Depois;Antes"));
}

void PostgresEngineTest::rowsComeInWhileTheConnectionServesOthers_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("on its own") << false;
    QTest::newRow("in a transaction") << true;
}

// The rows of a query arrive as the server sends them; a statement run before the last
// of them has come in finds the connection free, and the rows still come, in order.
void PostgresEngineTest::rowsComeInWhileTheConnectionServesOthers()
{
    QFETCH(bool, inTransaction);
    if (inTransaction)
        db().startTransaction();
    auto outer = db().openQuery(QStringLiteral("select id, nome from k.item order by id"));
    QVERIFY(outer->next());
    QVERIFY(outer->next());
    QCOMPARE(db().inTransaction(), inTransaction);
    db().execSql(QStringLiteral("update k.item set nome = 'Fio' where id = 2"));
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Fio"));
    QStringList rest;
    while (outer->next())
        rest << korva::test::engineValueText(outer->value(0));
    QCOMPARE(rest.join(u';'), QStringLiteral("3;4;5;6;7;8"));
    auto halfway = db().openQuery(QStringLiteral("select id from k.item order by id"));
    QVERIFY(halfway->next());
    halfway.reset(); // left with rows still coming
    QCOMPARE(db().inTransaction(), inTransaction);
    if (inTransaction)
        db().commit();
    QCOMPARE(rows(QStringLiteral("select count(*) from k.item where nome = 'Fio'")), QStringLiteral("1"));
}

void PostgresEngineTest::queryFailingHalfwayLeavesTheTransactionGoing()
{
    db().startTransaction();
    db().execSql(QStringLiteral("update k.cor set nome = 'Verde' where id = 2"));
    auto cursor = db().openQuery(QStringLiteral("select id, 10 / (id - 4) from k.item"));
    int read = 0;
    try {
        while (cursor->next())
            ++read;
        QFAIL("a division by zero went by");
    } catch (const DatabaseError &) {
    }
    QVERIFY2(read > 0, "the rows before the failing one come first");
    QVERIFY(!cursor->next());
    cursor.reset();
    db().execSql(QStringLiteral("update k.item set nome = 'Depois' where id = 2"));
    db().commit();
    QCOMPARE(rows(QStringLiteral("select nome from k.cor where id = 2")), QStringLiteral("Verde"));
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Depois"));
}

void PostgresEngineTest::parametersTakeTheTypeOfTheirPlace_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text against a number column") << "select nome from k.item where id = :v" << QVariant(QStringLiteral("5")) << "Tecido";
    QTest::newRow("number against a text column") << "select id from k.doc where codigo = :v" << QVariant(123.0) << "1";
    QTest::newRow("number with a fraction where an integer would do") << "select :v * 10 r from dual" << QVariant(2.5) << "25";
    QTest::newRow("whole number in arithmetic") << "select :v + :v * 10 r from dual" << QVariant(2.0) << "22";
    QTest::newRow("a place that says nothing") << "select :v r from dual" << QVariant(QStringLiteral("abc")) << "abc";
    QTest::newRow("one name as number and as text")
        << "select id || '-' || :v from k.item where id = :v" << QVariant(5.0) << "5-5";
    QTest::newRow("a fraction beside a text column")
        << "select count(*) from k.doc where codigo = :v or :v * 10 = 25" << QVariant(2.5) << "1";
}

void PostgresEngineTest::parametersTakeTheTypeOfTheirPlace()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    db().execSql(QStringLiteral("insert into k.doc (id, codigo) values (1, '123')"));
    try {
        QCOMPARE(rows(sql, {{"v", value}}), expected);
    } catch (const DatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void PostgresEngineTest::statementIsPreparedForEachSetOfTypes()
{
    // One text, values of each type in turn: none may run with a plan made for another.
    const QString sql = QStringLiteral("select :v r, decode(:v, null, 'nulo', 'valor') d from dual");
    const auto bound = [](const QVariant &value, FieldKind kind = FieldKind::Unknown) {
        Params params;
        params.set(QStringLiteral("v"), value, kind);
        return params;
    };
    const std::vector<std::pair<Params, QString>> cases = {
        {bound(2.5), "2.5|valor"},
        {bound(QStringLiteral("abc")), "abc|valor"},
        {bound(QDateTime(QDate(2025, 3, 5), QTime(14, 30))), "2025-03-05 14:30:00|valor"},
        {bound(QByteArray("%PDF")), "%PDF|valor"},
        {bound(QVariant(), FieldKind::Text), "<null>|nulo"},
        {bound(QVariant(), FieldKind::Number), "<null>|nulo"},
        {bound(QVariant()), "<null>|nulo"},
        {bound(7), "7|valor"},
        {bound(QStringLiteral("7,5")), "7,5|valor"},
    };
    for (const auto &[params, expected] : cases) {
        try {
            QCOMPARE(rows(sql, params), expected);
        } catch (const DatabaseError &e) {
            QFAIL(qPrintable(expected + QStringLiteral(": ") + e.message()));
        }
    }
}

void PostgresEngineTest::datesAndBlobsRoundTrip()
{
    const QDateTime when(QDate(2025, 3, 5), QTime(14, 30, 0));
    const QByteArray bytes("%PDF-1.4\0binary\xff", 16);
    db().execSql(QStringLiteral("insert into k.doc (id, quando, dados, codigo) values (1, :q, :d, :c)"),
                 {{"q", when}, {"d", bytes}, {"c", 123.0}});
    auto cursor = db().openQuery(QStringLiteral("select quando, dados, codigo, id from k.doc where codigo = :c"),
                                 {{"c", QStringLiteral("123")}});
    QVERIFY(cursor->next());
    QCOMPARE(cursor->column(0).kind, FieldKind::DateTime);
    QCOMPARE(cursor->column(1).kind, FieldKind::Blob);
    QCOMPARE(cursor->column(3).kind, FieldKind::Number);
    QCOMPARE(cursor->value(0).toDateTime(), when);
    QCOMPARE(cursor->value(1).toByteArray(), bytes);
    QCOMPARE(cursor->value(2).toString(), QStringLiteral("123"));
    QCOMPARE(cursor->value(3).typeId(), int(QMetaType::LongLong));
    auto clock = db().openQuery(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    QVERIFY(clock->next());
    QCOMPARE(clock->column(0).name, QStringLiteral("Data"));
    QVERIFY(qAbs(clock->value(0).toDateTime().secsTo(QDateTime::currentDateTime())) < 5);
}

// The module writes dates into DATE columns as "dd/mm/yyyy" text.
void PostgresEngineTest::moduleDatesAreDayMonthYear()
{
    db().execSql(QStringLiteral("insert into k.doc (id, quando) values (1, :q)"), {{"q", QStringLiteral("05/03/2025")}});
    db().execSql(QStringLiteral("insert into k.doc (id, quando) values (2, :q)"), {{"q", QStringLiteral("05/03/2025 14:30:00")}});
    QCOMPARE(rows(QStringLiteral("select quando from k.doc order by id")),
             QStringLiteral("2025-03-05 00:00:00;2025-03-05 14:30:00"));
}

void PostgresEngineTest::contextIsASessionSetting()
{
    SqlEngine &engine = db().engine();
    engine.setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), QStringLiteral("ana"));
    QCOMPARE(engine.context(QStringLiteral("korva"), QStringLiteral("usuario")).toString(), QStringLiteral("ana"));
    QCOMPARE(rows(QStringLiteral("select SYS_CONTEXT('KORVA', 'USUARIO') u from dual")), QStringLiteral("ana"));
    QSqlQuery plain(m_fixture->connection());
    QVERIFY(plain.exec(QStringLiteral("SELECT current_setting('korva.usuario')")) && plain.next());
    QCOMPARE(plain.value(0).toString(), QStringLiteral("ana"));
    engine.setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), QVariant());
    QVERIFY(engine.context(QStringLiteral("KORVA"), QStringLiteral("USUARIO")).isNull());

    // Each session has a number of its own, the same for as long as it lasts.
    const qint64 session = engine.context(QStringLiteral("USERENV"), QStringLiteral("SESSIONID")).toLongLong();
    QVERIFY(session > 0);
    QCOMPARE(rows(QStringLiteral("select SYS_CONTEXT('USERENV', 'SESSIONID') s from dual")), QString::number(session));
    korva::test::ExtraConnection other(m_fixture->uri());
    QVERIFY(other.db().engine().context(QStringLiteral("USERENV"), QStringLiteral("SESSIONID")).toLongLong() != session);
    QVERIFY(other.db().engine().context(QStringLiteral("KORVA"), QStringLiteral("USUARIO")).isNull());
}

void PostgresEngineTest::rolePasswordIsChecked()
{
    db().engine().setRolePassword(QStringLiteral("KORVA_USER"), QStringLiteral("SEGREDO123"));
    db().execSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY SEGREDO123"));
    QCOMPARE(db().engine().context(QStringLiteral("USERENV"), QStringLiteral("ROLE")).toString(), QStringLiteral("KORVA_USER"));
    try {
        db().execSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ERRADA"));
        QFAIL("a wrong password was taken");
    } catch (const DatabaseError &e) {
        QVERIFY(e.message().contains(QLatin1String("ORA-01979")));
        QVERIFY(!e.message().contains(QLatin1String("ERRADA")));
    }
    // Only a salted hash is stored.
    QCOMPARE(rows(QStringLiteral("select count(*) from ora_roles where password_hash like '%SEGREDO%' "
                                 "or salt like '%SEGREDO%'")),
             QStringLiteral("0"));
}

void PostgresEngineTest::malformedSqlGivesTheEnginesText()
{
    try {
        db().execSql(QStringLiteral("selec nome from k.cor"));
        QFAIL("malformed SQL ran");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("syntax error at or near \"selec\""));
    }
    try {
        rows(QStringLiteral("select nada from k.cor"));
        QFAIL("unknown column ran");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("column \"nada\" does not exist"));
    }
}

// A quoted name that is no column fails with the server's text (the name folded as stored).
void PostgresEngineTest::misspeltQuotedColumnIsRefused_data()
{
    korva::test::addCommonMisspeltColumnRows();
}

void PostgresEngineTest::misspeltQuotedColumnIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QCOMPARE(korva::test::engineRefusal(db(), sql), QStringLiteral("column \"%1\" does not exist").arg(column.toLower()));
}

// The host's connection gets its date style back and keeps none of our statements.
void PostgresEngineTest::detachingLeavesTheConnectionAsItWas()
{
    QSqlQuery plain(m_fixture->connection());
    QVERIFY(plain.exec(QStringLiteral("SELECT set_config('DateStyle', 'ISO, MDY', false)")));
    db().setHandle(&m_fixture->connection());
    rows(QStringLiteral("select nome from k.item where id = 2"));
    QVERIFY(plain.exec(QStringLiteral("SELECT current_setting('DateStyle'), count(*) FROM pg_prepared_statements "
                                      "WHERE name LIKE 'korva\\_%'"))
            && plain.next());
    QCOMPARE(plain.value(0).toString(), QStringLiteral("ISO, DMY"));
    QVERIFY(plain.value(1).toInt() > 0);
    db().setHandle(nullptr);
    QVERIFY(plain.exec(QStringLiteral("SELECT current_setting('DateStyle'), count(*) FROM pg_prepared_statements "
                                      "WHERE name LIKE 'korva\\_%'"))
            && plain.next());
    QCOMPARE(plain.value(0).toString(), QStringLiteral("ISO, MDY"));
    QCOMPARE(plain.value(1).toInt(), 0);

    // The host's session and the module's on one connection: the last to leave restores.
    auto host = std::make_unique<Database>();
    host->setHandle(&m_fixture->connection());
    db().setHandle(&m_fixture->connection());
    host.reset();
    QVERIFY(plain.exec(QStringLiteral("SELECT current_setting('DateStyle')")) && plain.next());
    QCOMPARE(plain.value(0).toString(), QStringLiteral("ISO, DMY"));
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Linha"));
    db().setHandle(nullptr);
    QVERIFY(plain.exec(QStringLiteral("SELECT current_setting('DateStyle')")) && plain.next());
    QCOMPARE(plain.value(0).toString(), QStringLiteral("ISO, MDY"));
}

// Database::open() with a PostgreSQL URI as SERVER NAME, then the after-connect step.
void PostgresEngineTest::connectionOfItsOwnFromAUri()
{
    Database own;
    own.setParams({QStringLiteral("SERVER NAME=") + m_fixture->uri()});
    QString seenInTheStep;
    own.afterConnect = [&](Database &connected) {
        connected.engine().setContext(QStringLiteral("KORVA"), QStringLiteral("EMPRESA"), 3);
        seenInTheStep = connected.engine().context(QStringLiteral("KORVA"), QStringLiteral("EMPRESA")).toString();
    };
    own.open();
    QCOMPARE(seenInTheStep, QStringLiteral("3"));
    QCOMPARE(own.engine().dialect(), Dialect::Postgres);
    QVERIFY(db().engine().context(QStringLiteral("KORVA"), QStringLiteral("EMPRESA")).isNull());
    own.close();
    QVERIFY(!own.connected());

    Database unreachable;
    unreachable.setParams({QStringLiteral("SERVER NAME=postgresql://korva:s3cret@127.0.0.1:1/korva")});
    try {
        unreachable.open();
        QFAIL("connected to a server that is not there");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QLatin1String("postgresql://korva@127.0.0.1:1/korva")), qPrintable(e.message()));
        QVERIFY2(!e.message().contains(QLatin1String("s3cret")), qPrintable(e.message()));
    }
    QVERIFY(!unreachable.connected());
}

QTEST_GUILESS_MAIN(PostgresEngineTest)
#include "tst_postgresengine.moc"
