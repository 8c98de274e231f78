#include "BatchReplacementRules.h"

#include <QTest>

using korva::sheets::BatchReplacementRules;
using korva::sheets::MarkedSheet;

using Contained = std::set<double>;
Q_DECLARE_METATYPE(Contained)
Q_DECLARE_METATYPE(QList<MarkedSheet>)

// When the batch replacement refuses to run, before anything is written.
class BatchReplacementRulesTest : public QObject {
    Q_OBJECT

private slots:
    void confirmRefusesInOrder_data();
    void confirmRefusesInOrder();
    void destinationMustBeAComponent_data();
    void destinationMustBeAComponent();
    void noSheetMayContainItself_data();
    void noSheetMayContainItself();
};

void BatchReplacementRulesTest::confirmRefusesInOrder_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("destination");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("destination equal to origin") << 100.0 << 100.0 << 3 << BatchReplacementRules::DestinoIgualOrigem;
    QTest::newRow("both empty: equality comes first") << 0.0 << 0.0 << 0 << BatchReplacementRules::DestinoIgualOrigem;
    QTest::newRow("no destination") << 100.0 << 0.0 << 3 << BatchReplacementRules::DestinoNaoInformado;
    QTest::newRow("no destination and no row") << 100.0 << 0.0 << 0 << BatchReplacementRules::DestinoNaoInformado;
    QTest::newRow("no row listed") << 100.0 << 104.0 << 0 << BatchReplacementRules::NenhumRegistro;
    QTest::newRow("rows listed, marked or not") << 100.0 << 104.0 << 1 << QString();
}

void BatchReplacementRulesTest::confirmRefusesInOrder()
{
    QFETCH(double, origin);
    QFETCH(double, destination);
    QFETCH(int, rows);
    QFETCH(QString, refusal);
    QCOMPARE(BatchReplacementRules::confirmRefusal(origin, destination, rows), refusal);
}

void BatchReplacementRulesTest::destinationMustBeAComponent_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("refused");

    QTest::newRow("component") << "C" << false;
    QTest::newRow("finished product") << "P" << true;
    QTest::newRow("no kind") << "" << true;
    QTest::newRow("lower case is no code") << "c" << true;
}

void BatchReplacementRulesTest::destinationMustBeAComponent()
{
    QFETCH(QString, tipo);
    QFETCH(bool, refused);
    QCOMPARE(BatchReplacementRules::componentKindRefusal(tipo),
             refused ? BatchReplacementRules::DestinoNaoComponente : QString());
}

void BatchReplacementRulesTest::noSheetMayContainItself_data()
{
    QTest::addColumn<QList<MarkedSheet>>("marked");
    QTest::addColumn<double>("destination");
    QTest::addColumn<Contained>("contained");
    QTest::addColumn<QString>("named");

    const MarkedSheet cadeira{1, QStringLiteral("1001"), QStringLiteral("Cadeira")};
    const MarkedSheet espuma{4, QStringLiteral("1004"), QStringLiteral("Espuma")};
    const MarkedSheet mesa{5, QStringLiteral("1005"), QStringLiteral("Mesa")};

    QTest::newRow("destination elsewhere") << QList<MarkedSheet>{cadeira, mesa} << 7.0 << Contained{3, 9} << QString();
    QTest::newRow("nothing marked") << QList<MarkedSheet>{} << 4.0 << Contained{4} << QString();
    QTest::newRow("destination is a marked sheet") << QList<MarkedSheet>{cadeira, espuma} << 4.0 << Contained{3}
                                                   << "1004 - Espuma";
    QTest::newRow("destination contains a marked sheet") << QList<MarkedSheet>{espuma, mesa} << 6.0
                                                         << Contained{2, 4, 3} << "1004 - Espuma";
    QTest::newRow("each offender once, in row order")
        << QList<MarkedSheet>{mesa, espuma, cadeira, espuma, mesa} << 6.0 << Contained{5, 4} << "1005 - Mesa, 1004 - Espuma";
}

void BatchReplacementRulesTest::noSheetMayContainItself()
{
    QFETCH(QList<MarkedSheet>, marked);
    QFETCH(double, destination);
    QFETCH(Contained, contained);
    QFETCH(QString, named);
    const QString refusal = BatchReplacementRules::selfContainmentRefusal(marked, destination, contained);
    QCOMPARE(refusal, named.isEmpty() ? QString() : BatchReplacementRules::ContemASiMesma + named + u'.');
}

QTEST_APPLESS_MAIN(BatchReplacementRulesTest)
#include "tst_batchreplacementrules.moc"
