/*
 * Runs Oracle-style SQL through a Database on an in-memory SQLite connection and checks the rows,
 * values and errors that come out. Around each test, init builds a new connection, session and
 * small set of tables, and cleanup takes them down, so a test may change the data freely. Results
 * mostly pass through the rows helper, which yields one string to compare; tests that need types,
 * column names or a half-read cursor open the cursor themselves. Several tables of cases come from
 * shared helpers in korva::test. The connection has to outlive the sessions attached to it.
 */
#include "Database.h"
#include "DatabaseError.h"
#include "EngineCases.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace korva::db;

namespace {

// There is no FROM, so NOPE cannot be a column: the statement runs only where SQLite falls back to
// reading a double-quoted name as a string.
const QString quotedText = QStringLiteral("select \"NOPE\"");

// Whether a connection no session touched reads a quoted unknown name as text: the
// library's own setting, which a connection gets back when its last session leaves.
bool freshConnectionTakesQuotedText(const QString &name)
{
    bool taken = false;
    {
        // The handle and the query on it must be gone when removeDatabase is called, hence the
        // inner block; Qt warns about a connection still in use otherwise.
        QSqlDatabase fresh = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        fresh.setDatabaseName(QStringLiteral(":memory:"));
        taken = fresh.open() && QSqlQuery(fresh).exec(quotedText);
    }
    QSqlDatabase::removeDatabase(name);
    return taken;
}

} // namespace

// The engine behind the layer: Oracle's behaviour on SQLite, seen through real statements.
class SqliteEngineTest : public QObject {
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
    void procedureFromTheCatalog();
    void transactionsAndErrors();
    void datesAndBlobsRoundTrip();
    void rolePasswordIsChecked();
    void malformedSqlGivesTheEnginesText();
    void misspeltQuotedColumnIsRefused_data();
    void misspeltQuotedColumnIsRefused();
    void detachingRemovesTheFunctions();
    void twoSessionsShareTheConnection();
    void quotesStayStrictUntilTheLastSessionLeaves();
    void oneStatementInTwoCursorsAtOnce();

private:
    QString rows(const QString &sql, const Params &params = {});
    QString m_name;
    QSqlDatabase m_connection;
    std::unique_ptr<Database> m_db;
};

void SqliteEngineTest::init()
{
    // A function without data rows has no tag, which leaves the name at engine-; that may repeat
    // from test to test because cleanup removes the name each time.
    m_name = QStringLiteral("engine-%1").arg(QTest::currentDataTag());
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_connection.open());
    m_db = std::make_unique<Database>();
    m_db->setHandle(&m_connection);
    // The script below inserts into sys.sequences and sys.routines, so these tables have to exist
    // first.
    m_db->engine().createSystemObjects();
    // A quoted name such as k.item is one SQLite table name with a dot in it. In the tree, 2, 3, 4
    // and 8 hang on 1, and 5 hangs on 4; 6 is a second root, and 7 names a parent 99 that does not
    // exist. Item 4 has colour 3, which has no row in k.cor, and colour 2 has a null name: cases
    // for outer joins and null handling.
    m_db->engine().runScript(QStringLiteral(R"(
        CREATE TABLE "k.item" (ID NUMBER PRIMARY KEY, PAI NUMBER, TIPO VARCHAR2(1), SEQ NUMBER, NOME VARCHAR2(40), COR NUMBER);
        CREATE TABLE "k.cor" (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40));
        CREATE TABLE "k.doc" (ID NUMBER PRIMARY KEY, QUANDO DATE, DADOS BLOB, CODIGO VARCHAR2(20));
        INSERT INTO "k.cor" VALUES (1, 'Azul'), (2, NULL);
        INSERT INTO "k.item" VALUES
          (1, NULL, 'G', NULL, 'Grupo A', NULL), (2, 1, 'M', 2, 'Linha', 1), (3, 1, 'M', NULL, 'Botão', NULL),
          (4, 1, 'G', NULL, 'Grupo B', 3), (5, 4, 'M', 1, 'Tecido', 2), (6, NULL, 'C', NULL, 'Gola', NULL),
          (7, 99, 'M', 1, 'Órfão', NULL), (8, 1, 'M', 1, 'Agulha', NULL);
        INSERT INTO "sys.sequences" (NAME) VALUES ('k.sq_item');
        INSERT INTO "sys.routines" VALUES ('k.pkg.renomeia', 'PROCEDURE', 'p_id,p_nome',
          'BEGIN SELECT count(*) INTO :n FROM k.item WHERE id = :p_id; IF (:n = 0) THEN raise_application_error(-20001, ''Item '' || :p_id || '' não existe''); END IF; UPDATE k.item SET nome = :p_nome WHERE id = :p_id; END;');
    )"));
    // The sequence and the routine were written as plain rows, so the engine is told to refresh
    // its catalog before a test names them.
    m_db->engine().refreshCatalog();
}

