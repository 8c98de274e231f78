/*
 * Tests the database's server routines by running SQL against a real engine and comparing the
 * result with literal text. Qt Test calls init() and cleanup() around each test, so a test sees
 * only the rows it inserts and the session values it sets itself. The small helpers turn query
 * results into strings, with NULL spelled out, a bar between columns and a semicolon between rows.
 * The copy tests load one rich sheet, copy it through the server block and compare origin and copy
 * through queries that leave out the keys, as these must differ.
 */
#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SkipOrFail.h"
#include "SqlEngine.h"
#include "DatabaseFixture.h"
#include "TechnicalSheetData.h"

#include <QDateTime>
#include <QTest>
#include <memory>

using korva::db::DatabaseError;
using korva::db::Params;

namespace {

// These texts are compared whole with what mensagem_erro returns, so each must match the routine's
// text character for character, accents and line breaks included. A change of wording in the
// routine needs the same change here.
const QString kUnique = QStringLiteral("Já existe um registro com os mesmos dados.\nVerifique os valores informados.");
const QString kChildren = QStringLiteral("O registro não pode ser excluído ou alterado:\n"
                                         "existem outros registros que dependem dele.");
const QString kParent = QStringLiteral("O registro faz referência a um cadastro que não existe.\n"
                                       "Verifique os códigos informados.");
// Names both possible causes, because the error text it answers does not tell a missing parent
// from remaining children. kChildren and kParent are expected where the engine's text does tell
// them apart.
const QString kReference = QStringLiteral("Operação não permitida: o registro faz referência a um cadastro que não existe\n"
                                          "ou existem outros registros que dependem dele.");
const QString kRequired = QStringLiteral("Há um campo obrigatório não preenchido.");
const QString kNotAllowed = QStringLiteral("Um dos valores informados não é permitido.");
const QString kTooLarge = QStringLiteral("Um dos valores informados é maior do que o campo permite.");
const QString kCycle = QStringLiteral("A estrutura de itens contém um ciclo: um item é subordinado a si mesmo.");
const QString kSequence = QStringLiteral("Sequência não encontrada no banco de dados.\nAvise o administrador do sistema.");

// Both arguments are bound by name, so the callers must use exactly these two names. copy() and
// copyOfMissingSheetIsRefused() share the text and thus test the same statement.
const QString kCopyBlock = QStringLiteral("BEGIN\n  korva_pcp.pkg_ficha_tecnica.copiar(:p_id_ficha_tecnica_origem, "
                                          ":p_descricao_nova_ficha); \nEND;");

} // namespace

// The server routines of the engine under test (Oracle-dialect bodies in SQLite's
// routine catalog, PL/pgSQL on PostgreSQL), called with the statements the module uses.
class ServerRoutinesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this pair by name around each test function, and around each row of a function
    // that has a matching _data slot. A test therefore cannot build on rows or session values left
    // by an earlier one.
    void init();
    void cleanup();

    void companyOfTheSession();
    void unknownCompanyIsRefused();
    void languageSettingsHaveNothingToDo();
    void rightsOfTheUser_data();
    void rightsOfTheUser();
    void messageOfAnErrorText_data();
    void messageOfAnErrorText();
    void messageOfARealEngineError_data();
    void messageOfARealEngineError();
    void inconsistenciesOfThisSessionOnly();
    void inconsistenciesWhenNoneWereFound();
    void copyTakesEverythingButProducts();
    void copyRemapsParentsToTheCopiedItems();
    void copyNumbersTheItemsInTheOriginsKeyOrder();
    void copyNumbersTheDetailsInTheOriginsKeyOrder_data();
    void copyNumbersTheDetailsInTheOriginsKeyOrder();
    void copyKeepsTheDescriptionAsTyped();
    void copyOfASheetWithoutDetails();
    void copyOfMissingSheetIsRefused();

private:
    // Dereferences m_fixture, so it may be used only between init() and cleanup().
    korva::db::Database &db() { return m_fixture->db(); }
    QString value(const QString &sql, const Params &params = {});
    QString rows(const QString &sql, const QString &columns, const Params &params = {});
    void insert(const QString &table, const QStringList &columns, const QList<QVariantList> &values);
    void loadSheetToCopy();
    QString itemsOf(qint64 sheet);
    QString detailsOf(qint64 sheet);
    qint64 copy(qint64 origin, const QString &description);

    // Owns the database of the running test. Cursors and references obtained through db() must not
    // outlive it.
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
};

// The tests count on an unused database. For example, copyTakesEverythingButProducts() expects the
// first key drawn from the sheet sequence to be 1, and companyOfTheSession() expects no company to
// be set yet.
void ServerRoutinesTest::init()
{
    KORVA_OPEN_TEST_DATABASE(m_fixture);
}

void ServerRoutinesTest::cleanup()
{
    // Destroys the fixture now instead of at the next init(), so the last test's database is
    // released as well.
    m_fixture.reset();
}

// Reads only the first column of the first row. An empty result gives "<no row>", which cannot be
// confused with "NULL", the text of a row that holds a null.
QString ServerRoutinesTest::value(const QString &sql, const Params &params)
{
    auto cursor = db().openQuery(sql, params);
    return cursor->next() ? korva::test::cellText(cursor->value(0)) : QStringLiteral("<no row>");
}

// The columns argument selects what goes into the text and in which order, separated by bars. An
// entry is a column name, or "#" and a position counted from 0, which is needed where two columns
// share a name or an expression has none.
QString ServerRoutinesTest::rows(const QString &sql, const QString &columns, const Params &params)
{
    auto cursor = db().openQuery(sql, params);
    return korva::test::rowsText(*cursor, columns);
}

void ServerRoutinesTest::insert(const QString &table, const QStringList &columns, const QList<QVariantList> &values)
{
    korva::test::insertRows(db(), table, columns, values);
}

