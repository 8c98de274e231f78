/*
 * Runs PL/SQL blocks against a test database and checks the unit table afterwards. Every test
 * starts from the three units that init inserts, and units() turns the table into one line of text
 * to compare. The IF tests also count the queries sent, which tells whether a condition was
 * decided from its values or by the engine. The failure tests run a block that must fail, then
 * write again, and commit if they opened a transaction, to show that the session still works and
 * which rows survived.
 */
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "FaultPlan.h"
#include "WriteBatch.h"

#include <QTest>
#include <optional>

using namespace korva::db;

// BEGIN ... END blocks through the session, on each engine: the branch an IF takes, and
// what a failing block leaves behind, alone or inside the caller's transaction.
class BlocksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ifTakesTheBranchOfItsValues_data();
    void ifTakesTheBranchOfItsValues();
    void unboundNameFailsAlike_data();
    void unboundNameFailsAlike();
    void failedSingleWriteLeavesTheTransactionUsable_data();
    void failedSingleWriteLeavesTheTransactionUsable();
    void severalWritesAreAllOrNothing_data();
    void severalWritesAreAllOrNothing();

private:
    Database &db() { return m_fixture->db(); }
    // Gives the table as code=description pairs in code order, for instance
    // KG=Quilograma;M=Metro;PC=Peca.
    QString units();
    // Runs the block and counts the queries the engine received meanwhile.
    int queriesOf(const QString &block, const Params &params);
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
};

namespace {

const QString unitTable = QStringLiteral("korva_mat.unidade_medida");

// The two branches write different descriptions to the same row, so the text left in the table
// tells which branch ran.
QString branchBlock(const QString &condition)
{
    return QStringLiteral("begin\n  if (%1) then\n"
                          "    update korva_mat.unidade_medida set descricao = 'Entao' where codigo_unidade_medida = :codigo;\n"
                          "  else\n"
                          "    update korva_mat.unidade_medida set descricao = 'Senao' where codigo_unidade_medida = :codigo;\n"
                          "  end if;\nend;")
        .arg(condition);
}

// Renames a unit, or only describes it again; a taken code makes the rename fail.
QString renameBlock(const QString &condition)
{
    // Without a condition the block holds the bare update, which covers a block of one statement
    // with no IF around it.
    if (condition.isEmpty())
        return QStringLiteral("begin update korva_mat.unidade_medida set codigo_unidade_medida = :novo "
                              "where codigo_unidade_medida = :codigo; end;");
    // The value :novo becomes the new code in the first branch and the new description in the
    // second. A failure on a taken code therefore needs the condition to hold.
    return QStringLiteral("begin\n  if (%1) then\n"
                          "    update korva_mat.unidade_medida set codigo_unidade_medida = :novo where codigo_unidade_medida = :codigo;\n"
                          "  else\n"
                          "    update korva_mat.unidade_medida set descricao = :novo where codigo_unidade_medida = :codigo;\n"
                          "  end if;\nend;")
        .arg(condition);
}

// Sets :renomear to 1, so both forms of the condition choose the rename. It is bound even for the
// block without an IF, which does not mention it.
Params renaming(const QString &code, const QString &newCode)
{
    Params params;
    params.set(QStringLiteral("renomear"), 1, FieldKind::Number);
    params.set(QStringLiteral("codigo"), code, FieldKind::Text);
    params.set(QStringLiteral("novo"), newCode, FieldKind::Text);
    return params;
}

} // namespace

void BlocksTest::init()
{
    // Qt Test calls init before each data row, so changes made by one row do not reach the next.
    // The codes M and PC matter later as the taken codes that make a rename fail.
    KORVA_OPEN_TEST_DATABASE(m_fixture, [](Database &db) {
        db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'Quilograma')"));
        db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('M', 'Metro')"));
        db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('PC', 'Peca')"));
    });
}

void BlocksTest::cleanup()
{
    m_fixture.reset();
}

