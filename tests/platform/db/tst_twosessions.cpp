// Two database sessions on one database at the same time, as two hosts would have
// them: each has its own company, user and rights, its own transaction, and sees
// the other's work only once it is committed.

#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "ExtraConnection.h"
#include "Query.h"
#include "SkipOrFail.h"
#include "SqlEngine.h"
#include "TechnicalSheetData.h"
#include "UpdateSql.h"

#include <QTest>
#include <memory>

using korva::db::Database;
using korva::db::DatabaseError;
using korva::test::TestEngine;

namespace {

// The alias EMPRESA is the column name that rows() later asks for, and the value read is the one
// kSetCompany stored in the package.
const QString kCurrentCompany = QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
const QString kSetCompany = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
// NVL turns an unset flag into 0, so the comparison reads 0 rather than the text NULL.
const QString kRights = QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) "
                                       "NO_UPDATE, NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL");
// The asterisks are literal characters in LIKE; the percent sign is the wildcard. Ordering by
// n_value fixes the sequence, so the joined text can be compared as a whole.
const QString kSessionParameters =
    QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value");
const QString kUserNames =
    QStringLiteral("select c_value from korva.korva_session where name = '*BDE*USER NAME' order by c_value");

// Runs a query on the given session and flattens the result into one string: columns joined by
// "|", rows by ";", a null shown as NULL, binary as 0x and hex digits. No rows gives an empty
// string, which is how the tests tell "nothing there" from "a row holding null".
QString rows(Database &db, const QString &sql, const QString &columns, const korva::db::Params &params = {})
{
    auto cursor = db.openQuery(sql, params);
    return korva::test::rowsText(*cursor, columns);
}

} // namespace

// Qt Test calls init() before each test slot and cleanup() after it, so each test starts with a
// fresh fixture and a fresh pair of connections. The tests act through one session and then read
// through the other to see what crosses over.
class TwoSessionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void companyAndRightsBelongToTheSession();
    void transactionIsInvisibleUntilCommit();
    void rolledBackWorkIsNeverSeen();
    void modifyOfARowTheOtherSessionDeletedFailsAndRollsBack();
    void hostParametersOfOneSessionOnly();
    void accountingInconsistenciesOfOneSessionOnly();

private:
    // Valid between init() and cleanup(); outside that span the pointers behind first() and
    // second() are null.
    Database &first() { return m_fixture->db(); }
    Database &second() { return m_second->db(); }

    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
    // Made from m_fixture, so it is declared after it: members are destroyed in reverse order and
    // this connection goes first.
    std::unique_ptr<korva::test::ExtraConnection> m_second;
};

void TwoSessionsTest::init()
{
    // The lambda loads the data through the first connection before the second one is opened. It
    // uses m_fixture itself, so the fixture must already be assigned when the lambda runs.
    KORVA_OPEN_TEST_DATABASE(m_fixture, [this](korva::db::Database &db) {
        korva::test::loadTechnicalSheetData(db);
        m_second = m_fixture->connectAgain();
    });
}

void TwoSessionsTest::cleanup()
{
    // The extra connection is dropped before the fixture it came from.
    m_second.reset();
    m_fixture.reset();
}