void ServerRoutinesTest::companyOfTheSession()
{
    // Two companies are stored so that the logo query below has a wrong row it could return. With
    // one row it would pass even if the company of the session were ignored.
    insert(QStringLiteral("korva_fis.empresa"), {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"},
           {{1, QStringLiteral("Korva Móveis"), QByteArray("logo-1")}, {2, QStringLiteral("Korva Metal"), QByteArray("logo-2")}});
    const QString current = QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
    // Until SET_EMPRESA has run, the session has no company and the function returns null rather
    // than a default.
    QCOMPARE(value(current), QStringLiteral("NULL"));

    // The number is bound as a double, yet must read back as "2" and not "2.0", and must match the
    // integer key in the where clause below.
    db().execSql(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), {{"empresa", 2.0}});

    QCOMPARE(value(current), QStringLiteral("2"));
    // Calls the function inside a where clause instead of the select list. Only the second
    // company's logo may come back, which ties the session value to the row lookup.
    QCOMPARE(value(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
                                  "KORVA.PKG_KORVA.GET_EMPRESA")),
             korva::test::cellText(QByteArray("logo-2")));
}

void ServerRoutinesTest::unknownCompanyIsRefused()
{
    insert(QStringLiteral("korva_fis.empresa"), {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, {{1, QStringLiteral("Korva")}});
    const QString set = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
    // A valid company is set first so that the end of the test can tell "kept the old value" from
    // "never had one".
    db().execSql(set, {{"empresa", 1.0}});
    try {
        // Company 9 is not in the table, so the routine has to raise an error. QFAIL raises no
        // DatabaseError, so the handler below cannot take a wrongly accepted company for the
        // expected refusal.
        db().execSql(set, {{"empresa", 9.0}});
        QFAIL("an unknown company was accepted");
    } catch (const DatabaseError &e) {
        // Checks for a part of the message only, since engines may put their own text around what
        // the routine raises. The number 9 in it shows that the bound value reached the message.
        QVERIFY2(e.message().contains(QStringLiteral("Empresa 9 não cadastrada")), qPrintable(e.message()));
    }
    // The refused call must leave the session on company 1, neither cleared nor switched to 9.
    QCOMPARE(value(QStringLiteral("select korva.pkg_korva.get_empresa from dual")), QStringLiteral("1"));
}

void ServerRoutinesTest::languageSettingsHaveNothingToDo()
{
    // The company is set only to give the session a state that SET_NLS_PARAMETERS could disturb.
    // The call must succeed, leave company 1 in place and open no transaction.
    insert(QStringLiteral("korva_fis.empresa"), {"CODIGO_EMPRESA"}, {{1}});
    db().execSql(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), {{"empresa", 1.0}});
    db().execSql(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    QCOMPARE(value(QStringLiteral("select korva.pkg_korva.get_empresa from dual")), QStringLiteral("1"));
    QVERIFY(!db().inTransaction());
}

void ServerRoutinesTest::rightsOfTheUser_data()
{
    // The login is a QVariant and not a QString so that the first row can pass a real null,
    // meaning that no user is set.
    QTest::addColumn<QVariant>("login");
    QTest::addColumn<QString>("raw");
    // The same three values after NVL(...,0). They differ from the raw ones only where no user row
    // is found: NULL|NULL|NULL becomes 0|0|0.
    QTest::addColumn<QString>("asTheScreensReadThem");
    QTest::newRow("no user") << QVariant() << "NULL|NULL|NULL" << "0|0|0";
    QTest::newRow("unknown user") << QVariant(QStringLiteral("FULANO")) << "NULL|NULL|NULL" << "0|0|0";
    // The flags are negative: 1 takes a right away and 0 leaves it. A user with every right
    // therefore reads 0|0|0, and one who may only read gives 1|1|1.
    QTest::newRow("every right") << QVariant(QStringLiteral("ADMIN")) << "0|0|0" << "0|0|0";
    QTest::newRow("no insert") << QVariant(QStringLiteral("APONTADOR")) << "1|0|0" << "1|0|0";
    QTest::newRow("no delete") << QVariant(QStringLiteral("PLANEJADOR")) << "0|0|1" << "0|0|1";
    QTest::newRow("read only") << QVariant(QStringLiteral("CONSULTA")) << "1|1|1" << "1|1|1";
    // The stored login is CONSULTA. Getting 1|1|1 and not nulls shows that the lookup does not
    // depend on the case of the login in the context.
    QTest::newRow("login in lower case") << QVariant(QStringLiteral("consulta")) << "1|1|1" << "1|1|1";
}

void ServerRoutinesTest::rightsOfTheUser()
{
    QFETCH(QVariant, login);
    QFETCH(QString, raw);
    QFETCH(QString, asTheScreensReadThem);
    // All four users are stored for every data row, so a lookup that ignored the login could not
    // give the right flags for each of them.
    insert(QStringLiteral("korva.usuario"), {"LOGIN", "NO_INSERT", "NO_UPDATE", "NO_DELETE"},
           {{QStringLiteral("ADMIN"), 0, 0, 0},
            {QStringLiteral("APONTADOR"), 1, 0, 0},
            {QStringLiteral("PLANEJADOR"), 0, 0, 1},
            {QStringLiteral("CONSULTA"), 1, 1, 1}});
    // The routines take no login argument; they find the user through this context value of the
    // session, so it must be set before the queries run.
    db().engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), login);

    // Mixes calls with and without parentheses, because Oracle's dialect allows both for a
    // function without arguments and the engine has to accept either in one statement.
    QCOMPARE(rows(QStringLiteral("select korva.pkg_korva.get_NO_INSERT i, korva.pkg_korva.get_NO_UPDATE() u, "
                                 "korva.pkg_korva.get_NO_DELETE d from dual"),
                  QStringLiteral("i|u|d")),
             raw);
    // The NVL form turns the nulls of an absent user into zeros, so these columns are never null
    // for the reader.
    QCOMPARE(rows(QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
                                 "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, NVL(korva.pkg_korva.get_NO_DELETE,0) "
                                 "NO_DELETE from DUAL"),
                  QStringLiteral("NO_INSERT|NO_UPDATE|NO_DELETE")),
             asTheScreensReadThem);
}

