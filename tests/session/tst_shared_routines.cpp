/*
 * Exercises the shared routines against a real SQLite database, from session parameters and
 * company data to sequences, change detection, value lists and transactions. Routines that are not
 * handed a database or query work through the global DataModule_Library, which the fixture points
 * at its own module. A new fixture is built before each test and each data row and dropped
 * afterwards, so a test may insert rows, detach the session or clear the parameters without
 * disturbing the next one. Written rows are checked by reading the table back as text.
 */
#include "DatabaseError.h"
#include "EKorvaError.h"
#include "Query.h"
#include "SessionFixture.h"
#include "U_Datamodule_Library.h"
#include "U_KORVA.h"

#include <QLocale>
#include <QTest>
#include <memory>

using namespace korva;
using korva::db::Database;
using korva::db::Params;
using korva::db::Query;

// Makes the function type known to the meta-type system, so that registroAlterado can keep its
// edit steps in a data column.
Q_DECLARE_METATYPE(std::function<void(korva::db::Query &)>)

namespace {

// The order goes into n_value, which decides the sequence in which ParametrosSessao returns the
// rows.
void addSessionRow(Database &db, const QString &name, const QString &value, double order)
{
    db.execSql(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:n, :c, :o)"),
               Params{{QStringLiteral("n"), name}, {QStringLiteral("c"), value}, {QStringLiteral("o"), order}});
}

// Fills only the key and the text, so NUMERO and DATA read back as NULL.
void addClausula(Database &db, int key, const QString &text)
{
    db.execSql(QStringLiteral("INSERT INTO korva.clausula_in (chave, caracter) VALUES (:k, :t)"),
               Params{{QStringLiteral("k"), key}, {QStringLiteral("t"), text}});
}

// The ORDER BY makes the text comparable whatever the insertion order. Null columns appear as
// NULL, and an empty table gives an empty string.
QString clausulaRows(korva::test::SessionFixture &f)
{
    return f.rows(QStringLiteral("SELECT chave, numero, data, caracter FROM korva.clausula_in ORDER BY chave, caracter"),
                  QStringLiteral("chave|numero|data|caracter"));
}

// The company rows of a query as the record tests edit them.
std::unique_ptr<Query> openCompany(Database &db, int code)
{
    auto query = std::make_unique<Query>(&db);
    // The steps depend on each other: the text names the parameter c, and its value has to be set
    // before open() runs the statement. An unknown code, such as 42, gives an open query without
    // rows.
    query->sql() = QStringList{QStringLiteral("SELECT codigo_empresa, razao_social, logotipo FROM korva_fis.empresa"),
                               QStringLiteral("WHERE codigo_empresa = :c")};
    query->paramByName(QStringLiteral("c")).value = code;
    query->open();
    return query;
}

} // namespace

class SharedRoutinesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parametrosSessaoReadsInOrderAndDeletes();
    void parametrosSessaoWithoutRows();
    void dataHoraServidorIsTheServersClock();
    void empresaAtual();
    void nomeEmpresa_data();
    void nomeEmpresa();
    void nomeEmpresaOfNoCompanyRunsNoQuery();
    void logotipoEmpresa_data();
    void logotipoEmpresa();
    void logotipoEmpresaSwallowsErrors();
    void buscaValor_data();
    void buscaValor();
    void proximoSequencialTrimsTheName();
    void proximoSequencialMissingSequence();
    void registroAlteradoWithoutRecord();
    void registroAlterado_data();
    void registroAlterado();
    void insereClausulaIn_data();
    void insereClausulaIn();
    void insereClausulaInRefusesOtherKinds_data();
    void insereClausulaInRefusesOtherKinds();
    void excluiClausulaInDeletesOneList();
    void iif_data();
    void iif();
    void emTransacaoCommitsItsOwnTransaction();
    void emTransacaoRollsBackAndCleansUp();
    void emTransacaoJoinsAnOuterTransaction();
    void emTransacaoRollsBackAnOuterTransaction();
    void routinesNeedTheDataModule();

private:
    std::unique_ptr<korva::test::SessionFixture> m_f;
};