void SqliteEngineTest::cleanup()
{
    // Order matters: the session lets go of the connection before it closes, and the member handle
    // is emptied before the name is removed, since Qt wants no live QSqlDatabase copy at that
    // point.
    m_db.reset();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// Gives the whole result as one string, columns parted by a bar and rows by a semicolon: two rows
// of one column read 2;5.
QString SqliteEngineTest::rows(const QString &sql, const Params &params)
{
    return korva::test::engineRows(*m_db, sql, params);
}

void SqliteEngineTest::expressions_data()
{
    korva::test::addCommonExpressionRows();
}

void SqliteEngineTest::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(rows(QStringLiteral("select ") + expression + QStringLiteral(" r from dual"),
                  korva::test::commonExpressionBinds()),
             expected);
}

void SqliteEngineTest::rowsInOracleOrder_data()
{
    korva::test::addCommonStatementRows();
}

void SqliteEngineTest::rowsInOracleOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    try {
        QCOMPARE(rows(sql, {{"destino", 5}, {"origem", 1}, {"p", 2}}), expected);
    } catch (const DatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void SqliteEngineTest::hierarchyOfAJoinedSubquery()
{
    // An item whose parent is missing is not reached; the LEVEL column is named LEVEL.
    auto cursor = m_db->openQuery(QStringLiteral(
        "SELECT LEVEL, x.* FROM (SELECT i.*, c.nome cor_nome FROM k.cor c, k.item i WHERE c.id (+) = i.cor) x "
        "START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY LEVEL, tipo, seq"));
    QCOMPARE(cursor->column(0).name, QStringLiteral("LEVEL"));
    QVERIFY(cursor->indexOf(QStringLiteral("COR_NOME")) > 0);
    QStringList ids;
    while (cursor->next())
        ids << cursor->value(cursor->indexOf(QStringLiteral("id"))).toString();
    // By level, then type, then sequence with nulls last: roots 6 (C) and 1 (G); below 1 come 4
    // (G), then 8, 2 and 3 (M with 1, 2 and null); last 5 at level 3.
    QCOMPARE(ids.join(u','), QStringLiteral("6,1,4,8,2,3,5"));
}

void SqliteEngineTest::cycleEndsWithAnError()
{
    // Closes a loop: 1 leads to 4, 4 to 5, and 5 back to 1.
    m_db->execSql(QStringLiteral("update k.item set pai = 5 where id = 1"));
    try {
        rows(QStringLiteral("select id from k.item start with id = 1 connect by prior id = pai"));
        QFAIL("a cycle gave rows");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QLatin1String("ORA-01436")), qPrintable(e.message()));
    }
    // NOCYCLE stops at the repeated item instead of failing, so 1, 2, 3, 4, 5 and 8 are counted
    // once each.
    QCOMPARE(rows(QStringLiteral("select count(*) from k.item start with id = 1 connect by nocycle prior id = pai")),
             QStringLiteral("6"));
}

void SqliteEngineTest::loopFailsWhateverIsSelected_data()
{
    korva::test::addCommonLoopRows();
}

void SqliteEngineTest::loopFailsWhateverIsSelected()
{
    QFETCH(QString, sql);
    m_db->execSql(QStringLiteral("update k.item set pai = 5 where id = 1"));
    try {
        const QString got = rows(sql, {{"destino", 6}, {"origem", 1}});
        QFAIL(qPrintable(QStringLiteral("a loop gave rows: ") + got));
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QLatin1String("ORA-01436")), qPrintable(e.message()));
    }
}