QString BlocksTest::units()
{
    // Sorting by the first column keeps the text independent of the order in which the engine
    // stores or returns rows.
    auto cursor = db().openQuery(QStringLiteral("select codigo_unidade_medida || '=' || descricao from ") + unitTable
                                 + QStringLiteral(" order by 1"));
    QStringList rows;
    while (cursor->next())
        rows << cursor->value(0).toString();
    return rows.join(u';');
}

// Counts through the observer of a temporary fault plan that injects no failure. Updates arrive as
// other operations and are not counted, so a block whose IF is decided from its values gives 0.
int BlocksTest::queriesOf(const QString &block, const Params &params)
{
    auto plan = std::make_shared<FaultPlan>();
    int queries = 0;
    // The lambda refers to the local counter, so the plan must not stay in the session once this
    // method has ended.
    plan->setObserver([&queries](FaultPlan::Operation operation, const QString &) {
        if (operation == FaultPlan::Operation::Query)
            ++queries;
    });
    db().setFaultPlan(plan);
    try {
        db().execSql(block, params);
    } catch (...) {
        // The plan has to go on the failing path too; otherwise a later statement would call the
        // observer with a dead reference. The exception is passed on for the test to see.
        db().setFaultPlan(nullptr);
        throw;
    }
    db().setFaultPlan(nullptr);
    return queries;
}

void BlocksTest::ifTakesTheBranchOfItsValues_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<bool>("engineAsked"); // the IF ran as a query

    const QVariant nullNumber = QVariant(QMetaType::fromType<double>());
    QTest::newRow("equal") << ":a = 1" << QVariant(1.0) << QVariant(0.0) << "Entao" << false;
    QTest::newRow("not equal") << ":a = 1" << QVariant(0.0) << QVariant(0.0) << "Senao" << false;
    QTest::newRow("NULL equals nothing") << ":a = 1" << nullNumber << QVariant(0.0) << "Senao" << false;
    QTest::newRow("NULL differs from nothing") << ":a <> 1" << nullNumber << QVariant(0.0) << "Senao" << false;
    QTest::newRow("NOT of unknown") << "not (:a = 1)" << nullNumber << QVariant(0.0) << "Senao" << false;
    QTest::newRow("IS NULL") << ":a is null" << nullNumber << QVariant(0.0) << "Entao" << false;
    QTest::newRow("OR with an unknown side") << ":a = 1 or :b = 1" << nullNumber << QVariant(1.0) << "Entao" << false;
    // -2 < 7 and -2 >= -2 both hold, with an int and a qlonglong bound side by side.
    QTest::newRow("two values compared") << ":a < :b and :a >= -2" << QVariant(-2) << QVariant(qlonglong(7)) << "Entao" << false;
    // 1.5 = 1 is false, so the else branch runs, but the answer has to come from a query.
    QTest::newRow("a fraction goes to the engine") << ":a = 1" << QVariant(1.5) << QVariant(0.0) << "Senao" << true;
    QTest::newRow("a constant with a fraction") << ":a = 1.0" << QVariant(1.0) << QVariant(0.0) << "Entao" << true;
    // NULL becomes 0 through nvl and 0 = 0 holds. The function call is what sends the condition to
    // the engine.
    QTest::newRow("a function") << "nvl(:a, 0) = 0" << nullNumber << QVariant(0.0) << "Entao" << true;
    // Uses neither bind; the answer depends on the unit M that init inserted.
    QTest::newRow("a table") << "exists (select 1 from korva_mat.unidade_medida where codigo_unidade_medida = 'M')"
                             << QVariant(0.0) << QVariant(0.0) << "Entao" << true;
    QTest::newRow("text") << ":a = 'KG'" << QVariant(QStringLiteral("KG")) << QVariant(0.0) << "Entao" << true;
}

