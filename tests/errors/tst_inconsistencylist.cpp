#include "Database.h"
#include "DbGrid.h"
#include "ErrorsFixture.h"
#include "FormFactory.h"
#include "ScriptedModalService.h"
#include "U_KORVA.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace korva;

class InconsistencyListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndStatement();
    void gridColumns();
    void headerTextsFromTheSession();
    void footerCountsWithThousandsSeparator();
    void escapeClosesThroughTheExitButton();
    void printButtonIsThere();

private:
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> createList();

    std::unique_ptr<test::ErrorsFixture> m_fixture;
};

void InconsistencyListTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void InconsistencyListTest::init()
{
    m_fixture = std::make_unique<test::ErrorsFixture>();
}

void InconsistencyListTest::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> InconsistencyListTest::createList()
{
    return forms::createForm<TF_ProcessarContabilizacaoInconsistencia>();
}

void InconsistencyListTest::windowAndStatement()
{
    const auto form = createList();
    QCOMPARE(form->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    QCOMPARE(form->size(), QSize(885, 560));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->Q_Inconsistencia.sql(), (QStringList{QStringLiteral("select i.*,"),
                                                        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                                        QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
                                                        QStringLiteral("order by i.data,"),
                                                        QStringLiteral("         i.especie")}));
    QVERIFY(form->Q_Inconsistencia.isActive()); // open as soon as the window exists
    QCOMPARE(form->DS_Inconsistencia.dataSet(), &form->Q_Inconsistencia);
    QCOMPARE(form->cxGrid1->dataSource(), &form->DS_Inconsistencia);
}

void InconsistencyListTest::gridColumns()
{
    const auto form = createList();
    const QStringList captions{QStringLiteral("Empresa"), QStringLiteral("Data"),      QStringLiteral("Chave"),
                               QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const QStringList fields{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),      QStringLiteral("CHAVE"),
                             QStringLiteral("ESPECIE"),        QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO")};
    const QList<int> widths{76, 74, 69, 126, 146};
    QCOMPARE(form->cxGrid1->columns().size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(form->cxGrid1->column(i).caption, captions[i]);
        QCOMPARE(form->cxGrid1->column(i).fieldName, fields[i]);
        QCOMPARE(form->cxGrid1->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
        QCOMPARE(form->cxGrid1->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        if (i < widths.size())
            QCOMPARE(form->cxGrid1->columnWidth(i), widths[i]);
    }
    QVERIFY(form->cxGrid1->horizontalHeader()->stretchLastSection());
    QVERIFY(!form->cxGrid1->isPlainGrid());
    QCOMPARE(form->cxGrid1->column(0).footerFormat, QStringLiteral("Total:,0"));
}

void InconsistencyListTest::headerTextsFromTheSession()
{
    const auto form = createList();
    QCOMPARE(form->sEmpresaContabil, QStringLiteral("KORVA MóVEIS LTDA")); // company 2, a..z upper-cased
    static const QRegularExpression period(QStringLiteral("^(\\d{2}/\\d{2}/\\d{4}) a (\\d{2}/\\d{2}/\\d{4})$"));
    const QRegularExpressionMatch match = period.match(form->sPeriodoContabil);
    QVERIFY2(match.hasMatch(), qPrintable(form->sPeriodoContabil));
    QCOMPARE(match.captured(1), DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy")));
}

void InconsistencyListTest::footerCountsWithThousandsSeparator()
{
    // Straight on the connection: the rows are only the fixture.
    QSqlQuery insert(m_fixture->session().connection());
    QVERIFY2(insert.exec(QStringLiteral(
                 "INSERT INTO \"korva_fis.inconsistencia_contabilizacao\" (codigo_empresa, chave, especie) "
                 "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1234) "
                 "SELECT 2, k, 'NF' FROM n")),
             qPrintable(insert.lastError().text()));
    const auto form = createList();
    QCOMPARE(form->Q_Inconsistencia.recordCount(), 1234);
    QCOMPARE(form->cxGrid1->footerText(0), QStringLiteral("Total:1.234"));
}

void InconsistencyListTest::escapeClosesThroughTheExitButton()
{
    const auto form = createList();
    bool openAfter = true;
    m_fixture->ui().modal().respond(77, [&](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfter = dialog.isVisible();
    });
    QCOMPARE(m_fixture->ui().modal().exec(*form), int(QDialog::Rejected));
    QVERIFY(!openAfter);
}

// Printing comes with the report engine; until then the button shows nothing.
void InconsistencyListTest::printButtonIsThere()
{
    const auto form = createList();
    QCOMPARE(form->B_Imprime->objectName(), QStringLiteral("B_Imprime"));
    QCOMPARE(form->B_Imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(form->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    QVERIFY(form->ToolBar1->isAncestorOf(form->B_Imprime));
}

QTEST_MAIN(InconsistencyListTest)
#include "tst_inconsistencylist.moc"
