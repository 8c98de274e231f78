/*
 * Checks the conversion between text and number directly, with no box and no application window.
 * parse() is fed clean and damaged texts, while editForm() and paintedForm() are compared for the
 * same value and number of decimals. Locales are passed in explicitly, so the results do not
 * depend on the default locale.
 */
#include "NumEditFormat.h"

#include <QTest>

#include <limits>

using korva::lookup::NumEditFormat;

// The text forms of the numeric edit box, without a widget.
class NumEditFormatTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void forms_data();
    void forms();
    void hugeTextsStayFinite();
    void otherLocaleSeparators();

private:
    // Shared by the tests and const, so no test can affect another through it.
    const NumEditFormat m_brazil{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

void NumEditFormatTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("minus inside") << "12-3" << 123.0;
    QTest::newRow("second separators skipped") << "-1,2,3" << -1.23;
    QTest::newRow("letters alone") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("grouped") << "1.234,5" << 1234.5;
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("minus not first") << "5-" << 5.0;
    // The space is the first character, so the minus behind it is skipped like any other sign
    // inside.
    QTest::newRow("minus after a space") << " -5" << 5.0;
    QTest::newRow("two minus signs") << "--5" << -5.0;
    // No digit is left, so the result is 0 and the sign has no effect.
    QTest::newRow("minus and letters") << "-abc" << 0.0;
    QTest::newRow("separator first") << ",5" << 0.5;
    QTest::newRow("digits among letters") << "a1b2,c5" << 12.5;
}

void NumEditFormatTest::parse()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(m_brazil.parse(text), expected);
}

void NumEditFormatTest::forms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("painted");

    QTest::newRow("thousands") << 1234.5 << 2 << "1234,50" << "1.234,50";
    QTest::newRow("millions negative") << -1234567.891 << 2 << "-1234567,89" << "-1.234.567,89";
    QTest::newRow("zero") << 0.0 << 2 << "0,00" << "0,00";
    QTest::newRow("three digits") << 999.0 << 2 << "999,00" << "999,00";
    // Rounding comes before grouping: 999.999 becomes 1000,00 and only then gets its point.
    QTest::newRow("rounding carries into a new group") << 999.999 << 2 << "1000,00" << "1.000,00";
    QTest::newRow("whole number") << 7.0 << 0 << "7" << "7";
    QTest::newRow("whole number grouped") << 1234567.0 << 0 << "1234567" << "1.234.567";
    // The sign is judged on the rounded number, so "-0,00" never appears.
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << "0,00" << "0,00";
    // 0.125 has an exact binary value, so this is a true half and not a rounding error of the
    // input.
    QTest::newRow("half rounds away from zero") << 0.125 << 2 << "0,13" << "0,13";
    QTest::newRow("negative half rounds away from zero") << -2.5 << 0 << "-3" << "-3";
    QTest::newRow("more decimals than the number has") << 1.5 << 4 << "1,5000" << "1,5000";
    // The double nearest to 0.1 is slightly larger. Its 18 significant digits end in 6, and two
    // zeros fill up to 20 decimals.
    QTest::newRow("18 significant digits, then zeros") << 0.1 << 20 << "0,10000000000000000600" << "0,10000000000000000600";
    // This is 2 to the power of 70; the last four of its 22 digits, 3424, become zeros.
    QTest::newRow("huge integer keeps 18 significant digits") << 1180591620717411303424.0 << 0
                                                              << "1180591620717411300000"
                                                              << "1.180.591.620.717.411.300.000";
}

void NumEditFormatTest::forms()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, edit);
    QFETCH(QString, painted);

    QCOMPARE(m_brazil.editForm(value, decimals), edit);
    QCOMPARE(m_brazil.paintedForm(value, decimals, true), painted);
    // With grouping off, the painted form must equal the edit form exactly.
    QCOMPARE(m_brazil.paintedForm(value, decimals, false), edit);
}

void NumEditFormatTest::hugeTextsStayFinite()
{
    const double max = std::numeric_limits<double>::max();
    // 400 nines exceed the range of a double, so the result is held at the largest finite value
    // instead of infinity.
    QCOMPARE(m_brazil.parse(QString(400, QLatin1Char('9'))), max);
    QCOMPARE(m_brazil.parse(QLatin1Char('-') + QString(400, QLatin1Char('9'))), -max);
    // Far below the smallest positive double, so it becomes 0.
    QCOMPARE(m_brazil.parse(QLatin1String("0,") + QString(400, QLatin1Char('0')) + QLatin1Char('1')), 0.0);
    // Infinity is written as the largest finite double; these are its first 18 digits.
    QVERIFY(m_brazil.editForm(std::numeric_limits<double>::infinity(), 0).startsWith(QLatin1String("179769313486231571")));
}

void NumEditFormatTest::otherLocaleSeparators()
{
    const NumEditFormat us(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(us.decimalSeparator(), QLatin1Char('.'));
    // The roles are swapped: the comma is now skipped and the point separates the decimals.
    QCOMPARE(us.parse(QStringLiteral("1,234.5")), 1234.5);
    QCOMPARE(us.editForm(1234.5, 2), QStringLiteral("1234.50"));
    QCOMPARE(us.paintedForm(1234.5, 2, true), QStringLiteral("1,234.50"));
}

// No widget is created, so a main() without a graphical application is enough.
QTEST_GUILESS_MAIN(NumEditFormatTest)
#include "tst_numeditformat.moc"
