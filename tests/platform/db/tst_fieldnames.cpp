// Field names found without regard to case, as a query's fieldByName looks them up.
#include "FieldNames.h"

#include <QTest>

using namespace korva::db;

class FieldNamesTest : public QObject {
    Q_OBJECT

private slots:
    void findsWithoutRegardToCase_data();
    void findsWithoutRegardToCase();
    void manyNamesStayFound();
    void clearedHoldsNone();
    void askedAgainAfterTheNamesChanged();
};

void FieldNamesTest::findsWithoutRegardToCase_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("index");
    const QStringList sheet{QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("TIPO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("IMPRIMIR")};
    QTest::newRow("as written") << sheet << QStringLiteral("DESCRICAO_TIPO") << 3;
    QTest::newRow("lower case") << sheet << QStringLiteral("imprimir") << 4;
    QTest::newRow("mixed case") << sheet << QStringLiteral("Id_Ficha_Tecnica") << 0;
    QTest::newRow("a prefix of a name") << sheet << QStringLiteral("DESCRICAO_TIP") << -1;
    QTest::newRow("absent") << sheet << QStringLiteral("FATOR") << -1;
    QTest::newRow("empty") << sheet << QString() << -1;
    QTest::newRow("accented, other case") << QStringList{QStringLiteral("código"), QStringLiteral("DESCRIÇÃO")}
                                         << QStringLiteral("descrição") << 1;
    QTest::newRow("beyond the basic plane") << QStringList{QStringLiteral("NOTA_𐐀"), QStringLiteral("NOTA")}
                                            << QStringLiteral("nota_𐐨") << 0;
    QTest::newRow("twice: the first") << QStringList{QStringLiteral("A"), QStringLiteral("codigo"), QStringLiteral("CODIGO")}
                                      << QStringLiteral("Codigo") << 1;
}

void FieldNamesTest::findsWithoutRegardToCase()
{
    QFETCH(QStringList, names);
    QFETCH(QString, wanted);
    QFETCH(int, index);
    FieldNames fields;
    for (const QString &name : names)
        fields.add(name);
    QCOMPARE(fields.find(wanted), index);
}

// The table grows as names come: every one is still found, and the first of a name
// given twice keeps its place.
void FieldNamesTest::manyNamesStayFound()
{
    FieldNames fields;
    for (int i = 0; i < 300; ++i)
        fields.add(QStringLiteral("COLUNA_%1").arg(i));
    fields.add(QStringLiteral("coluna_7"));
    for (int i = 0; i < 300; ++i)
        QCOMPARE(fields.find(QStringLiteral("Coluna_%1").arg(i)), i);
    QCOMPARE(fields.find(QStringLiteral("COLUNA_300")), -1);
}

void FieldNamesTest::clearedHoldsNone()
{
    FieldNames fields;
    fields.add(QStringLiteral("TIPO"));
    fields.clear();
    QCOMPARE(fields.find(QStringLiteral("TIPO")), -1);
    fields.add(QStringLiteral("FATOR"));
    QCOMPARE(fields.find(QStringLiteral("fator")), 0);
}

// A name asked for before is found by its data's identity; the answer follows the
// names as they change, and another text with the same length is not taken for it.
void FieldNamesTest::askedAgainAfterTheNamesChanged()
{
    FieldNames fields;
    fields.add(QStringLiteral("TIPO"));
    const QString tipo = QStringLiteral("tipo");
    QCOMPARE(fields.find(tipo), 0);
    QCOMPARE(fields.find(tipo), 0);
    QCOMPARE(fields.find(QStringLiteral("COR_")), -1);
    fields.add(QStringLiteral("COR_"));
    QCOMPARE(fields.find(QStringLiteral("COR_")), 1);
    QString edited = tipo;
    edited[0] = u'x';
    QCOMPARE(fields.find(edited), -1);
    QCOMPARE(fields.find(tipo), 0);
    fields.clear();
    fields.add(QStringLiteral("FATOR"));
    fields.add(QStringLiteral("TIPO"));
    QCOMPARE(fields.find(tipo), 1);
}

QTEST_APPLESS_MAIN(FieldNamesTest)
#include "tst_fieldnames.moc"