void ServerRoutinesTest::messageOfAnErrorText_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    // The data rows give the wording of Oracle, PostgreSQL and SQLite for the same kind of
    // failure, and each must end in the same message. Table, column and constraint names vary
    // between them and do not appear in the result.
    QTest::newRow("sqlite unique")
        << "UNIQUE constraint failed: korva_pcp.ficha_tecnica_item_sub.ID_FICHA_TECNICA_ITEM, "
           "korva_pcp.ficha_tecnica_item_sub.CODIGO_MATERIAL" << kUnique;
    QTest::newRow("oracle unique") << "ORA-00001: unique constraint (KORVA_PCP.PK_FICHA_TECNICA) violated" << kUnique;
    QTest::newRow("postgres unique")
        << "ERROR:  duplicate key value violates unique constraint \"pk_ficha_tecnica\"\nDETAIL:  Key (id)=(1) already exists."
        << kUnique;
    QTest::newRow("oracle child rows")
        << "ORA-02292: integrity constraint (KORVA_PCP.FK_FTI_COMPONENTE) violated - child record found" << kChildren;
    // Both PostgreSQL foreign key texts contain "violates foreign key constraint". What sets them
    // apart is the beginning: "update or delete on table" means children remain, "insert or update
    // on table" means the parent is missing.
    QTest::newRow("postgres child rows")
        << "update or delete on table \"ficha_tecnica\" violates foreign key constraint \"fk_fti_componente\" on table "
           "\"ficha_tecnica_item\"" << kChildren;
    QTest::newRow("oracle parent missing")
        << "ORA-02291: integrity constraint (KORVA_PCP.FK_FTI_FICHA) violated - parent key not found" << kParent;
    QTest::newRow("postgres parent missing")
        << "insert or update on table \"ficha_tecnica_item\" violates foreign key constraint \"fk_fti_ficha\"" << kParent;
    // SQLite's text names neither table nor direction, so only the message that covers both cases
    // can be given.
    QTest::newRow("sqlite foreign key") << "FOREIGN KEY constraint failed" << kReference;
    QTest::newRow("oracle not null") << "ORA-01400: cannot insert NULL into (\"KORVA\".\"USUARIO\".\"LOGIN\")" << kRequired;
    QTest::newRow("oracle update to null") << "ORA-01407: cannot update (\"KORVA\".\"USUARIO\".\"LOGIN\") to NULL"
                                           << kRequired;
    QTest::newRow("sqlite not null") << "NOT NULL constraint failed: korva.usuario.LOGIN" << kRequired;
    QTest::newRow("postgres not null")
        << "null value in column \"login\" of relation \"usuario\" violates not-null constraint" << kRequired;
    QTest::newRow("oracle check") << "ORA-02290: check constraint (KORVA_PCP.CK_FICHA_TECNICA_TIPO) violated"
                                  << kNotAllowed;
    QTest::newRow("sqlite check") << "CHECK constraint failed: ck_ficha_tecnica_tipo" << kNotAllowed;
    QTest::newRow("postgres check")
        << "new row for relation \"ficha_tecnica\" violates check constraint \"ck_ficha_tecnica_tipo\"" << kNotAllowed;
    QTest::newRow("oracle text too long")
        << "ORA-12899: value too large for column \"KORVA_PCP\".\"FICHA_TECNICA\".\"TIPO\" (actual: 2, maximum: 1)"
        << kTooLarge;
    QTest::newRow("oracle number too large")
        << "ORA-01438: value larger than specified precision allowed for this column" << kTooLarge;
    QTest::newRow("sqlite too big") << "string or blob too big" << kTooLarge;
    QTest::newRow("postgres text too long") << "value too long for type character varying(6)" << kTooLarge;
    QTest::newRow("postgres number too large") << "numeric field overflow" << kTooLarge;
    QTest::newRow("cycle") << "ORA-01436: CONNECT BY loop in user data" << kCycle;
    QTest::newRow("oracle sequence") << "ORA-02289: sequence does not exist" << kSequence;
    // PostgreSQL reports a missing sequence as a missing relation, in the same words as a missing
    // table. Only the sq_ at the start of the name shows that a sequence is meant; the last row of
    // this function is the counterpart without it.
    QTest::newRow("postgres sequence") << "relation \"korva_pcp.sq_ficha_tecnica\" does not exist" << kSequence;
    // The text fits two messages, the required field and the value not allowed. The result must be
    // the first one alone, not a mixture and not the second.
    QTest::newRow("first pattern wins")
        << "ORA-01400: cannot insert NULL\nCHECK constraint failed: ck_usuario_no_insert" << kRequired;
    // A text that fits no pattern comes back as it is, so messages the routines raise themselves
    // still reach the user.
    QTest::newRow("no pattern: text unchanged") << "Ficha técnica inválida !" << "Ficha técnica inválida !";
    QTest::newRow("several lines unchanged") << "ORA-20001: Erro\nna linha 2" << "ORA-20001: Erro\nna linha 2";
    // The same words as SQLite's unique error but for the capitals. It stays untranslated, so
    // matching must not be made case-insensitive.
    QTest::newRow("patterns mind the case") << "unique constraint failed" << "unique constraint failed";
    QTest::newRow("postgres table missing is no sequence")
        << "relation \"korva_pcp.ficha_tecnica\" does not exist" << "relation \"korva_pcp.ficha_tecnica\" does not exist";
}