void SqliteEngineTest::sequences()
{
    QCOMPARE(rows(QStringLiteral("SELECT k.sq_item.NEXTVAL SEQUENCIAL FROM DUAL")), QStringLiteral("1"));
    QCOMPARE(rows(QStringLiteral("select k.sq_item.nextval, k.sq_item.currval from dual")), QStringLiteral("2|2"));
    // Colour 2 has no name and is filtered out, so one number is drawn: 3, stored as 103.
    m_db->execSql(QStringLiteral("insert into k.cor (id, nome) select k.sq_item.nextval + 100, nome from k.cor where nome is not null"));
    QCOMPARE(rows(QStringLiteral("select id from k.cor where id > 100")), QStringLiteral("103"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, rows(QStringLiteral("SELECT k.nada.NEXTVAL FROM DUAL")));
}

void SqliteEngineTest::blockRunsTheBranchOfItsBoundValue()
{
    const QString block = QStringLiteral(
        "\nbegin\n\n  if (:atualizar = 1) then\n     update k.item i set cor = :destino where i.id in (select id from k.item where cor = :origem);\n"
        "  else\n    update k.item i set nome = :destino where id in (select id from k.item where seq = :origem);\n\n  end if;\n\nend;    ");
    // First branch: item 2 alone has colour 1 and changes to 2, joining item 5, which had it
    // already.
    m_db->execSql(block, {{"atualizar", 1}, {"origem", 1}, {"destino", 2}});
    QCOMPARE(rows(QStringLiteral("select id from k.item where cor = 2 order by id")), QStringLiteral("2;5"));
    // Else branch: item 2 alone has sequence 2. Here destino carries text, though it was a number
    // in the call before.
    m_db->execSql(block, {{"atualizar", 0}, {"origem", 2}, {"destino", QStringLiteral("Fio")}});
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Fio"));
}

void SqliteEngineTest::failingBlockLeavesNothingWritten()
{
    // The update succeeds and the insert then hits the existing key 1, so the failure comes after
    // a write.
    const QString block = QStringLiteral("BEGIN update k.item set nome = 'X' where id = 2; insert into k.cor (id) values (1); END;");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->execSql(block));
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 2")), QStringLiteral("Linha"));
    QVERIFY(!m_db->inTransaction());
    // Inside an outer transaction the block's failure leaves the earlier work of the transaction.
    m_db->startTransaction();
    m_db->execSql(QStringLiteral("update k.item set nome = 'Antes' where id = 3"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->execSql(block));
    // The failed block undoes its own update of item 2 but must not end the caller's transaction,
    // so commit still has the change of item 3 to keep.
    QVERIFY(m_db->inTransaction());
    m_db->commit();
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id in (2, 3) order by id")), QStringLiteral("Linha;Antes"));
}

void SqliteEngineTest::procedureFromTheCatalog()
{
    m_db->execSql(QStringLiteral("BEGIN k.pkg.renomeia(:id, :nome); END;"), {{"id", 6}, {"nome", QStringLiteral("Colarinho")}});
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 6")), QStringLiteral("Colarinho"));
    try {
        // There is no item 42, so the count is 0 and raise_application_error fires; its -20001
        // comes out as the ORA-20001 prefix.
        m_db->execSql(QStringLiteral("BEGIN k.pkg.renomeia(42, 'x'); END;"));
        QFAIL("no error for a missing item");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-20001: Item 42 não existe"));
    }
}

void SqliteEngineTest::transactionsAndErrors()
{
    m_db->startTransaction();
    QVERIFY(m_db->inTransaction());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->startTransaction());
    QCOMPARE(m_db->execSql(QStringLiteral("update k.item set nome = :n where pai = :p"), {{"n", QStringLiteral("Y")}, {"p", 4}}), 1);
    m_db->rollback();
    QCOMPARE(rows(QStringLiteral("select nome from k.item where id = 5")), QStringLiteral("Tecido"));
    // A failing statement of several rows writes none of them.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->execSql(QStringLiteral("insert into k.cor (id, nome) select id + 1, 'dup' from k.cor")));
    // The select offers 2, which is taken, and 3, which is free; not even 3 may stay.
    QCOMPARE(rows(QStringLiteral("select count(*) from k.cor")), QStringLiteral("2"));
    // A bind without a value is an error; it is not taken as null.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->execSql(QStringLiteral("update k.item set nome = :ausente")));
}

void SqliteEngineTest::datesAndBlobsRoundTrip()
{
    const QDateTime when(QDate(2025, 3, 5), QTime(14, 30, 0));
    // The length is given because of the zero byte, where the array would otherwise end: 8
    // characters, the zero and 6 more make 15.
    const QByteArray bytes("%PDF-1.4\0binary", 15);
    // The number 123.0 goes into a text column and must be kept as 123, not 123.0, for the text
    // filter below to find it.
    m_db->execSql(QStringLiteral("insert into k.doc (id, quando, dados, codigo) values (1, :q, :d, :c)"),
                  {{"q", when}, {"d", bytes}, {"c", 123.0}});
    auto cursor = m_db->openQuery(QStringLiteral("select quando, dados, codigo from k.doc where codigo = :c"), {{"c", QStringLiteral("123")}});
    QVERIFY(cursor->next());
    QCOMPARE(cursor->column(0).kind, FieldKind::DateTime);
    QCOMPARE(cursor->value(0).toDateTime(), when);
    QCOMPARE(cursor->value(1).toByteArray(), bytes);
    QCOMPARE(cursor->value(2).toString(), QStringLiteral("123"));
    auto clock = m_db->openQuery(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    QVERIFY(clock->next());
    QCOMPARE(clock->column(0).name, QStringLiteral("Data"));
    // The two clocks are read one after the other, so a gap under 5 seconds in either direction
    // passes.
    QVERIFY(qAbs(clock->value(0).toDateTime().secsTo(QDateTime::currentDateTime())) < 5);
}

void SqliteEngineTest::rolePasswordIsChecked()
{
    m_db->engine().setRolePassword(QStringLiteral("KORVA_USER"), QStringLiteral("SEGREDO123"));
    m_db->execSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY SEGREDO123"));
    try {
        m_db->execSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ERRADA"));
        QFAIL("a wrong password was taken");
    } catch (const DatabaseError &e) {
        QVERIFY(e.message().contains(QLatin1String("ORA-01979")));
        QVERIFY(!e.message().contains(QLatin1String("ERRADA")));
    }
}

void SqliteEngineTest::malformedSqlGivesTheEnginesText()
{
    try {
        m_db->execSql(QStringLiteral("selec nome from k.cor"));
        QFAIL("malformed SQL ran");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("near \"selec\": syntax error"));
    }
    try {
        rows(QStringLiteral("select nada from k.cor"));
        QFAIL("unknown column ran");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("no such column: nada"));
    }
}