void SharedRoutinesTest::initTestCase()
{
    // Number texts follow the Brazilian format in these tests, with a comma as decimal separator.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void SharedRoutinesTest::init()
{
    m_f = std::make_unique<korva::test::SessionFixture>();
}

void SharedRoutinesTest::cleanup()
{
    // Runs after a failed test too, so a fixture that was left detached or half changed is not
    // carried into the next test.
    m_f.reset();
}

// Names that start with *BDE* are read in n_value order, so USER NAME (1) comes before LANGUAGE
// (2) although it was inserted later. Each *BDE* is removed from the name, not just the leading
// one: "*BDE*SERVER*BDE* NAME" becomes "SERVER NAME".
void SharedRoutinesTest::parametrosSessaoReadsInOrderAndDeletes()
{
    Database &db = m_f->db();
    addSessionRow(db, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2);
    addSessionRow(db, QStringLiteral("*BDE*USER NAME"), QStringLiteral("PLANEJADOR"), 1);
    addSessionRow(db, QStringLiteral("*BDE*SERVER*BDE* NAME"), QStringLiteral("sqlite:/srv/korva.sqlite"), 3);
    // This row and the next must not match: the prefix is case-sensitive and has to stand at the
    // start. With order 0 they would come first in the text if they were picked up.
    addSessionRow(db, QStringLiteral("*bde*LOWER"), QStringLiteral("x"), 0);
    addSessionRow(db, QStringLiteral("OTHER*BDE*"), QStringLiteral("y"), 0);

    const QString text = ParametrosSessao();

    QCOMPARE(text, QStringLiteral("USER NAME=PLANEJADOR\nLANGUAGE=2\nSERVER NAME=sqlite:/srv/korva.sqlite\n"));
    // Only the rows that were returned are deleted; the two that did not match remain.
    QCOMPARE(m_f->rows(QStringLiteral("SELECT name FROM korva.korva_session ORDER BY name"), QStringLiteral("name")),
             QStringLiteral("*bde*LOWER;OTHER*BDE*"));
    QCOMPARE(ParametrosSessao(), QString()); // read once only
}

void SharedRoutinesTest::parametrosSessaoWithoutRows()
{
    QCOMPARE(ParametrosSessao(), QString());
}

void SharedRoutinesTest::dataHoraServidorIsTheServersClock()
{
    const QDateTime server = DataHoraServidor();
    QVERIFY(server.isValid());
    // SQLite's server is this machine: the two clocks agree to the second, give or take a minute.
    QVERIFY2(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(server.toString(Qt::ISODate)));
}

void SharedRoutinesTest::empresaAtual()
{
    // Before a company is selected the result is the number 0, not a null value.
    QCOMPARE(EmpresaAtual(), QVariant(0));
    m_f->dataModule().SetEmpresa(2);
    const QVariant company = EmpresaAtual();
    // The type is checked separately because toInt() would also accept a text or a double holding
    // 2.
    QCOMPARE(company.typeId(), int(QMetaType::Int));
    QCOMPARE(company.toInt(), 2);
}

// Zero and negative codes stand for all companies, while a positive code without a row gives an
// empty name. Upper-casing touches unaccented letters only, as SQLite's built-in upper() does, so
// "Móveis" becomes "MóVEIS".
void SharedRoutinesTest::nomeEmpresa_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero") << 0.0 << "<Todas>";
    QTest::newRow("negative") << -3.0 << "<Todas>";
    QTest::newRow("missing") << 99.0 << "";
    QTest::newRow("accented-letters-keep-their-case") << 1.0 << "CONFECçãO SãO JOãO LTDA";
    QTest::newRow("plain") << 2.0 << "KORVA MóVEIS LTDA";
}

void SharedRoutinesTest::nomeEmpresa()
{
    QFETCH(double, code);
    QFETCH(QString, name);
    QCOMPARE(NomeEmpresa(code), name);
}

void SharedRoutinesTest::nomeEmpresaOfNoCompanyRunsNoQuery()
{
    m_f->db().setHandle(nullptr);
    m_f->db().setParams({}); // any query would now fail: there is no server to connect to
    QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
    // Shows that queries really do fail in this state, which gives the check above its meaning:
    // code 0 was answered without one.
    QVERIFY_THROWS_EXCEPTION(std::exception, NomeEmpresa(1));
}