void BlocksTest::ifTakesTheBranchOfItsValues()
{
    QFETCH(QString, condition);
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(QString, branch);
    QFETCH(bool, engineAsked);
    Params params;
    // No field kind is given here, so the type of the value comes from the QVariant alone.
    params.set(QStringLiteral("a"), a);
    params.set(QStringLiteral("b"), b);
    params.set(QStringLiteral("codigo"), QStringLiteral("KG"));
    // A condition left to the engine costs exactly one query, one decided from its values costs
    // none.
    QCOMPARE(queriesOf(branchBlock(condition), params), engineAsked ? 1 : 0);
    // Expects a change in the KG row alone, with M and PC as init left them.
    QCOMPARE(units(), QStringLiteral("KG=%1;M=Metro;PC=Peca").arg(branch));
    // The engine, asked the same, agrees.
    auto cursor = db().openQuery(QStringLiteral("select case when ") + condition + QStringLiteral(" then 1 else 0 end r from dual"),
                                 params);
    QVERIFY(cursor->next());
    // An unknown condition falls to the ELSE of the CASE and gives 0, which matches an IF that
    // takes its else branch on unknown.
    QCOMPARE(cursor->value(0).toInt() == 1, branch == QLatin1String("Entao"));
}

void BlocksTest::unboundNameFailsAlike_data()
{
    // One row for each way of deciding an IF, because both must report a missing value with the
    // same message.
    QTest::addColumn<QString>("condition");
    QTest::newRow("decided from the values") << ":a = 1";
    QTest::newRow("asked of the engine") << "nvl(:a, 0) = 1";
}

void BlocksTest::unboundNameFailsAlike()
{
    QFETCH(QString, condition);
    try {
        // Binds :codigo and leaves out :a, which the condition needs before a branch can be
        // chosen.
        db().execSql(branchBlock(condition), {{"codigo", QStringLiteral("KG")}});
        QFAIL("a block ran without the value of :a");
    } catch (const DatabaseError &error) {
        // The message names the variable in upper case although the block writes :a.
        QCOMPARE(error.message(), QStringLiteral("ORA-01008: not all variables bound (:A)"));
    }
    // Neither branch may have written: KG still has its first description.
    QCOMPARE(units(), QStringLiteral("KG=Quilograma;M=Metro;PC=Peca"));
}

void BlocksTest::failedSingleWriteLeavesTheTransactionUsable_data()
{
    QTest::addColumn<QString>("condition"); // empty: a block of the one statement
    QTest::addColumn<bool>("transaction");
    QTest::addColumn<bool>("batched"); // inside a write batch that then goes unkept

    // With :renomear at 1 both conditions hold. They differ in who answers: the plain comparison
    // is decided from the value, while nvl makes the engine do it.
    const QString values = QStringLiteral(":renomear = 1");
    const QString engine = QStringLiteral("nvl(:renomear, 0) = 1");
    QTest::newRow("IF on values, alone") << values << false << false;
    QTest::newRow("IF on values, in a transaction") << values << true << false;
    QTest::newRow("IF of the engine, in a transaction") << engine << true << false;
    QTest::newRow("one statement, in a transaction") << QString() << true << false;
    QTest::newRow("IF on values, in a write batch") << values << true << true;
}

// The failing statement leaves nothing of itself, the transaction's earlier work stays,
// and the same block runs again right after.
void BlocksTest::failedSingleWriteLeavesTheTransactionUsable()
{
    QFETCH(QString, condition);
    QFETCH(bool, transaction);
    QFETCH(bool, batched);
    const QString block = renameBlock(condition);
    // The unit L stands for earlier work of the caller, which the failing block must not take with
    // it.
    if (transaction) {
        db().startTransaction();
        db().execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('L', 'Litro')"));
    }
    {
        // The optional opens a batch for the batched row alone. The surrounding braces end it
        // before the checks below, and since nothing keeps it, its writes are undone.
        std::optional<WriteBatch> batch;
        if (batched) {
            batch.emplace(db().engine());
            db().execSql(block, renaming(QStringLiteral("M"), QStringLiteral("MT"))); // undone with the batch
        }
        // PC already exists, so renaming KG to PC breaks the unique code.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execSql(block, renaming(QStringLiteral("KG"), QStringLiteral("PC"))));
    }
    // The failure must neither end a transaction that was open nor leave one behind where none
    // was.
    QCOMPARE(db().inTransaction(), transaction);
    // The same block text with a free code, so what changed is the value and not the statement.
    db().execSql(block, renaming(QStringLiteral("KG"), QStringLiteral("KGS")));
    db().execSql(QStringLiteral("update korva_mat.unidade_medida set descricao = 'Peca avulsa' where codigo_unidade_medida = 'PC'"));
    if (transaction)
        db().commit();
    // M=Metro also proves the batch was undone: had its rename stayed, the row would read
    // MT=Metro. L appears when the transaction was opened and committed.
    QCOMPARE(units(), transaction ? QStringLiteral("KGS=Quilograma;L=Litro;M=Metro;PC=Peca avulsa")
                                  : QStringLiteral("KGS=Quilograma;M=Metro;PC=Peca avulsa"));
}

