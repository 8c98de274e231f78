// The text form of a value as the module compares it (keys, marks, dates).
#include "Field.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <limits>

using namespace korva::db;

// Checks Field::textOf row by row: textOf_data lists a QVariant with the text expected for it, and
// textOf compares the two. initTestCase must set the locale before the first row, because the
// expected decimal comma depends on it.
class FieldTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textOf_data();
    void textOf();
};

void FieldTextTest::initTestCase()
{
    // Qt Test calls this once before the rows. Without a fixed default locale, 2.5 could come out
    // as "2.5" on one machine and "2,5" on another.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void FieldTextTest::textOf_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << QVariant(0.0) << QStringLiteral("0");
    // Negative zero equals zero as a number, so a key must not change its text with the sign.
    QTest::newRow("negative zero") << QVariant(-0.0) << QStringLiteral("0");
    QTest::newRow("a mark") << QVariant(1.0) << QStringLiteral("1");
    QTest::newRow("255") << QVariant(255.0) << QStringLiteral("255");
    QTest::newRow("256") << QVariant(256.0) << QStringLiteral("256");
    QTest::newRow("a key") << QVariant(100234.0) << QStringLiteral("100234");
    QTest::newRow("negative") << QVariant(-1.0) << QStringLiteral("-1");
    QTest::newRow("negative, larger") << QVariant(-300.0) << QStringLiteral("-300");
    // The last whole number with 15 digits. The next row is larger by one, 1e15, and already takes
    // the exponent form.
    QTest::newRow("largest whole one written out") << QVariant(999999999999999.0) << QStringLiteral("999999999999999");
    QTest::newRow("too large to write out") << QVariant(1e15) << QStringLiteral("1e+15");
    QTest::newRow("a fraction, local decimal point") << QVariant(2.5) << QStringLiteral("2,5");
    QTest::newRow("negative fraction") << QVariant(-0.125) << QStringLiteral("-0,125");
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QStringLiteral("nan");
    QTest::newRow("an int") << QVariant(7) << QStringLiteral("7");
    // Midnight drops the time part, while the next row, at 14:30:05, keeps it.
    QTest::newRow("a date at midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QStringLiteral("05/03/2024");
    QTest::newRow("a date and time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 5)))
                                     << QStringLiteral("05/03/2024 14:30:05");
    QTest::newRow("text") << QVariant(QStringLiteral("Mesa")) << QStringLiteral("Mesa");
    QTest::newRow("null") << QVariant() << QString();
}

void FieldTextTest::textOf()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // QCOMPARE treats a null and an empty QString as equal, so the "null" row accepts either.
    QCOMPARE(Field::textOf(value), text);
}

QTEST_APPLESS_MAIN(FieldTextTest)
#include "tst_fieldtext.moc"