void TwoSessionsTest::companyAndRightsBelongToTheSession()
{
    // Both sessions get their user and company before either is read. If the state were shared,
    // the later values (carla, 2) would also show up in the first session.
    first().engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), QStringLiteral("bruno"));
    second().engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), QStringLiteral("carla"));
    first().execSql(kSetCompany, {{"empresa", 1.0}});
    second().execSql(kSetCompany, {{"empresa", 2.0}});

    QCOMPARE(rows(first(), kCurrentCompany, QStringLiteral("EMPRESA")), QStringLiteral("1"));
    QCOMPARE(rows(second(), kCurrentCompany, QStringLiteral("EMPRESA")), QStringLiteral("2"));
    QCOMPARE(rows(first(), kRights, QStringLiteral("NO_INSERT|NO_UPDATE|NO_DELETE")), QStringLiteral("1|0|1"));
    QCOMPARE(rows(second(), kRights, QStringLiteral("NO_INSERT|NO_UPDATE|NO_DELETE")), QStringLiteral("0|1|0"));
    // The statement takes the company from the session, so the same text finds company 1's logo
    // here and company 2's row below.
    QCOMPARE(rows(first(), QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
                                          "KORVA.PKG_KORVA.GET_EMPRESA"),
                  QStringLiteral("LOGOTIPO")),
             QStringLiteral("0x424d0102"));
    // Company 2's row exists but has no logo, hence the text NULL; a missing row would give an
    // empty string.
    QCOMPARE(rows(second(), QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
                                           "KORVA.PKG_KORVA.GET_EMPRESA"),
                  QStringLiteral("LOGOTIPO")),
             QStringLiteral("NULL"));
}

void TwoSessionsTest::transactionIsInvisibleUntilCommit()
{
    const QString count = QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica where descricao = 'Banco'");
    first().startTransaction();
    first().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo, descricao) "
                                   "values (9, 'P', 'Banco')"));
    // A session sees its own uncommitted insert.
    QCOMPARE(rows(first(), count, QStringLiteral("N")), QStringLiteral("1"));
    // Read while the insert is still pending: the other session must get the last committed count,
    // 0, without waiting for the transaction to end.
    QCOMPARE(rows(second(), count, QStringLiteral("N")), QStringLiteral("0"));
    first().commit();
    QCOMPARE(rows(second(), count, QStringLiteral("N")), QStringLiteral("1"));
}

void TwoSessionsTest::rolledBackWorkIsNeverSeen()
{
    first().startTransaction();
    first().execSql(QStringLiteral("update korva_pcp.ficha_tecnica set descricao = 'Outra' where id_ficha_tecnica = 1"));
    first().rollback();
    // Cadeira is the description from before the update; Outra here would mean the update had been
    // committed despite the rollback.
    QCOMPARE(rows(second(), QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1"),
                  QStringLiteral("DESCRICAO")),
             QStringLiteral("Cadeira"));
}

// The first session edits two units in memory; meanwhile the second deletes one of
// them. Saving fails on the vanished row and leaves the other unit as it was.
void TwoSessionsTest::modifyOfARowTheOtherSessionDeletedFailsAndRollsBack()
{
    korva::db::Query units(&first());
    units.setObjectName(QStringLiteral("Q_Unidade"));
    units.setSql({QStringLiteral("select codigo_unidade_medida, descricao from korva_mat.unidade_medida"),
                  QStringLiteral(" where codigo_unidade_medida in ('CX', 'KG') order by 1")});
    // With cached updates, post() keeps the edits in memory and sends nothing, so the row is not
    // locked when the other session deletes it.
    units.setCachedUpdates(true);
    korva::db::UpdateSql update;
    // The row is sought by the code it was read with. Once KG is deleted this matches no row, and
    // that is what makes the save fail.
    update.modifySql() = {QStringLiteral("update korva_mat.unidade_medida set descricao = :descricao"),
                          QStringLiteral(" where codigo_unidade_medida = :OLD_codigo_unidade_medida")};
    units.setUpdateObject(&update);
    // The order by puts CX first and KG second, so first() lands on CX and next() on KG.
    units.open();
    units.first();
    units.edit();
    units.fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Caixa grande"));
    units.post();
    units.next();
    units.edit();
    units.fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Quilo"));
    units.post();

    // The returned count of 1 proves that KG existed and is now gone. This has to happen after the
    // edits are posted and before they are applied.
    QCOMPARE(second().execSql(QStringLiteral("delete from korva_mat.unidade_medida where codigo_unidade_medida = 'KG'")), 1);

    // The caller owns the transaction: applyUpdates() throws on the failed row, and the handler
    // does the rollback.
    first().startTransaction();
    try {
        units.applyUpdates();
        QFAIL("the change of a row another session deleted was taken as done");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("alterado ou excluído")), qPrintable(e.message()));
        first().rollback();
    }
    QVERIFY(!first().inTransaction());
    // The failed save leaves the edits in the cache, still waiting to be applied.
    QVERIFY(units.updatesPending());
    // CX still reads Caixa, not Caixa grande, so no part of the save survived. KG is absent
    // because the second session's delete stands.
    QCOMPARE(rows(second(), QStringLiteral("select codigo_unidade_medida, descricao from korva_mat.unidade_medida "
                                           "where codigo_unidade_medida in ('CX', 'KG')"),
                  QStringLiteral("CODIGO_UNIDADE_MEDIDA|DESCRICAO")),
             QStringLiteral("CX|Caixa"));
}