void BlocksTest::severalWritesAreAllOrNothing_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("error"); // the start of the message; empty: the engine's own
    QTest::addColumn<bool>("transaction");

    // This update succeeds by itself, so KG=Quilo in the final table would show that part of a
    // failed block had stayed.
    const QString first = QStringLiteral("update korva_mat.unidade_medida set descricao = 'Quilo' where codigo_unidade_medida = 'KG'; ");
    // The code M is taken, so this update fails after the first one has already worked.
    const QString taken = QStringLiteral("update korva_mat.unidade_medida set codigo_unidade_medida = 'M' where codigo_unidade_medida = 'PC'; ");
    // Each of the four bodies runs once alone and once in a transaction. The suffix keeps the row
    // names distinct.
    for (const bool transaction : {false, true}) {
        const char *where = transaction ? ", in a transaction" : ", alone";
        QTest::newRow(qPrintable(QStringLiteral("two updates, the second fails") + where))
            << first + taken << QString() << transaction;
        QTest::newRow(qPrintable(QStringLiteral("an update, then a failing one behind an IF on values") + where))
            << first + "if (:a = 1) then " + taken + "end if;" << QString() << transaction;
        // No unit has the code ZZ, so the failure comes from an empty result and not from a
        // refused write.
        QTest::newRow(qPrintable(QStringLiteral("an update, then a SELECT INTO that finds nothing") + where))
            << first + "select descricao into :d from korva_mat.unidade_medida where codigo_unidade_medida = 'ZZ';"
            << QStringLiteral("ORA-01403") << transaction;
        QTest::newRow(qPrintable(QStringLiteral("an update, then raise_application_error") + where))
            << first + "raise_application_error(-20001, 'Parou');" << QStringLiteral("ORA-20001: Parou") << transaction;
    }
}

void BlocksTest::severalWritesAreAllOrNothing()
{
    QFETCH(QString, body);
    QFETCH(QString, error);
    QFETCH(bool, transaction);
    if (transaction) {
        db().startTransaction();
        db().execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('L', 'Litro')"));
    }
    try {
        // The value of :a is passed for every body, though just the one with the IF uses it.
        db().execSql(QStringLiteral("begin ") + body + QStringLiteral(" end;"), {{"a", 1.0}});
        QFAIL("the block did not fail");
    } catch (const DatabaseError &e) {
        // Where the expected text is empty, the wording belongs to the engine and it is enough
        // that a DatabaseError came.
        if (!error.isEmpty())
            QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
    }
    // Undoing the block must stop at its own start and leave the caller's transaction open.
    QCOMPARE(db().inTransaction(), transaction);
    db().execSql(QStringLiteral("update korva_mat.unidade_medida set descricao = 'Metro linear' where codigo_unidade_medida = 'M'"));
    if (transaction)
        db().commit();
    // KG=Quilograma shows that the first update was undone with the block, while L and the later
    // change to M remain.
    QCOMPARE(units(), transaction ? QStringLiteral("KG=Quilograma;L=Litro;M=Metro linear;PC=Peca")
                                  : QStringLiteral("KG=Quilograma;M=Metro linear;PC=Peca"));
}

QTEST_GUILESS_MAIN(BlocksTest)
#include "tst_blocks.moc"
