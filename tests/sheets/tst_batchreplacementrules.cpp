/*
 * Checks the rules by which a batch replacement is refused, as plain functions that take values
 * and return the message, or an empty text when nothing stands in the way. Each rule has a table
 * of rows and one test that compares the returned text with the expected one. No database or
 * window takes part.
 */
#include "BatchReplacementRules.h"

#include <QTest>

using korva::sheets::BatchReplacementRules;
using korva::sheets::MarkedSheet;

using Contained = std::set<double>;
// The data columns carry these types inside a QVariant, so they are registered as meta types.
// addColumn and QFETCH have to name the same type, which the alias makes easy.
Q_DECLARE_METATYPE(Contained)
Q_DECLARE_METATYPE(QList<MarkedSheet>)

namespace {

// The texts the user reads.
const QString igualOrigem = QStringLiteral("Atenção! O Destino esta Igual a Origem.");
const QString semDestino = QStringLiteral("Atenção! É Necessário Informar um Destino.");
const QString semRegistro = QStringLiteral("É Necessário Selecionar um Registro!");

QString containsItself(const QString &named)
{
    return QStringLiteral("Atenção! Estas Fichas Técnicas passariam a conter a si mesmas: %1.").arg(named);
}

} // namespace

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

// The rows fix the order of the checks: equal origin and destination first, then a missing
// destination, then an empty list. A key of 0 stands for an empty field.
void BatchReplacementRulesTest::confirmRefusesInOrder_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("destination");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("destination equal to origin") << 100.0 << 100.0 << 3 << igualOrigem;
    // All three reasons apply here, and 0 equals 0, so the equality message wins.
    QTest::newRow("both empty: equality comes first") << 0.0 << 0.0 << 0 << igualOrigem;
    QTest::newRow("no destination") << 100.0 << 0.0 << 3 << semDestino;
    QTest::newRow("no destination and no row") << 100.0 << 0.0 << 0 << semDestino;
    QTest::newRow("no row listed") << 100.0 << 104.0 << 0 << semRegistro;
    // The empty text means the replacement may go on. One listed row is enough for this check.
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

// Only the exact code "C" passes; an empty kind and a lower case "c" are refused like "P".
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
             refused ? QStringLiteral("A Ficha Técnica informada não é do tipo Componente!") : QString());
}

// contained holds the sheets found inside the destination. A marked sheet is an offender when it
// is the destination or is in that set, because putting the destination into it would close a
// circle.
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
    // The set does not hold 4, so this row covers the case where the destination's own key is what
    // matches.
    QTest::newRow("destination is a marked sheet") << QList<MarkedSheet>{cadeira, espuma} << 4.0 << Contained{3}
                                                   << "1004 - Espuma";
    // Of the marked sheets 4 and 5 only 4 is in the set, so Mesa is not named.
    QTest::newRow("destination contains a marked sheet") << QList<MarkedSheet>{espuma, mesa} << 6.0
                                                         << Contained{2, 4, 3} << "1004 - Espuma";
    // 5 and 4 are each marked twice and named once. The names follow the marked rows, not the
    // ascending order of the set, and Cadeira is left out because 1 is not contained.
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
    QCOMPARE(refusal, named.isEmpty() ? QString() : containsItself(named));
}

// The APPLESS form creates no application object, which is enough as long as the rules stay free
// of windows and events.
QTEST_APPLESS_MAIN(BatchReplacementRulesTest)
#include "tst_batchreplacementrules.moc"
