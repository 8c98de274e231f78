/*
 * Checks which sheets SheetContainment finds below a starting sheet, and how many statements it
 * sends to find them. init gives each run an empty DatabaseFixture, addSheets and addItems fill
 * it, and queriesOf then runs the walk and counts. Filling must come first, or the inserts would
 * be counted too. The expected counts describe a walk by levels: a small level takes one query,
 * and a sheet already found is not read again.
 */
#include "Database.h"
#include "DatabaseFixture.h"
#include "FaultPlan.h"
#include "SheetContainment.h"
#include "TechnicalSheetData.h"
#include "SkipOrFail.h"

#include <QTest>
#include <memory>

using korva::sheets::SheetContainment;
using korva::test::DatabaseFixture;
using korva::test::insertRows;

using Sheets = std::set<double>;
Q_DECLARE_METATYPE(Sheets)

namespace {

// "1>2" is an item of sheet 1 naming sheet 2; "1m2" the same on an item of kind "M".
struct Edge {
    double sheet;
    double component;
    // Points at a string literal, so nothing here owns it. The walk follows "C" items alone; an
    // "M" item is stored but not followed.
    const char *kind;
};

// A std::set iterates in ascending order, so equal sets give equal text, and a failed comparison
// shows the ids, as in "2,3".
QString text(const Sheets &sheets)
{
    QStringList parts;
    for (double sheet : sheets)
        parts << QString::number(sheet);
    return parts.join(u',');
}

} // namespace

Q_DECLARE_METATYPE(QList<Edge>)

// Which sheets a sheet contains anywhere in its tree, on the engine under test.
class SheetContainmentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void walksEveryLevelOnce_data();
    void walksEveryLevelOnce();
    void aWideLevelIsReadInSlices();

private:
    void addSheets(int count);
    void addItems(const QList<Edge> &edges);
    int queriesOf(const std::function<void()> &walk);

    std::unique_ptr<DatabaseFixture> m_fixture;
};

void SheetContainmentTest::initTestCase()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
}

// QTest calls init before each data row as well, so the rows can reuse the same ids.
void SheetContainmentTest::init()
{
    m_fixture = std::make_unique<DatabaseFixture>();
    m_fixture->open();
}

void SheetContainmentTest::cleanup()
{
    m_fixture.reset();
}

void SheetContainmentTest::addSheets(int count)
{
    QList<QVariantList> rows;
    for (int id = 1; id <= count; ++id)
        rows << QVariantList{double(id), double(id), QStringLiteral("C"), QStringLiteral("Ficha %1").arg(id)};
    insertRows(m_fixture->db(), QStringLiteral("korva_pcp.ficha_tecnica"),
               {QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("TIPO"),
                QStringLiteral("DESCRICAO")},
               rows);
}