void ServerRoutinesTest::messageOfAnErrorText()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    // The placeholder is :1, so the parameter is bound under the name "1". Binding the text also
    // keeps the quotes and line breaks in it out of the SQL.
    QCOMPARE(value(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"), {{"1", raw}}), expected);
}

void ServerRoutinesTest::messageOfARealEngineError_data()
{
    // SQLite says "FOREIGN KEY constraint failed" both for a missing parent and for
    // children left behind; PostgreSQL, like Oracle, tells the two apart.
    QTest::addColumn<QString>("failing");
    // Holds the expectation for every engine but PostgreSQL. The third column replaces it there,
    // and differs only in the two foreign key rows.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedOnPostgres");
    // Key 1104 is free, but item 1012 already has material 103 as substitute 1101. The failure
    // thus comes from the pair and not from the primary key.
    QTest::newRow("duplicate substitute")
        << "insert into korva_pcp.ficha_tecnica_item_sub values (1104, 1012, 103)" << kUnique << kUnique;
    // No sheet 77 is loaded. The statement also leaves out most item columns, and the failure must
    // still be the foreign key and not a missing value.
    QTest::newRow("item of a missing sheet")
        << "insert into korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica) values (5, 77)"
        << kReference << kParent;
    // Item 1013 of sheet 1001 uses sheet 1002 as its component, so the delete would leave a
    // reference without its target.
    QTest::newRow("sheet in use as a component")
        << "delete from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1002" << kReference << kChildren;
    QTest::newRow("alternative unit without unit")
        << "insert into korva_pcp.ficha_tecnica_unidade (id_ficha_tecnica_unidade, id_ficha_tecnica) values (5, 1001)"
        << kRequired << kRequired;
    QTest::newRow("sheet type outside its list")
        << "update korva_pcp.ficha_tecnica set tipo = 'X' where id_ficha_tecnica = 1001" << kNotAllowed << kNotAllowed;
    // Written with a capital SELECT because messageOfARealEngineError() tests for exactly that to
    // decide how to run the statement.
    QTest::newRow("missing sequence") << "SELECT korva_pcp.sq_nao_existe.NEXTVAL SEQUENCIAL FROM DUAL" << kSequence
                                      << kSequence;
    // Starts from item 1010 by its key. Starting from items without a parent would begin at 1013
    // and 1014 and never reach the loop.
    QTest::newRow("cycle in the item tree")
        << "SELECT count(*) n FROM korva_pcp.ficha_tecnica_item START WITH id_ficha_tecnica_item = 1010 "
           "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai"
        << kCycle << kCycle;
}

void ServerRoutinesTest::messageOfARealEngineError()
{
    QFETCH(QString, failing);
    QFETCH(QString, expected);
    QFETCH(QString, expectedOnPostgres);
    if (m_fixture->engine() == korva::test::TestEngine::Postgres)
        expected = expectedOnPostgres;
    loadSheetToCopy();
    // Closes a loop in the loaded tree: 1011 is under 1010, 1012 is under 1011, and now 1010 is
    // under 1012. A walk down from 1010 comes back to 1010 after three steps. It is done for every
    // data row, but only the cycle row depends on it.
    db().execSql(QStringLiteral("update korva_pcp.ficha_tecnica_item set id_ficha_tecnica_item_pai = 1012 "
                                "where id_ficha_tecnica_item = 1010"));
    QString raw;
    try {
        // A query has to be opened and fetched from, since an engine may report its error only
        // when the first row is read; value() does both. The comparison minds the case, and the
        // other statements begin with lower-case verbs.
        if (failing.startsWith(QLatin1String("SELECT")))
            value(failing);
        else
            db().execSql(failing);
        QFAIL("the statement did not fail");
    } catch (const DatabaseError &e) {
        // Only the text is kept, and the next query runs after the handler. The connection must
        // therefore still accept statements after a failed one.
        raw = e.message();
    }
    // Feeds the engine's own words back into the routine. Unlike the fixed texts of
    // messageOfAnErrorText(), this notices when an engine changes its wording.
    QCOMPARE(value(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"), {{"1", raw}}), expected);
}

void ServerRoutinesTest::inconsistenciesOfThisSessionOnly()
{
    const QString session = value(QStringLiteral("select SYS_CONTEXT('USERENV', 'SESSIONID') from dual"));
    // A null session id would become 0 in toLongLong() below, and the test would go on with a
    // meaningless pair of sessions.
    QVERIFY(session != QLatin1String("NULL"));
    // Any number other than the current session would do; adding one guarantees that the two
    // differ.
    const QString otherSession = QString::number(session.toLongLong() + 1);
    const QDateTime march5(QDate(2025, 3, 5), QTime(0, 0));
    // Two findings belong to this session and one to the other. The other one also has its own
    // company and key, so it would stand out in the result if it were taken over.
    insert(QStringLiteral("korva_fis.inconsistencia_pendente"),
           {"SESSAO", "CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"},
           {{session, 1, march5, 15, QStringLiteral("NF Entrada"), QStringLiteral("000123"),
             QStringLiteral("Conta contábil não informada")},
            {session, 1, march5, 16, QStringLiteral("Duplicata"), QStringLiteral("DP-77"),
             QStringLiteral("Histórico padrão inexistente")},
            {otherSession, 2, march5, 90, QStringLiteral("NF Saída"), QStringLiteral("000900"),
             QStringLiteral("De outra sessão")}});

    // Has no argument: the routine finds the session by itself and puts only that session's
    // pending rows into inconsistencia_contabilizacao.
    db().execSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));

    // Both rows have the same date, so the kind decides the order: "Duplicata" comes before "NF
    // Entrada", and key 16 before key 15, the reverse of the order of insertion.
    QCOMPARE(rows(QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                 "  from korva_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie"),
                  QStringLiteral("CODIGO_EMPRESA|CHAVE|ESPECIE|DOCUMENTO|DESCRICAO")),
             QStringLiteral("1|16|Duplicata|DP-77|Histórico padrão inexistente;"
                            "1|15|NF Entrada|000123|Conta contábil não informada"));

    // One block holds a routine call and a plain DELETE, written without FROM as Oracle allows.
    // The engine has to run both parts, and the checks below look at both tables.
    db().execSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));

    QCOMPARE(value(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), QStringLiteral("0"));
    // The pending row of the other session must survive. Clearing the whole pending table would
    // remove the findings of someone else's run.
    QCOMPARE(rows(QStringLiteral("select sessao, chave from korva_fis.inconsistencia_pendente"), QStringLiteral("sessao|chave")),
             otherSession + QStringLiteral("|90"));
}

void ServerRoutinesTest::inconsistenciesWhenNoneWereFound()
{
    const qint64 session = value(QStringLiteral("select SYS_CONTEXT('USERENV', 'SESSIONID') from dual")).toLongLong();
    // The pending table is not empty, but its only row belongs to another session. The routine
    // must then write nothing, and must not fail for lack of rows.
    insert(QStringLiteral("korva_fis.inconsistencia_pendente"), {"SESSAO", "CHAVE"}, {{session + 1, 1}});
    db().execSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), QStringLiteral("0"));
}

