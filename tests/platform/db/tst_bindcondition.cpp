/*
 * Checks, row by row, whether a condition can be decided from its bound values or has to go to the
 * engine. Each row gives a condition, the values of :a and :b, and one of three answers: then,
 * else or engine. The helper decisionOf parses the condition, builds a BindCondition and asks it
 * with the values, and the test compares the resulting word. No database is opened.
 */
#include "BindCondition.h"
#include "SqlParser.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace korva::db;

// When a block's IF is decided from its bound values alone, and when it is left to
// the engine.
class BindConditionTest : public QObject {
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
};

namespace {

// A null that still carries the type double, unlike the plain QVariant() of the unset row, which
// has no type at all.
const QVariant nullNumber = QVariant(QMetaType::fromType<double>());

// Folds two separate refusals into the one word engine: the form of the condition may be
// unsuitable, or the values may be. An unknown result comes back as else, because an IF does not
// take its THEN branch on unknown.
QString decisionOf(const QString &condition, const QVariantList &values)
{
    const auto decided = BindCondition::from(SqlParser(condition).parseStandaloneExpression());
    if (!decided)
        return QStringLiteral("engine");
    const std::vector<QVariant> binds(values.begin(), values.end());
    // Names and values pair up by position, so the first value belongs to A. The names are in
    // upper case although the conditions write :a and :b.
    const std::optional<bool> holds = decided->holds({QStringLiteral("A"), QStringLiteral("B")}, binds);
    if (!holds)
        return QStringLiteral("engine");
    return *holds ? QStringLiteral("then") : QStringLiteral("else");
}

} // namespace

void BindConditionTest::decision_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("binds"); // :a, :b
    QTest::addColumn<QString>("decided");    // then, else, engine

    QTest::newRow("equal") << ":a = 1" << QVariantList{1.0, 0.0} << "then";
    QTest::newRow("not equal") << ":a = 1" << QVariantList{2.0, 0.0} << "else";
    // An int against a qlonglong: the differing C++ types must not keep 1 from equalling 1.
    QTest::newRow("whole numbers of every width") << ":a = :b" << QVariantList{1, qlonglong(1)} << "then";
    QTest::newRow("in parentheses, as the module writes it") << "(:a = 1)" << QVariantList{1.0, 0.0} << "then";
    QTest::newRow("NULL compares to nothing") << ":a = 1" << QVariantList{nullNumber, 0.0} << "else";
    QTest::newRow("an unset value is NULL") << ":a <> 1" << QVariantList{QVariant(), 0.0} << "else";
    // With :a NULL the comparison is unknown and NOT leaves it unknown, hence else. Treating
    // unknown as false too early would turn this row into then.
    QTest::newRow("NOT of unknown stays unknown") << "not (:a = 1)" << QVariantList{nullNumber, 0.0} << "else";
    QTest::newRow("NOT of false") << "not (:a = 1)" << QVariantList{2.0, 0.0} << "then";
    QTest::newRow("equal to the NULL constant") << ":a = null" << QVariantList{1.0, 0.0} << "else";
    QTest::newRow("IS NULL") << ":a is null" << QVariantList{nullNumber, 0.0} << "then";
    QTest::newRow("IS NOT NULL") << ":a is not null" << QVariantList{nullNumber, 0.0} << "else";
    // The left side is unknown, but 1 = 1 on the right settles the OR.
    QTest::newRow("OR: true beats unknown") << ":a = 1 or :b = 1" << QVariantList{nullNumber, 1.0} << "then";
    QTest::newRow("OR: false and unknown") << ":a = 1 or :b = 1" << QVariantList{nullNumber, 0.0} << "else";
    QTest::newRow("AND: false beats unknown") << ":a = 1 and :b = 1" << QVariantList{nullNumber, 0.0} << "else";
    // -2 >= -2 holds and -3 < -2 holds, so this covers a negative constant and a comparison of two
    // binds at once.
    QTest::newRow("AND of two truths") << ":a >= -2 and :b < :a" << QVariantList{-2.0, -3.0} << "then";
    QTest::newRow("signed constant") << ":a > +3" << QVariantList{3.0, 0.0} << "else";
    QTest::newRow("a fraction bound") << ":a = 1" << QVariantList{1.5, 0.0} << "engine";
    QTest::newRow("text bound") << ":a = 1" << QVariantList{QStringLiteral("1"), 0.0} << "engine";
    QTest::newRow("a truth value bound") << ":a = 1" << QVariantList{true, 0.0} << "engine";
    // This is 2^53 + 1, which a double cannot hold; it would round to 9007199254740992 and could
    // compare wrongly.
    QTest::newRow("beyond the exact doubles") << ":a = 1" << QVariantList{qlonglong(9007199254740993LL), 0.0} << "engine";
    QTest::newRow("infinity") << ":a = 1" << QVariantList{std::numeric_limits<double>::infinity(), 0.0} << "engine";
    // The left side is already true and would settle the OR, yet the text in :b sends the whole
    // condition to the engine.
    QTest::newRow("one side the engine must see") << ":a = 1 or :b = 1" << QVariantList{1.0, QStringLiteral("x")} << "engine";
    QTest::newRow("a constant with a fraction") << ":a = 1.0" << QVariantList{1.0, 0.0} << "engine";
    // A double still holds this number exactly, so the row pins that sixteen digits are refused
    // even below 2^53.
    QTest::newRow("a constant of sixteen digits") << ":a = 1234567890123456" << QVariantList{1.0, 0.0} << "engine";
    QTest::newRow("a text constant") << ":a = 'x'" << QVariantList{1.0, 0.0} << "engine";
    QTest::newRow("arithmetic") << ":a + 1 = 2" << QVariantList{1.0, 0.0} << "engine";
    QTest::newRow("a function") << "nvl(:a, 0) = 1" << QVariantList{1.0, 0.0} << "engine";
    QTest::newRow("a column") << "x = :a" << QVariantList{1.0, 0.0} << "engine";
    QTest::newRow("a bind alone is no condition") << ":a" << QVariantList{1.0, 0.0} << "engine";
}

void BindConditionTest::decision()
{
    QFETCH(QString, condition);
    QFETCH(QVariantList, binds);
    QFETCH(QString, decided);
    QCOMPARE(decisionOf(condition, binds), decided);
}

QTEST_GUILESS_MAIN(BindConditionTest)
#include "tst_bindcondition.moc"