// A company without a logo, stored bytes that cannot be decoded and no selected company all end in
// the same null image, so callers have a single case to handle.
void SharedRoutinesTest::logotipoEmpresa_data()
{
    QTest::addColumn<int>("company"); // 0: none selected
    QTest::addColumn<QSize>("size");  // empty: no image
    QTest::newRow("logo") << 1 << QSize(8, 4);
    QTest::newRow("no-logo") << 2 << QSize();
    QTest::newRow("bytes-that-are-no-image") << 3 << QSize();
    QTest::newRow("no-company-selected") << 0 << QSize();
}

void SharedRoutinesTest::logotipoEmpresa()
{
    QFETCH(int, company);
    QFETCH(QSize, size);
    // Company 0 is not passed to SetEmpresa; that row keeps the fresh session, in which nothing is
    // selected.
    if (company > 0)
        m_f->dataModule().SetEmpresa(company);
    const QImage logo = LogotipoEmpresa();
    QCOMPARE(logo.isNull(), size.isEmpty());
    if (!size.isEmpty()) {
        QCOMPARE(logo.size(), size);
        QCOMPARE(QColor(logo.pixel(0, 0)), QColor(Qt::red));
    }
}

void SharedRoutinesTest::logotipoEmpresaSwallowsErrors()
{
    // Without its session the routine must still return a null image. NomeEmpresa differs here and
    // lets the exception through.
    m_f->db().setHandle(nullptr);
    QVERIFY(LogotipoEmpresa().isNull());
}

// The value is compared with the column named in chave, and coluna names the column or expression
// to return. A condition narrows the search further: company 2 has no logo, so "logotipo IS NULL"
// finds it and "logotipo IS NOT NULL" gives a null result, just like a key that does not exist.
void SharedRoutinesTest::buscaValor_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("empty-condition") << "razao_social" << "codigo_empresa" << "" << QVariant(2)
                                     << QVariant(QStringLiteral("Korva Móveis Ltda"));
    QTest::newRow("number-key-as-double") << "razao_social" << "codigo_empresa" << "" << QVariant(2.0)
                                          << QVariant(QStringLiteral("Korva Móveis Ltda"));
    QTest::newRow("text-key") << "codigo_empresa" << "razao_social" << "" << QVariant(QStringLiteral("Korva Móveis Ltda"))
                              << QVariant(2.0);
    QTest::newRow("condition-holds") << "razao_social" << "codigo_empresa" << "logotipo IS NULL" << QVariant(2)
                                     << QVariant(QStringLiteral("Korva Móveis Ltda"));
    QTest::newRow("condition-fails") << "razao_social" << "codigo_empresa" << "logotipo IS NOT NULL" << QVariant(2)
                                     << QVariant();
    QTest::newRow("no-match") << "razao_social" << "codigo_empresa" << "" << QVariant(42) << QVariant();
    QTest::newRow("expression-column") << "count(1)" << "codigo_empresa" << "" << QVariant(1) << QVariant(1.0);
    // korva.clausula_in holds a row whose CARACTER is null: a null key must not find it.
    QTest::newRow("null-key") << "chave" << "caracter" << "" << QVariant() << QVariant();
}

void SharedRoutinesTest::buscaValor()
{
    QFETCH(QString, coluna);
    QFETCH(QString, chave);
    QFETCH(QString, condicao);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, expected);
    // The text column is left out and therefore null, which makes this the row that the null-key
    // case must not find.
    m_f->db().execSql(QStringLiteral("INSERT INTO korva.clausula_in (chave, numero) VALUES (5, 1)"));
    // The table follows from the key column: only the null-key row searches by caracter, and the
    // other rows use the company table.
    const QString tabela = chave == QLatin1String("caracter") ? QStringLiteral("korva.clausula_in")
                                                              : QStringLiteral("korva_fis.empresa");

    const QVariant found = BuscaValor(tabela, coluna, chave, condicao, valor);

    QCOMPARE(found.isNull(), expected.isNull());
    if (!expected.isNull()) {
        // Compared as text because the numeric type of the result is not part of the check: an
        // integer 2 and the expected 2.0 both read "2".
        QCOMPARE(found.toString(), expected.toString());
    }
}