// 1001 Cadeira: items on three levels, a component, an item whose parent is gone,
// substitutes, colour materials, two alternative units, two processes, two
// colours, a document and two products. 1002 Assento is its component.
void ServerRoutinesTest::loadSheetToCopy()
{
    const QVariant none;
    // Sheets go in first because items, units, processes, colours and products refer to them. All
    // keys set here are 1000 or more, while copies draw theirs from sequences that start low, so a
    // key alone tells an original from a copy.
    insert(QStringLiteral("korva_pcp.ficha_tecnica"),
           {"ID_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "TIPO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "FATOR",
            "CAMINHO_DOCUMENTO", "ID_COR"},
           {{1001, 501, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("UN"), 2.5,
             QStringLiteral("\\\\srv\\fichas\\cadeira.pdf"), 2},
            {1002, 502, QStringLiteral("C"), QStringLiteral("Assento"), QStringLiteral("PC"), 1, none, none}});
    // The PDF is bound with an explicit Blob kind, so its bytes are not treated as text. The copy
    // test compares them again after the copy.
    Params pdf;
    pdf.set(QStringLiteral("pdf"), QByteArray("%PDF-1.4 cadeira"), korva::db::FieldKind::Blob);
    db().execSql(QStringLiteral("update korva_pcp.ficha_tecnica set arquivo_pdf = :pdf where id_ficha_tecnica = 1001"), pdf);
    // The tree is 1010 > 1011 > 1012, with 1013 and 1014 as further roots. Item 1015 names parent
    // 1099, which is never inserted. Item 1020 belongs to sheet 1002 and must not turn up in a
    // copy of 1001. Some items have no sequence number, which matters for the ordering checks.
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item"),
           {"ID_FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA", "TIPO", "ID_FICHA_TECNICA_ITEM_PAI", "CODIGO_MATERIAL",
            "ID_FICHA_TECNICA_COMPONENTE", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "QUANTIDADE", "TIPO_CONSUMO_PREVISTO",
            "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "ID_PROCESSO", "ID_COR", "ESPECIE", "TIPO_EMBALAGEM", "FORMA_CONSUMO",
            "ALTERACAO_PRODUCAO", "GERA_ITEM_SUB_OP", "SEQUENCIA"},
           {{1010, 1001, QStringLiteral("G"), none, none, none, QStringLiteral("Estrutura"), none, 0, QStringLiteral("F"),
             0, QStringLiteral("F"), none, none, QStringLiteral("E"), QStringLiteral("P"), QStringLiteral("R"), 0, 0, none},
            {1011, 1001, QStringLiteral("G"), 1010, none, none, QStringLiteral("Fixação"), none, 0, QStringLiteral("F"), 0,
             QStringLiteral("F"), none, none, QStringLiteral("E"), QStringLiteral("P"), QStringLiteral("R"), 0, 0, none},
            {1012, 1001, QStringLiteral("M"), 1011, 100, none, none, QStringLiteral("PC"), 4, QStringLiteral("F"), 4.2,
             QStringLiteral("U"), 5, 3, QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("R"), 1, 1, 1},
            {1013, 1001, QStringLiteral("C"), none, none, 1002, none, QStringLiteral("PC"), 1, QStringLiteral("U"), 1,
             QStringLiteral("P"), none, none, QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("R"), 0, 0, none},
            {1014, 1001, QStringLiteral("M"), none, 101, none, none, QStringLiteral("KG"), 2.5, QStringLiteral("F"), 2.75,
             QStringLiteral("F"), 1, 4, QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("P"), 0, 0, 2},
            {1015, 1001, QStringLiteral("M"), 1099, 102, none, none, QStringLiteral("L"), 1, QStringLiteral("F"), 1,
             QStringLiteral("F"), none, none, QStringLiteral("I"), QStringLiteral("P"), QStringLiteral("R"), 0, 0, 3},
            {1020, 1002, QStringLiteral("M"), none, 100, none, none, QStringLiteral("PC"), 8, QStringLiteral("F"), 8,
             QStringLiteral("F"), none, none, QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("R"), 0, 0, 1}});
    // Substitute 1103 hangs on item 1020 of the other sheet, so a copy of 1001 that took every
    // substitute would show one too many.
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
           {"ID_FICHA_TECNICA_ITEM_SUB", "ID_FICHA_TECNICA_ITEM", "CODIGO_MATERIAL"},
           {{1101, 1012, 103}, {1102, 1012, 104}, {1103, 1020, 105}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
           {"ID_FICHA_TECNICA_ITEM_COR", "ID_FICHA_TECNICA_ITEM", "ID_COR", "CODIGO_MATERIAL"},
           {{1201, 1012, 3, 105}, {1202, 1014, 4, 106}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
           {"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"},
           {{1301, 1001, QStringLiteral("CX"), 12}, {1302, 1001, QStringLiteral("DZ"), 12},
            {1303, 1002, QStringLiteral("CJ"), 4}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_processo"),
           {"ID_FICHA_TECNICA_PROCESSO", "ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO",
            "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA", "ORDEM"},
           {{1401, 1001, 1, 1, 0, 1, 0, 1}, {1402, 1001, 5, 0, 1, 0, 1, 2}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_cor"), {"ID_FICHA_TECNICA_COR", "ID_FICHA_TECNICA", "ID_COR"},
           {{1501, 1001, 3}, {1502, 1001, 4}});
    // Products point to the sheet but are not part of it. They are here so that the copy test can
    // show that both stay with the origin.
    insert(QStringLiteral("korva_ven.produto"), {"CODIGO_PRODUTO", "DESCRICAO", "ID_FICHA_TECNICA"},
           {{9001, QStringLiteral("Cadeira azul"), 1001}, {9002, QStringLiteral("Cadeira verde"), 1001}});
}

// The items of a sheet without their keys: each with the text of its parent.
QString ServerRoutinesTest::itemsOf(qint64 sheet)
{
    // Shows a parent by its type and description and counts the substitutes, so no item key gets
    // into the text and origin and copy can be compared directly. The outer join keeps items
    // without a matching parent. Sorting the rows makes the result independent of the order in
    // which an engine returns them.
    return korva::test::sortedRows(rows(
        QStringLiteral("select i.tipo, i.codigo_material, i.id_ficha_tecnica_componente, i.descricao, "
                       "nvl(p.tipo || ':' || p.descricao, decode(i.id_ficha_tecnica_item_pai, null, '-', 'fora')) pai, "
                       "i.codigo_unidade_medida, i.quantidade, i.tipo_consumo_previsto, i.consumo_real, "
                       "i.tipo_consumo_real, i.id_processo, i.id_cor, i.especie, i.tipo_embalagem, i.forma_consumo, "
                       "i.alteracao_producao, i.gera_item_sub_op, i.sequencia, "
                       "(select count(*) from korva_pcp.ficha_tecnica_item_sub s "
                       "  where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item) substitutos "
                       "from korva_pcp.ficha_tecnica_item p, korva_pcp.ficha_tecnica_item i "
                       "where p.id_ficha_tecnica_item (+) = i.id_ficha_tecnica_item_pai "
                       "and i.id_ficha_tecnica = :sheet"),
        QStringLiteral("#0|#1|#2|#3|#4|#5|#6|#7|#8|#9|#10|#11|#12|#13|#14|#15|#16|#17|#18"), {{"sheet", sheet}}));
}

// Units, processes, colours, substitutes and colour materials of a sheet, keyless.
QString ServerRoutinesTest::detailsOf(qint64 sheet)
{
    const Params params{{"sheet", sheet}};
    QStringList parts;
    // The five parts follow a fixed order: units, processes, colours, substitutes, colour
    // materials. Expected texts have to keep it, and a part without rows still leaves its place
    // between the slashes.
    parts << korva::test::sortedRows(rows(QStringLiteral("select codigo_unidade_medida, fator from "
                                                         "korva_pcp.ficha_tecnica_unidade where id_ficha_tecnica = :sheet"),
                                          QStringLiteral("#0|#1"), params));
    parts << korva::test::sortedRows(
        rows(QStringLiteral("select id_processo, agrupar_ordem_producao, agrupar_componente, agrupar_cor, "
                            "exibir_materia_prima, ordem from korva_pcp.ficha_tecnica_processo where id_ficha_tecnica = :sheet"),
             QStringLiteral("#0|#1|#2|#3|#4|#5"), params));
    parts << korva::test::sortedRows(rows(QStringLiteral("select id_cor from korva_pcp.ficha_tecnica_cor "
                                                         "where id_ficha_tecnica = :sheet"),
                                          QStringLiteral("#0"), params));
    // Names the item by its material instead of its key, so the text stays equal in a copy. Both
    // columns are called codigo_material, hence the selection by position.
    parts << korva::test::sortedRows(
        rows(QStringLiteral("select i.codigo_material, s.codigo_material from korva_pcp.ficha_tecnica_item_sub s, "
                            "korva_pcp.ficha_tecnica_item i where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item "
                            "and i.id_ficha_tecnica = :sheet"),
             QStringLiteral("#0|#1"), params));
    parts << korva::test::sortedRows(
        rows(QStringLiteral("select i.codigo_material, c.id_cor, c.codigo_material from korva_pcp.ficha_tecnica_item_cor c, "
                            "korva_pcp.ficha_tecnica_item i where c.id_ficha_tecnica_item = i.id_ficha_tecnica_item "
                            "and i.id_ficha_tecnica = :sheet"),
             QStringLiteral("#0|#1|#2"), params));
    return parts.join(QStringLiteral(" / "));
}

qint64 ServerRoutinesTest::copy(qint64 origin, const QString &description)
{
    // The key is bound as a double, which holds integers of this size exactly.
    db().execSql(kCopyBlock, {{"p_id_ficha_tecnica_origem", double(origin)}, {"p_descricao_nova_ficha", description}});
    // The block returns nothing, so the new key is read as the last value this session drew from
    // the sheet sequence. This holds only right after a successful copy, before anything else
    // draws from that sequence.
    return value(QStringLiteral("select korva_pcp.sq_ficha_tecnica.currval from dual")).toLongLong();
}

void ServerRoutinesTest::copyTakesEverythingButProducts()
{
    loadSheetToCopy();
    const qint64 copied = copy(1001, QStringLiteral("Cadeira nova"));

    // The first value of an unused sequence. Nothing else may draw from it before the copy.
    QCOMPARE(copied, qint64(1));
    // The description is the one passed in, and the code is 1, the same as the new key, instead of
    // the origin's 501. Every other column, the PDF included, has the origin's value.
    QCOMPARE(rows(QStringLiteral("select * from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
                  QStringLiteral("codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida|fator|caminho_documento|"
                                 "arquivo_pdf|id_cor"),
                  {{"id", copied}}),
             QStringLiteral("1|P|Cadeira nova|UN|2.5|\\\\srv\\fichas\\cadeira.pdf|%1|2")
                 .arg(korva::test::cellText(QByteArray("%PDF-1.4 cadeira"))));
    QCOMPARE(itemsOf(copied), itemsOf(1001));
    // Spelled out instead of only compared with the origin, because two equally wrong or empty
    // texts would also be equal. In the fourth part, "100|103;100|104" means that the item with
    // material 100 kept both substitutes.
    QCOMPARE(detailsOf(copied), QStringLiteral("CX|12;DZ|12 / 1|1|0|1|0|1;5|0|1|0|1|2 / 3;4 / 100|103;100|104 / "
                                               "100|3|105;101|4|106"));
    // The copy has just been checked against the literal, so this shows that the origin's own
    // details were neither moved nor doubled.
    QCOMPARE(detailsOf(1001), detailsOf(copied));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_ven.produto where id_ficha_tecnica = :id"), {{"id", copied}}),
             QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_ven.produto where id_ficha_tecnica = 1001")),
             QStringLiteral("2"));
    // The origin still has its six items, 1010 to 1015. A copy that moved rows or added to the
    // wrong sheet would change this count.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1001")),
             QStringLiteral("6"));
    // Nothing may remain in ficha_tecnica_copia once the copy is done.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_copia")), QStringLiteral("0"));
}

void ServerRoutinesTest::copyRemapsParentsToTheCopiedItems()
{
    loadSheetToCopy();
    const qint64 copied = copy(1001, QStringLiteral("Cadeira nova"));

    // Every parent is an item of the copy, but the one that was outside the sheet.
    QCOMPARE(rows(QStringLiteral("select i.id_ficha_tecnica_item_pai pai, p.id_ficha_tecnica ficha from "
                                 "korva_pcp.ficha_tecnica_item p, korva_pcp.ficha_tecnica_item i where "
                                 "p.id_ficha_tecnica_item (+) = i.id_ficha_tecnica_item_pai and i.id_ficha_tecnica = :id "
                                 "and i.id_ficha_tecnica_item_pai is not null order by i.sequencia"),
                  QStringLiteral("ficha"), {{"id", copied}}),
             QStringLiteral("%1;NULL;%1").arg(copied));
    // Every key of the loaded items is above 1000, so a count of zero shows that all copied items
    // were given new keys.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = :id "
                                  "and id_ficha_tecnica_item >= 1000"),
                   {{"id", copied}}),
             QStringLiteral("0"));
    // The copied tree reads like the origin's in the sheet editor's item view.
    const QString view = QStringLiteral(
        "SELECT LEVEL, x.* FROM (SELECT fi.* FROM korva_pcp.ficha_tecnica_item fi "
        "WHERE fi.id_ficha_tecnica = :id_ficha_tecnica) x START WITH id_ficha_tecnica_item_pai IS NULL "
        "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai ORDER BY LEVEL, tipo, sequencia");
    const QString columns = QStringLiteral("LEVEL|TIPO|DESCRICAO|CODIGO_MATERIAL|ID_FICHA_TECNICA_COMPONENTE");
    // Ordered by level, then type, then sequence. The item with material 102 is absent: its parent
    // is not null, so it is no root, and no row of the sheet leads to it.
    QCOMPARE(rows(view, columns, {{"id_ficha_tecnica", copied}}),
             QStringLiteral("1|C|NULL|NULL|1002;1|G|Estrutura|NULL|NULL;1|M|NULL|101|NULL;2|G|Fixação|NULL|NULL;"
                            "3|M|NULL|100|NULL"));
    // The same walk over the origin must read alike, so the item that cannot be reached is missing
    // from both.
    QCOMPARE(rows(view, columns, {{"id_ficha_tecnica", copied}}), rows(view, columns, {{"id_ficha_tecnica", 1001}}));
}

