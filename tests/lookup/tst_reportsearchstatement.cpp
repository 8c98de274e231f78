/*
 * Pins the text helpers of ReportSearchStatement by exact comparison, so a changed space or
 * capital fails. One test checks the line layout from a single statement; the other two read their
 * cases from the matching _data slots. They work on strings and flags alone, with no database or
 * dialog.
 */
#include "ReportSearchStatement.h"

#include <QTest>

using namespace korva;

class ReportSearchStatementTest : public QObject {
    Q_OBJECT

private slots:
    void layoutWrapsTheCallersStatement();
    void activeColumn_data();
    void activeColumn();
    void activeLine_data();
    void activeLine();
};

void ReportSearchStatementTest::layoutWrapsTheCallersStatement()
{
    // The caller's text carries a quoted alias and its own ORDER BY, and must come back as one
    // untouched list element between the wrapper lines.
    const QString caller = QStringLiteral("SELECT 0 SEL, codigo \"Código\" FROM t WHERE a = 1 ORDER BY 2");
    const QStringList expected{QStringLiteral("SELECT T.*  FROM ("), caller, QStringLiteral(") T "),
                               QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */")};
    QCOMPARE(ReportSearchStatement::layout(caller), expected);
}

void ReportSearchStatementTest::activeColumn_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("given-wins") << "SITUACAO" << "SELECT a, ativo FROM t" << "SITUACAO";
    QTest::newRow("found-in-lower-case") << "" << "SELECT a, ativo FROM t" << "ATIVO";
    // The lookup is a plain text match: "inativo_em" contains "ativo", so ATIVO is reported
    // although no such column is selected.
    QTest::newRow("found-inside-a-word") << "" << "SELECT a FROM t WHERE inativo_em IS NULL" << "ATIVO";
    QTest::newRow("none") << "" << "SELECT a, b FROM t" << "";
}

void ReportSearchStatementTest::activeColumn()
{
    QFETCH(QString, given);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(ReportSearchStatement::activeColumn(given, sql), expected);
}

void ReportSearchStatementTest::activeLine_data()
{
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ativos") << true << false << " AND ATIVO = 1 ";
    QTest::newRow("inativos") << false << true << " AND ATIVO = 0 ";
    // Asking for both states excludes nothing, so no condition is added.
    QTest::newRow("both") << true << true << "";
}

void ReportSearchStatementTest::activeLine()
{
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(QString, expected);
    QCOMPARE(ReportSearchStatement::activeLine(QStringLiteral("ATIVO"), ativos, inativos), expected);
}

QTEST_GUILESS_MAIN(ReportSearchStatementTest)
#include "tst_reportsearchstatement.moc"