void SheetContainmentTest::addItems(const QList<Edge> &edges)
{
    QList<QVariantList> rows;
    // Item ids start at 1 on each call, so a test passes its edges in one call; a second would
    // repeat ids.
    double id = 0;
    for (const Edge &edge : edges)
        rows << QVariantList{++id, edge.sheet, QString::fromLatin1(edge.kind), edge.component};
    insertRows(m_fixture->db(), QStringLiteral("korva_pcp.ficha_tecnica_item"),
               {QStringLiteral("ID_FICHA_TECNICA_ITEM"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("TIPO"),
                QStringLiteral("ID_FICHA_TECNICA_COMPONENTE")},
               rows);
}

// The statements a walk sends, counted where the engine receives them.
int SheetContainmentTest::queriesOf(const std::function<void()> &walk)
{
    // Held here as well as by the database, so the count can still be read after the plan is
    // detached. Detaching keeps later statements out of the count.
    auto plan = std::make_shared<korva::db::FaultPlan>();
    m_fixture->db().setFaultPlan(plan);
    walk();
    m_fixture->db().setFaultPlan(nullptr);
    return plan->statementsSeen();
}

void SheetContainmentTest::walksEveryLevelOnce_data()
{
    QTest::addColumn<QList<Edge>>("edges");
    QTest::addColumn<double>("from");
    QTest::addColumn<Sheets>("contained");
    QTest::addColumn<int>("queries");

    // Even a start without items costs one query: the empty answer is what ends the walk.
    QTest::newRow("no component") << QList<Edge>{} << 1.0 << Sheets{} << 1;
    QTest::newRow("one level") << QList<Edge>{{1, 2, "C"}, {1, 3, "C"}, {4, 5, "C"}} << 1.0 << Sheets{2, 3} << 2;
    QTest::newRow("three levels") << QList<Edge>{{1, 2, "C"}, {2, 3, "C"}, {3, 4, "C"}} << 1.0 << Sheets{2, 3, 4} << 4;
    // Queries go out for 1, then {2, 3}, then {4}, then {5}, which makes four. Sheet 4 is reached
    // from both 2 and 3 but read once.
    QTest::newRow("diamond: a shared sheet is walked once")
        << QList<Edge>{{1, 2, "C"}, {1, 3, "C"}, {2, 4, "C"}, {3, 4, "C"}, {4, 5, "C"}} << 1.0 << Sheets{2, 3, 4, 5} << 4;
    QTest::newRow("the same component twice in a sheet") << QList<Edge>{{1, 2, "C"}, {1, 2, "C"}} << 1.0 << Sheets{2}
                                                           << 2;
    // The start does not count as found until an item names it. 1 gives 2, 2 gives 3, 3 gives 1,
    // and 1 is then read again as a new find; its component 2 is already known, so the walk ends
    // after four queries.
    QTest::newRow("cycle back to the start") << QList<Edge>{{1, 2, "C"}, {2, 3, "C"}, {3, 1, "C"}} << 1.0
                                              << Sheets{1, 2, 3} << 4;
    QTest::newRow("cycle below the start") << QList<Edge>{{1, 2, "C"}, {2, 3, "C"}, {3, 2, "C"}} << 1.0 << Sheets{2, 3}
                                            << 3;
    QTest::newRow("its own component") << QList<Edge>{{1, 1, "C"}} << 1.0 << Sheets{1} << 2;
    QTest::newRow("only component items count") << QList<Edge>{{1, 2, "M"}, {1, 3, "C"}} << 1.0 << Sheets{3} << 2;
    QTest::newRow("from the middle") << QList<Edge>{{1, 2, "C"}, {2, 3, "C"}} << 2.0 << Sheets{3} << 2;
}

void SheetContainmentTest::walksEveryLevelOnce()
{
    QFETCH(QList<Edge>, edges);
    QFETCH(double, from);
    QFETCH(Sheets, contained);
    QFETCH(int, queries);
    addSheets(5);
    addItems(edges);

    Sheets found;
    const int sent = queriesOf([&] { found = SheetContainment(m_fixture->db()).containedBy(from); });
    QCOMPARE(text(found), text(contained));
    QCOMPARE(sent, queries);
}

// 1200 sheets under sheet 1 and one more under the last of them: the second level
// goes in three slices, the third in one.
void SheetContainmentTest::aWideLevelIsReadInSlices()
{
    addSheets(1202);
    QList<Edge> edges;
    for (int sheet = 2; sheet <= 1201; ++sheet)
        edges << Edge{1, double(sheet), "C"};
    edges << Edge{1201, 1202, "C"};
    addItems(edges);

    Sheets found;
    const int sent = queriesOf([&] { found = SheetContainment(m_fixture->db()).containedBy(1); });
    QCOMPARE(int(found.size()), 1201);
    QCOMPARE(*found.begin(), 2.0);
    QCOMPARE(*found.rbegin(), 1202.0);
    // One query for sheet 1, three for its 1200 components, one for sheet 1202, which has none.
    // Three full slices at most means 400 to 599 ids in each; a slice size outside that range
    // changes this number.
    QCOMPARE(sent, 1 + 3 + 1);
}

QTEST_GUILESS_MAIN(SheetContainmentTest)
#include "tst_sheetcontainment.moc"