// A quoted name is a name: one that is no column fails, as on Oracle and PostgreSQL.
void SqliteEngineTest::misspeltQuotedColumnIsRefused_data()
{
    korva::test::addCommonMisspeltColumnRows();
}

void SqliteEngineTest::misspeltQuotedColumnIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QCOMPARE(korva::test::engineRefusal(*m_db, sql), QStringLiteral("no such column: ") + column);
}

void SqliteEngineTest::detachingRemovesTheFunctions()
{
    m_db->setHandle(nullptr);
    QSqlQuery plain(m_connection);
    // ora_concat belongs to the session and goes with it, while SQLite's own upper still answers,
    // so the connection itself was left open.
    QVERIFY(!plain.exec(QStringLiteral("select ora_concat('a', 'b')")));
    QVERIFY(plain.exec(QStringLiteral("select upper('a')")));
}

void SqliteEngineTest::twoSessionsShareTheConnection()
{
    // The host's session and the module's on one connection: either may go first.
    auto second = std::make_unique<Database>();
    second->setHandle(&m_connection);
    QCOMPARE(rows(QStringLiteral("SELECT k.sq_item.NEXTVAL FROM DUAL")), QStringLiteral("1"));
    auto cursor = second->openQuery(QStringLiteral("select k.sq_item.currval || '-' || 'x' from dual"));
    QVERIFY(cursor->next());
    QCOMPARE(cursor->value(0).toString(), QStringLiteral("1-x"));
    cursor.reset();
    m_db->setHandle(nullptr);
    // SQLite's own LIKE would match abc with A%, so an empty result shows the setting is still on
    // after the first session left.
    auto again = second->openQuery(QStringLiteral("select 'a' || 'b' r from dual where 'abc' like 'A%'"));
    QVERIFY(!again->next()); // LIKE still minds the case
    again.reset();
    second.reset();
    QSqlQuery plain(m_connection);
    QVERIFY(!plain.exec(QStringLiteral("select ora_concat('a', 'b')")));
}

void SqliteEngineTest::quotesStayStrictUntilTheLastSessionLeaves()
{
    // SQLite may be built with either reading of quoted names, so the expected end state is
    // measured here and not written down.
    const bool ownReading = freshConnectionTakesQuotedText(m_name + QStringLiteral("-fresh"));
    auto second = std::make_unique<Database>();
    second->setHandle(&m_connection);
    // The plain query goes past the layer and shows the connection's own setting: strict with two
    // sessions, strict with one, back to the measured reading with none.
    QSqlQuery plain(m_connection);
    QVERIFY(!plain.exec(quotedText));
    m_db->setHandle(nullptr);
    QVERIFY(!plain.exec(quotedText));
    second.reset();
    QCOMPARE(plain.exec(quotedText), ownReading);
}

// A statement still being read when the same text runs again, and when the engine
// drops its prepared statements meanwhile.
void SqliteEngineTest::oneStatementInTwoCursorsAtOnce()
{
    const QString text = QStringLiteral("select id from k.item order by id");
    auto outer = m_db->openQuery(text);
    // Leaves the outer cursor on item 1 with the statement unfinished; the inner run of the same
    // text must not reset it, which is why the read below still finds 2.
    QVERIFY(outer->next());
    QCOMPARE(rows(text), QStringLiteral("1;2;3;4;5;6;7;8"));
    m_db->engine().refreshCatalog();
    QVERIFY(outer->next());
    QCOMPARE(outer->value(0).toInt(), 2);
    QCOMPARE(rows(text), QStringLiteral("1;2;3;4;5;6;7;8"));
    outer.reset();
    QCOMPARE(rows(text), QStringLiteral("1;2;3;4;5;6;7;8"));
}

QTEST_GUILESS_MAIN(SqliteEngineTest)
#include "tst_sqliteengine.moc"