void SharedRoutinesTest::proximoSequencialTrimsTheName()
{
    const double first = ProximoSequencial(QStringLiteral("  korva_pcp.sq_ficha_tecnica \t"));
    // The same sequence without the surrounding blanks and tab. A value exactly one higher shows
    // that both spellings reached one sequence.
    const double second = ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica"));
    QVERIFY(first >= 1);
    QCOMPARE(second, first + 1);
}

void SharedRoutinesTest::proximoSequencialMissingSequence()
{
    try {
        ProximoSequencial(QStringLiteral("  korva.sq_inexistente  "));
        QFAIL("a missing sequence gave a value");
    } catch (const EKorvaError &error) {
        // The message carries the trimmed name, although the argument had blanks on both sides.
        QCOMPARE(error.message(), QStringLiteral("Sequence korva.sq_inexistente não existe!"));
    }
}

// Three ways of having no current record: no query at all, a query that was never opened, and an
// open one without rows. Each counts as unchanged and must not raise an error.
void SharedRoutinesTest::registroAlteradoWithoutRecord()
{
    QVERIFY(!RegistroAlterado(nullptr));
    Query closed(&m_f->db());
    QVERIFY(!RegistroAlterado(&closed));
    auto empty = openCompany(m_f->db(), 42);
    QVERIFY(empty->isEmpty());
    QVERIFY(!RegistroAlterado(empty.get()));
}

// Each step brings the query into one state, and changed is the answer expected for it. The answer
// comes from comparing values, not from whether a field was assigned: a name set to "Outra" and
// back is unchanged, and so is code 1 replaced by the text "1". A new record is compared with
// nulls, so it counts as changed once one field has a value.
void SharedRoutinesTest::registroAlterado_data()
{
    using Step = std::function<void(Query &)>;
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("changed");
    const QString name = QStringLiteral("razao_social");
    const QString code = QStringLiteral("codigo_empresa");
    const QString logo = QStringLiteral("logotipo");
    QTest::newRow("browsing") << Step([](Query &) {}) << false;
    QTest::newRow("edit-unchanged") << Step([](Query &q) { q.edit(); }) << false;
    // The steps capture the field names by value because they run after this function has
    // returned, when its local strings no longer exist.
    QTest::newRow("edit-text-changed") << Step([name](Query &q) {
        q.edit();
        q.fieldByName(name).setValue(QStringLiteral("Outra"));
    }) << true;
    QTest::newRow("edit-changed-and-back") << Step([name](Query &q) {
        q.edit();
        const QVariant was = q.fieldByName(name).value();
        q.fieldByName(name).setValue(QStringLiteral("Outra"));
        q.fieldByName(name).setValue(was);
    }) << false;
    QTest::newRow("edit-number-same-text") << Step([code](Query &q) {
        q.edit();
        q.fieldByName(code).setValue(QStringLiteral("1"));
    }) << false;
    QTest::newRow("edit-to-null") << Step([name](Query &q) {
        q.edit();
        q.fieldByName(name).clear();
    }) << true;
    QTest::newRow("insert-all-null") << Step([](Query &q) { q.append(); }) << false;
    QTest::newRow("insert-one-value") << Step([code](Query &q) {
        q.append();
        q.fieldByName(code).setValue(7);
    }) << true;
    QTest::newRow("large-object-in-edit") << Step([logo](Query &q) {
        q.edit();
        q.fieldByName(logo).setValue(QByteArray("new logo"));
    }) << true;
    // After post() an ordinary field no longer counts as changed, as the last row shows, but a
    // large object still does. Code that asks after posting has to expect this difference.
    QTest::newRow("large-object-after-post") << Step([logo](Query &q) {
        q.edit();
        q.fieldByName(logo).setValue(QByteArray("new logo"));
        q.post();
    }) << true;
    QTest::newRow("other-field-after-post") << Step([name](Query &q) {
        q.edit();
        q.fieldByName(name).setValue(QStringLiteral("Outra"));
        q.post();
    }) << false;
}

void SharedRoutinesTest::registroAlterado()
{
    using Step = std::function<void(Query &)>;
    QFETCH(Step, step);
    QFETCH(bool, changed);
    auto query = openCompany(m_f->db(), 1);
    // Must come before the step, because some steps call post().
    query->setCachedUpdates(true); // nothing of the test reaches the table
    step(*query);
    QCOMPARE(RegistroAlterado(query.get()), changed);
}

