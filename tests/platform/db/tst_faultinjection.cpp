/*
 * Makes the database layer fail on purpose and checks what is left in the unit table. A FaultPlan
 * is handed to the session and then told what to break: the nth statement, statements matching a
 * pattern, or the connection itself. The common workload is saveTwoUnits, which writes two units
 * in one transaction and rolls back when something throws. After the fault is over, each test
 * repeats that workload to show that the same session is usable again.
 */
#include "Cursor.h"
#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "FaultPlan.h"
#include "Params.h"
#include "SkipOrFail.h"

#include <QTest>
#include <memory>

using korva::db::Database;
using korva::db::DatabaseError;
using korva::db::FaultPlan;
using korva::test::DatabaseFixture;

namespace {

const QString kUnits = QStringLiteral("SELECT codigo_unidade_medida, descricao FROM korva_mat.unidade_medida "
                                      "ORDER BY codigo_unidade_medida");

// Gives fields separated by | and rows separated by ;, for instance KG|Quilo;M|Metro.
QString units(Database &db)
{
    auto cursor = db.openQuery(kUnits);
    return korva::test::rowsText(*cursor, QStringLiteral("codigo_unidade_medida|descricao"));
}

void insertUnit(Database &db, const QString &code, const QString &description)
{
    korva::db::Params params;
    params.set(QStringLiteral("c"), code, korva::db::FieldKind::Text);
    params.set(QStringLiteral("d"), description, korva::db::FieldKind::Text);
    db.execSql(QStringLiteral("INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES (:c, :d)"),
               params);
}

// Two inserts and the commit: the three statements a failure can hit.
void saveTwoUnits(Database &db)
{
    db.startTransaction();
    try {
        insertUnit(db, QStringLiteral("KG"), QStringLiteral("Quilo"));
        insertUnit(db, QStringLiteral("M"), QStringLiteral("Metro"));
        db.commit();
    } catch (...) {
        // The failure may already have ended the transaction, as a dropped connection does, so a
        // rollback is made just when one is still open.
        if (db.inTransaction())
            db.rollback();
        // Passed on after the cleanup, because the tests expect to see the error themselves.
        throw;
    }
}

} // namespace

// The injection switch of the database layer, on the engine under test.
class TestFaultInjection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The unit UN goes in before a test sets its plan, so it is not counted as a statement and
        // cannot be hit by a fault.
        KORVA_OPEN_TEST_DATABASE(m_fixture, [](korva::db::Database &db) {
            insertUnit(db, QStringLiteral("UN"), QStringLiteral("Unidade"));
        });
    }
    void cleanup() { m_fixture.reset(); }

    void failsTheNthStatementAndNothingStays_data()
    {
        // Counting begins at 1 with the first insert; starting the transaction does not take a
        // number, which makes the commit the third.
        QTest::addColumn<int>("n");
        QTest::newRow("first insert") << 1;
        QTest::newRow("second insert") << 2;
        QTest::newRow("commit") << 3;
    }

    void failsTheNthStatementAndNothingStays()
    {
        QFETCH(int, n);
        Database &db = m_fixture->db();
        auto plan = std::make_shared<FaultPlan>();
        plan->failStatement(n);
        db.setFaultPlan(plan);

        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveTwoUnits(db));

        // One fault and no more: the rollback that follows the failure must not set off another.
        QCOMPARE(plan->failuresInjected(), 1);
        QVERIFY(!db.inTransaction());
        // Holds for n = 2 and n = 3 as well, where one or both inserts had already gone through
        // before the failure.
        QCOMPARE(units(db), QStringLiteral("UN|Unidade"));
        saveTwoUnits(db); // the fault is gone: the retry succeeds
        QCOMPARE(units(db), QStringLiteral("KG|Quilo;M|Metro;UN|Unidade"));
    }

    void failsEveryStatementMatchingAPattern()
    {
        Database &db = m_fixture->db();
        auto plan = std::make_shared<FaultPlan>();
        // The pattern is tied to the start of the statement, so the inserts match while the SELECT
        // behind units() passes.
        plan->failMatching(QStringLiteral("^\\s*INSERT"));
        db.setFaultPlan(plan);

        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveTwoUnits(db));
        QCOMPARE(units(db), QStringLiteral("UN|Unidade")); // reads still work
        // A second insert, outside a transaction, shows that the pattern keeps failing statements
        // after its first hit, unlike the numbered fault.
        try {
            insertUnit(db, QStringLiteral("L"), QStringLiteral("Litro"));
            QFAIL("the insert went through");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), FaultPlan::failureText(db.engine().dialect()));
        }

        // The pattern would go on matching, so the plan has to be removed before the retry can
        // succeed.
        db.setFaultPlan(nullptr);
        saveTwoUnits(db);
        QCOMPARE(units(db), QStringLiteral("KG|Quilo;M|Metro;UN|Unidade"));
    }

    // The server goes away inside a transaction: what was written in it is lost, every
    // call fails with a clear message until the connection is back, and then work goes on.
    void droppedConnectionLosesTheTransaction()
    {
        Database &db = m_fixture->db();
        auto plan = std::make_shared<FaultPlan>();
        db.setFaultPlan(plan);
        db.startTransaction();
        insertUnit(db, QStringLiteral("KG"), QStringLiteral("Quilo"));
        // Dropped after KG was written but before any commit, so there is pending work to lose.
        plan->dropConnection();

        try {
            insertUnit(db, QStringLiteral("M"), QStringLiteral("Metro"));
            QFAIL("the insert went through");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), FaultPlan::lostConnectionText(db.engine().dialect()));
        }
        // The session must notice by itself that the transaction is gone; the test never calls
        // rollback.
        QVERIFY(!db.inTransaction());
        // Reads fail as well while the connection is away, in contrast to the pattern fault.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, units(db));

        plan->restoreConnection();
        // KG is missing although its insert succeeded, since it was never committed.
        QCOMPARE(units(db), QStringLiteral("UN|Unidade"));
        saveTwoUnits(db);
        QCOMPARE(units(db), QStringLiteral("KG|Quilo;M|Metro;UN|Unidade"));
    }

private:
    std::unique_ptr<DatabaseFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