// Two hosts starting at once each take their own parameters (ParametrosSessao). A SQLite
// database has one host: there every connection shares the one parameter table.
void TwoSessionsTest::hostParametersOfOneSessionOnly()
{
    // The first session already has its own pair, user ana and language 2, so there are now two
    // rows for each session.
    korva::test::insertRows(second(), QStringLiteral("korva.korva_session"), {"NAME", "C_VALUE", "N_VALUE"},
                            {{QStringLiteral("*BDE*USER NAME"), QStringLiteral("bruno"), 1.0},
                             {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2.0}});
    const QString deleteHostParameters = QStringLiteral("delete korva.korva_session where name like '*BDE*%'");

    // In the shared table both users are visible from either connection, and the delete removes 2
    // + 2 = 4 rows, leaving nothing for the second session.
    if (m_fixture->engine() == TestEngine::Sqlite) {
        QCOMPARE(rows(first(), kUserNames, QStringLiteral("C_VALUE")), QStringLiteral("ana;bruno"));
        QCOMPARE(first().execSql(deleteHostParameters), 4);
        QCOMPARE(rows(second(), kSessionParameters, QStringLiteral("NAME")), QString());
        return;
    }
    QCOMPARE(rows(first(), kSessionParameters, QStringLiteral("NAME|C_VALUE")),
             QStringLiteral("*BDE*USER NAME|ana;*BDE*LANGUAGE|2"));
    // With separate parameters the same delete reaches just the session's own 2 rows, and the
    // second session's pair is still there afterwards.
    QCOMPARE(first().execSql(deleteHostParameters), 2);
    QCOMPARE(rows(second(), kSessionParameters, QStringLiteral("NAME|C_VALUE")),
             QStringLiteral("*BDE*USER NAME|bruno;*BDE*LANGUAGE|3"));
    QCOMPARE(rows(first(), kSessionParameters, QStringLiteral("NAME")), QString());
}

// Each session records and clears its own inconsistencies; on SQLite (one host) every
// connection sees the one list.
void TwoSessionsTest::accountingInconsistenciesOfOneSessionOnly()
{
    const bool shared = m_fixture->engine() == TestEngine::Sqlite;
    const QString record = QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    // The query has no condition on the session, so any separation between sessions has to come
    // from the table itself.
    const QString list = QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao "
                                        "from korva_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
    first().execSql(record);
    second().execSql(record);
    // Both sessions have recorded by now. Even in the shared list the result is 76;77 and not each
    // key twice, so recording again adds no duplicates.
    QCOMPARE(rows(first(), list, QStringLiteral("CHAVE")), QStringLiteral("76;77"));
    // Where lists are separate, the second session's own run is expected to record nothing, and
    // the first session's 76 and 77 must not appear in it.
    QCOMPARE(rows(second(), list, QStringLiteral("CHAVE")), shared ? QStringLiteral("76;77") : QString());
    second().execSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                    "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    // Clearing from the second session empties the shared list but leaves the first session's
    // separate list intact.
    QCOMPARE(rows(first(), list, QStringLiteral("CHAVE")), shared ? QString() : QStringLiteral("76;77"));
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TwoSessionsTest)
#include "tst_twosessions.moc"