// The type of the value decides which of the three value columns is filled, and the other two stay
// null. A byte counts as a number, so uchar 200 lands in NUMERO as 200. A plain date is stored
// with the time 00:00:00 and cannot be told from a date-time at midnight.
void SharedRoutinesTest::insereClausulaIn_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("row"); // chave|numero|data|caracter
    QTest::newRow("int") << QVariant(42) << "7|42|NULL|NULL";
    QTest::newRow("short") << QVariant::fromValue(short(-3)) << "7|-3|NULL|NULL";
    QTest::newRow("byte") << QVariant::fromValue(uchar(200)) << "7|200|NULL|NULL";
    QTest::newRow("double") << QVariant(2.5) << "7|2.5|NULL|NULL";
    QTest::newRow("float") << QVariant::fromValue(0.25f) << "7|0.25|NULL|NULL";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 15)) << "7|NULL|2024-03-15 00:00:00|NULL";
    QTest::newRow("date-time-midnight") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0)))
                                        << "7|NULL|2024-03-15 00:00:00|NULL";
    QTest::newRow("date-time-with-time") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 15)))
                                         << "7|NULL|2024-03-15 10:30:15|NULL";
    QTest::newRow("text") << QVariant(QStringLiteral("Tecido azul")) << "7|NULL|NULL|Tecido azul";
}

void SharedRoutinesTest::insereClausulaIn()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, row);
    InsereClausulaIn(7, valor);
    // The value travels as text in the module's number format (pt_BR: "2,5"); the
    // SQLite engine reads numeric text only with a decimal point, so it keeps "2,5" as text.
    QCOMPARE(clausulaRows(*m_f), row);
}

// The choice goes by the type, not by whether the value would fit: 5 is refused as uint, ushort,
// qint8 or a 64-bit integer, although int, short and uchar are accepted. Callers holding such a
// type have to convert it first.
void SharedRoutinesTest::insereClausulaInRefusesOtherKinds_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("int64") << QVariant(qlonglong(5));
    QTest::newRow("uint64") << QVariant(qulonglong(5));
    QTest::newRow("uint32") << QVariant(uint(5));
    QTest::newRow("uint16") << QVariant::fromValue(ushort(5));
    QTest::newRow("int8") << QVariant::fromValue(qint8(5));
    QTest::newRow("empty") << QVariant();
    QTest::newRow("null") << QVariant::fromValue(nullptr);
    QTest::newRow("bytes") << QVariant(QByteArray("5"));
}

