// Numbers in a locale's general format with 15 significant digits and no grouping,
// compared with what QLocale writes.
#include "GeneralNumber.h"

#include <QTest>

#include <cmath>
#include <vector>

using korva::i18n::GeneralNumber;

class GeneralNumberTest : public QObject {
    Q_OBJECT

private slots:
    void knownTexts_data();
    void knownTexts();
    void isTheLocalesGeneralFormat_data();
    void isTheLocalesGeneralFormat();
};

void GeneralNumberTest::knownTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("two and a half") << br << 2.5 << "2,5";
    QTest::newRow("whole number") << br << 100.0 << "100";
    QTest::newRow("no thousands separator") << br << 1234567.25 << "1234567,25";
    QTest::newRow("negative") << br << -0.75 << "-0,75";
    QTest::newRow("15 significant digits") << br << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("binary noise rounds away") << br << 0.1 + 0.2 << "0,3";
    QTest::newRow("other locale") << us << 1234567.25 << "1234567.25";
    QTest::newRow("small: exponent") << br << 0.00001 << "1E-05";
    QTest::newRow("large: exponent") << br << 2.5e15 << "2,5E+15";
    QTest::newRow("fifteen digits before the point") << br << 123456789012345.0 << "123456789012345";
}

void GeneralNumberTest::knownTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GeneralNumber(locale).text(value), text);
    // Appended after what the text holds already.
    QString out = QStringLiteral("x");
    GeneralNumber(locale).append(out, value);
    QCOMPARE(out, QStringLiteral("x") + text);
}

// Every number, however written (the usual ones take a shorter way), reads as the
// locale writes it in its general format with 15 significant digits and no grouping.
void GeneralNumberTest::isTheLocalesGeneralFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("ar_EG (other digits)") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("fa_IR (other minus)") << QLocale(QLocale::Persian, QLocale::Iran);
}

void GeneralNumberTest::isTheLocalesGeneralFormat()
{
    QFETCH(QLocale, locale);
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    std::vector<double> values{0,       1,        -1,        0.1 + 0.2, 1.0 / 3,  2.0 / 3, 100000, 1e14,      1e15,
                               123456789012345.6, 0.0001,  0.00001,  0.001,     1e-300,   1e300,   -2.5e-7, 4.35,
                               1234.5678, 0.25 * 7 * 1.1,
                               100000000000000.5 /* a tie at the 15th digit */,
                               999999999999999.9, 99999999999999.99, 0.00009999999999999999, 0.000099999,
                               0.00010000000000000002, 1.5e-5, 123456789012345.0, 0.000123, 2.675, 1.0000000000000002};
    quint64 bits = 0x9e3779b97f4a7c15ull; // a fixed walk over many magnitudes
    for (int i = 0; i < 2000; ++i) {
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        const double mantissa = double(bits >> 11) / double(1ull << 53);
        const int exponent = int((bits >> 3) % 41) - 20;
        values.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
        values.push_back(std::round(mantissa * 1000) / 8); // quantities as typed: eighths
        values.push_back(std::round(mantissa * 1000) / 8 * 1.1); // consumptions worked out from them
        values.push_back(std::round(mantissa * 1e6) / std::pow(10.0, i % 12)); // few digits at many scales
    }
    const GeneralNumber numbers(locale);
    for (double value : values)
        QCOMPARE(numbers.text(value), plain.toString(value, 'g', 15));
}

QTEST_MAIN(GeneralNumberTest)

#include "tst_generalnumber.moc"