// The copied items take their new keys in the order of the origin's keys, on every
// engine, whatever the items' sequence numbers.
void ServerRoutinesTest::copyNumbersTheItemsInTheOriginsKeyOrder()
{
    loadSheetToCopy();
    const qint64 copied = copy(1001, QStringLiteral("Cadeira nova"));

    // Leaves the key out of the select list and uses it only for ordering. The text then shows the
    // order in which keys were given without containing any.
    const QString inKeyOrder = QStringLiteral(
        "select tipo, descricao, codigo_material, id_ficha_tecnica_componente, sequencia "
        "from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = :id order by id_ficha_tecnica_item");
    const QString columns = QStringLiteral("#0|#1|#2|#3|#4");
    // These are items 1010 to 1015 in turn, with sequence numbers null, null, 1, null, 2, 3.
    // Numbering by sequence would place the component, which has none, elsewhere than between
    // materials 100 and 101.
    QCOMPARE(rows(inKeyOrder, columns, {{"id", copied}}),
             QStringLiteral("G|Estrutura|NULL|NULL|NULL;G|Fixação|NULL|NULL|NULL;M|NULL|100|NULL|1;"
                            "C|NULL|NULL|1002|NULL;M|NULL|101|NULL|2;M|NULL|102|NULL|3"));
    // Ties the literal above to the loaded data, so a change in loadSheetToCopy() shows up here as
    // well.
    QCOMPARE(rows(inKeyOrder, columns, {{"id", copied}}), rows(inKeyOrder, columns, {{"id", 1001}}));
}