void SharedRoutinesTest::insereClausulaInRefusesOtherKinds()
{
    QFETCH(QVariant, valor);
    m_f->db().setHandle(nullptr); // refused before the database is touched
    m_f->db().setParams({});
    try {
        InsereClausulaIn(7, valor);
        QFAIL("the value was accepted");
    } catch (const EKorvaError &error) {
        // This exact text also shows that the type check came first, since a database access in
        // this state would have failed with another error.
        QCOMPARE(error.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    // The session is attached again only to read the table, which must still be empty.
    m_f->db().setHandle(&m_f->connection());
    QCOMPARE(clausulaRows(*m_f), QString());
}

// The key identifies a list, and a list may hold several values. Deleting list 1 removes both 10
// and 11 and leaves list 2 alone.
void SharedRoutinesTest::excluiClausulaInDeletesOneList()
{
    InsereClausulaIn(1, 10);
    InsereClausulaIn(1, 11);
    InsereClausulaIn(2, 20);
    ExcluiClausulaIn(1);
    QCOMPARE(clausulaRows(*m_f), QStringLiteral("2|20|NULL|NULL"));
}

// The condition is a variant: numbers count as in C++, with zero as false, and a null condition
// selects the second value instead of raising an error.
void SharedRoutinesTest::iif_data()
{
    QTest::addColumn<QVariant>("condicao");
    QTest::addColumn<QString>("result");
    QTest::newRow("true") << QVariant(true) << "sim";
    QTest::newRow("false") << QVariant(false) << "nao";
    QTest::newRow("one") << QVariant(1) << "sim";
    QTest::newRow("zero") << QVariant(0) << "nao";
    QTest::newRow("null") << QVariant() << "nao";
}

void SharedRoutinesTest::iif()
{
    QFETCH(QVariant, condicao);
    QFETCH(QString, result);
    QCOMPARE(IIf(condicao, QStringLiteral("sim"), QStringLiteral("nao")).toString(), result);
}

void SharedRoutinesTest::emTransacaoCommitsItsOwnTransaction()
{
    Database &db = m_f->db();
    // The state is noted inside and checked outside, because a failing QVERIFY in the lambda would
    // return from the lambda only and let the test go on.
    bool inside = false;
    EmTransacao(db, [&] {
        inside = db.inTransaction();
        addClausula(db, 1, QStringLiteral("a"));
    });
    QVERIFY(inside);
    QVERIFY(!db.inTransaction());
    QCOMPARE(clausulaRows(*m_f), QStringLiteral("1|NULL|NULL|a"));
}

void SharedRoutinesTest::emTransacaoRollsBackAndCleansUp()
{
    Database &db = m_f->db();
    // Starts as false and is set only by the cleanup, so the later check fails both when the
    // cleanup is not called and when it runs before the rollback.
    bool cleanedOutside = false;
    QVERIFY_THROWS_EXCEPTION(
        korva::db::DatabaseError,
        EmTransacao(
            db,
            [&] {
                // This insert succeeds and the next one fails, so an empty table at the end proves
                // that the rollback covered the whole block.
                addClausula(db, 1, QStringLiteral("a"));
                db.execSql(QStringLiteral("INSERT INTO korva.clausula_in (chave) VALUES (NULL)")); // CHAVE is NOT NULL
            },
            [&] { cleanedOutside = !db.inTransaction(); }));
    QVERIFY(cleanedOutside);
    QVERIFY(!db.inTransaction());
    QCOMPARE(clausulaRows(*m_f), QString());
}

// EmTransacao does not nest. When a transaction is already open it works inside it and ends it, so
// the caller must not commit or roll back afterwards.
void SharedRoutinesTest::emTransacaoJoinsAnOuterTransaction()
{
    Database &db = m_f->db();
    db.startTransaction();
    addClausula(db, 1, QStringLiteral("outer"));
    EmTransacao(db, [&] { addClausula(db, 2, QStringLiteral("inner")); });
    QVERIFY(!db.inTransaction()); // the inner code committed the outer transaction
    QCOMPARE(clausulaRows(*m_f), QStringLiteral("1|NULL|NULL|outer;2|NULL|NULL|inner"));
}

void SharedRoutinesTest::emTransacaoRollsBackAnOuterTransaction()
{
    Database &db = m_f->db();
    // Inserted before the transaction starts and so already permanent; it has to survive the
    // rollback that removes rows 1 and 2.
    addClausula(db, 9, QStringLiteral("before"));
    db.startTransaction();
    addClausula(db, 1, QStringLiteral("outer"));
    // A counter instead of a flag, so that a cleanup that ran twice would be noticed.
    int cleanups = 0;
    QVERIFY_THROWS_EXCEPTION(EKorvaError, EmTransacao(
                                              db,
                                              [&] {
                                                  addClausula(db, 2, QStringLiteral("inner"));
                                                  // An exception thrown by the caller's own code is
                                                  // treated like a database error: roll back, clean up
                                                  // and pass it on with its type unchanged.
                                                  throw EKorvaError(QStringLiteral("falhou"));
                                              },
                                              [&] { ++cleanups; }));
    QCOMPARE(cleanups, 1);
    QVERIFY(!db.inTransaction());
    QCOMPARE(clausulaRows(*m_f), QStringLiteral("9|NULL|NULL|before"));
}

void SharedRoutinesTest::routinesNeedTheDataModule()
{
    // Without a module the routine must answer with an EKorvaError instead of following the null
    // pointer.
    korva::DataModule_Library = nullptr;
    QVERIFY_THROWS_EXCEPTION(EKorvaError, DataHoraServidor());
    // Restores the global for the rest of this test. If the check above fails and returns early,
    // the next init() sets the pointer anew.
    korva::DataModule_Library = &m_f->dataModule();
}

QTEST_MAIN(SharedRoutinesTest)
#include "tst_shared_routines.moc"
