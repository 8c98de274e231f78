#include "Params.h"

#include <QTest>

using namespace korva::db;

// Bind values by name: without regard to case, a leading ":" or blanks around.
class ParamsTest : public QObject {
    Q_OBJECT

private slots:
    void findByName_data();
    void findByName();
};

void ParamsTest::findByName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("looked");
    QTest::addColumn<bool>("found");

    QTest::newRow("another case") << "codigo_origem" << "CODIGO_ORIGEM" << true;
    QTest::newRow("a colon on the stored name") << ":Codigo" << "cODIGO" << true;
    QTest::newRow("a colon and blanks on the looked name") << "codigo" << " :codigo " << true;
    QTest::newRow("digits and underscores") << "p_1" << "P_1" << true;
    QTest::newRow("accented letters") << "descrição" << "DESCRIÇÃO" << true;
    QTest::newRow("accented letters looked up plain") << "descrição" << "DESCRICAO" << false;
    QTest::newRow("shorter") << "codigo" << "codig" << false;
    QTest::newRow("longer") << "codigo" << "codigos" << false;
    QTest::newRow("a blank inside counts") << "codigo origem" << "codigo_origem" << false;
}

void ParamsTest::findByName()
{
    QFETCH(QString, stored);
    QFETCH(QString, looked);
    QFETCH(bool, found);
    Params params;
    params.set(QStringLiteral("outro"), 1);
    params.set(stored, 42);
    const Param *param = params.find(looked);
    QCOMPARE(param != nullptr, found);
    if (found)
        QCOMPARE(param->value.toInt(), 42);
    QCOMPARE(params.contains(looked), found);
}

QTEST_GUILESS_MAIN(ParamsTest)
#include "tst_params.moc"