void ServerRoutinesTest::copyNumbersTheDetailsInTheOriginsKeyOrder_data()
{
    // Each query sorts by the key of its own table but does not select it, so the same statement
    // can be run for the origin and for the copy.
    QTest::addColumn<QString>("rowsInKeyOrder");
    QTest::addColumn<QString>("columns");

    QTest::newRow("units") << QStringLiteral("select codigo_unidade_medida, fator from korva_pcp.ficha_tecnica_unidade "
                                             "where id_ficha_tecnica = :id order by id_ficha_tecnica_unidade")
                           << QStringLiteral("#0|#1");
    QTest::newRow("processes") << QStringLiteral("select id_processo, ordem from korva_pcp.ficha_tecnica_processo "
                                                 "where id_ficha_tecnica = :id order by id_ficha_tecnica_processo")
                               << QStringLiteral("#0|#1");
    QTest::newRow("colours") << QStringLiteral("select id_cor from korva_pcp.ficha_tecnica_cor "
                                               "where id_ficha_tecnica = :id order by id_ficha_tecnica_cor")
                             << QStringLiteral("#0");
    // Substitutes and colour materials have no sheet column and reach the sheet through their
    // item, hence the join. The sort still uses the detail's own key.
    QTest::newRow("substitutes") << QStringLiteral("select s.codigo_material from korva_pcp.ficha_tecnica_item_sub s, "
                                                   "korva_pcp.ficha_tecnica_item i "
                                                   "where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item "
                                                   "and i.id_ficha_tecnica = :id order by s.id_ficha_tecnica_item_sub")
                                 << QStringLiteral("#0");
    QTest::newRow("item colours") << QStringLiteral("select c.id_cor, c.codigo_material from korva_pcp.ficha_tecnica_item_cor c, "
                                                    "korva_pcp.ficha_tecnica_item i "
                                                    "where c.id_ficha_tecnica_item = i.id_ficha_tecnica_item "
                                                    "and i.id_ficha_tecnica = :id order by c.id_ficha_tecnica_item_cor")
                                  << QStringLiteral("#0|#1");
}

// Rows stored against their key order (a higher key first) still get the copy's keys in
// the origin's key order, so a copy is numbered the same on every engine and every run.
void ServerRoutinesTest::copyNumbersTheDetailsInTheOriginsKeyOrder()
{
    QFETCH(QString, rowsInKeyOrder);
    QFETCH(QString, columns);
    // Uses a sheet of its own, because loadSheetToCopy() stores its details in ascending key order
    // and could not show the difference.
    insert(QStringLiteral("korva_pcp.ficha_tecnica"),
           {"ID_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "TIPO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "FATOR"},
           {{1003, 503, QStringLiteral("P"), QStringLiteral("Banco"), QStringLiteral("UN"), 1}});
    // A single item is enough, and it must exist before the substitutes and colour materials that
    // refer to it.
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item"),
           {"ID_FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA", "TIPO", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA", "QUANTIDADE",
            "TIPO_CONSUMO_PREVISTO", "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "ESPECIE", "FORMA_CONSUMO",
            "ALTERACAO_PRODUCAO", "GERA_ITEM_SUB_OP", "SEQUENCIA"},
           {{1030, 1003, QStringLiteral("M"), 100, QStringLiteral("PC"), 1, QStringLiteral("F"), 1, QStringLiteral("F"),
             QStringLiteral("M"), QStringLiteral("P"), 0, 0, 1}});
    // Key 1311 is stored before 1310. In key order the units read "CX|6;DZ|12"; a copy that
    // followed the order of storage would give "DZ|12;CX|6".
    insert(QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
           {"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"},
           {{1311, 1003, QStringLiteral("DZ"), 12}, {1310, 1003, QStringLiteral("CX"), 6}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_processo"),
           {"ID_FICHA_TECNICA_PROCESSO", "ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO",
            "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA", "ORDEM"},
           {{1411, 1003, 5, 0, 1, 0, 1, 2}, {1410, 1003, 1, 1, 0, 1, 0, 1}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_cor"), {"ID_FICHA_TECNICA_COR", "ID_FICHA_TECNICA", "ID_COR"},
           {{1511, 1003, 4}, {1510, 1003, 3}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item_sub"),
           {"ID_FICHA_TECNICA_ITEM_SUB", "ID_FICHA_TECNICA_ITEM", "CODIGO_MATERIAL"}, {{1111, 1030, 104}, {1110, 1030, 103}});
    insert(QStringLiteral("korva_pcp.ficha_tecnica_item_cor"),
           {"ID_FICHA_TECNICA_ITEM_COR", "ID_FICHA_TECNICA_ITEM", "ID_COR", "CODIGO_MATERIAL"},
           {{1211, 1030, 4, 106}, {1210, 1030, 3, 105}});

    const qint64 copied = copy(1003, QStringLiteral("Banco novo"));

    const QString origin = rows(rowsInKeyOrder, columns, {{"id", 1003}});
    // One semicolon means exactly two rows. Without this check, a query that found nothing or a
    // single row would pass the comparison below without testing any order.
    QCOMPARE(origin.count(u';'), 1);
    QCOMPARE(rows(rowsInKeyOrder, columns, {{"id", copied}}), origin);
}

void ServerRoutinesTest::copyKeepsTheDescriptionAsTyped()
{
    loadSheetToCopy();
    // Leading and trailing blanks are part of the text and must be stored unchanged.
    const qint64 first = copy(1002, QStringLiteral("  Assento largo "));
    // A second copy of the same sheet in the same session. Anything left over from the first copy
    // would show up in its items.
    const qint64 second = copy(1002, QStringLiteral("Assento estreito"));

    // The brackets make the outer blanks visible in the compared text. The sort by the first
    // column puts the first copy ahead, as its key was drawn earlier.
    QCOMPARE(rows(QStringLiteral("select id_ficha_tecnica, '[' || descricao || ']' d from korva_pcp.ficha_tecnica "
                                 "where id_ficha_tecnica in (:a, :b) order by 1"),
                  QStringLiteral("#0|d"), {{"a", first}, {"b", second}}),
             QStringLiteral("%1|[  Assento largo ];%2|[Assento estreito]").arg(first).arg(second));
    QCOMPARE(itemsOf(second), itemsOf(1002));
    // Sheet 1002 has a unit and a substitute but no processes, colours or colour materials, so
    // this also covers a copy in which some parts are empty.
    QCOMPARE(detailsOf(first), detailsOf(1002));
}

void ServerRoutinesTest::copyOfASheetWithoutDetails()
{
    // Only the sheet row exists, with no unit, factor or PDF. Nulls have to stay null in the copy
    // instead of being filled with defaults.
    insert(QStringLiteral("korva_pcp.ficha_tecnica"), {"ID_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "TIPO", "DESCRICAO"},
           {{1001, 1001, QStringLiteral("C"), QStringLiteral("Vazia")}});
    const qint64 copied = copy(1001, QStringLiteral("Vazia 2"));
    QCOMPARE(rows(QStringLiteral("select tipo, descricao, codigo_unidade_medida, arquivo_pdf from korva_pcp.ficha_tecnica "
                                 "where id_ficha_tecnica = :id"),
                  QStringLiteral("#0|#1|#2|#3"), {{"id", copied}}),
             QStringLiteral("C|Vazia 2|NULL|NULL"));
    QCOMPARE(itemsOf(copied), QString());
    // Five empty parts joined by four separators.
    QCOMPARE(detailsOf(copied), QStringLiteral(" /  /  /  / "));
}

void ServerRoutinesTest::copyOfMissingSheetIsRefused()
{
    loadSheetToCopy();
    // The block is run directly because there is no new key to read afterwards, which copy() would
    // try to do.
    try {
        db().execSql(kCopyBlock, {{"p_id_ficha_tecnica_origem", 4242.0}, {"p_descricao_nova_ficha", QStringLiteral("X")}});
        QFAIL("a missing origin was copied");
    } catch (const DatabaseError &e) {
        // The message must carry the bound number as 4242, without a decimal part, although it was
        // passed as a double.
        QVERIFY2(e.message().contains(QStringLiteral("Ficha técnica de origem 4242 não encontrada")), qPrintable(e.message()));
    }
    // Still the two loaded sheets, so no half-made copy is left behind.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica")), QStringLiteral("2"));
    // Sequences in Oracle and PostgreSQL do not go back on a rollback, so getting 1 here shows
    // that the origin was looked up before a key was drawn. The query itself draws a key and
    // therefore has to come last.
    QCOMPARE(value(QStringLiteral("select korva_pcp.sq_ficha_tecnica.nextval from dual")), QStringLiteral("1"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ServerRoutinesTest)
#include "tst_serverroutines.moc"
