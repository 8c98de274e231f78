/*
 * Runs the filter window through scripted user actions and checks the statement, rows and messages
 * it leaves behind. Most tests hand runFilter an action that types criteria and presses a button
 * while the window is open, then inspect the main query, the criteria table and the messages once
 * it has closed. The expected keys rest on the fixture's five rows of company 1, shown in
 * descending key order. Some tests run the window twice, and the second run starts with the
 * criteria of the first still in its table. Where nothing may change, the tests also compare the
 * record position, which shows whether the main query was opened again.
 */
#include "C_FiltroGlobal2.h"
#include "CriteriaTable.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
#include "DbEdit.h"
#include "DbNavigator.h"
#include "FilterFixture.h"
#include "FilterTestCase.h"
#include "HandlerGuard.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::forms;
using korva::test::activate;
using korva::test::FilterFixture;
using korva::test::TypedCriterion;

namespace {

// The rows of company 1 with no filter, in descending CHAVE. Their ESPECIE values follow from the
// cases below: NF for 1 and 2, CT for 3 and 4, RC for 5.
const QString AllKeys = QStringLiteral("5,4,3,2,1");

// What the user does in the window: enter the criteria, then press B_OK.
ui::ScriptedModalService::Action confirm(const QList<TypedCriterion> &criteria)
{
    // The list is captured by copy because the action runs later, when the window opens, and by
    // then a temporary list passed by the caller may be gone.
    return [criteria](QDialog &dialog) {
        // The scripted service hands over a plain QDialog. The cast is unchecked and holds only
        // because the filter window is the dialog these tests open.
        auto &window = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(window);
        test::typeCriteria(window, criteria);
        QTest::mouseClick(window.B_OK, Qt::LeftButton);
    };
}

} // namespace

// The filter window driven offscreen over a real table: what the user types in the
// criteria panels decides the rows the main query shows afterwards.
class FiltroGlobal2Test : public korva::test::FilterTestCase {
    Q_OBJECT

private slots:
    // Each slot ending in _data fills the table for the slot of the same name, which Qt Test then
    // runs once per row, so a test and its data must be renamed together.
    void layoutAndNames();
    void criteriaBecomeTheWhereSection_data();
    void criteriaBecomeTheWhereSection();
    void everyOperatorOnEveryKind_data();
    void everyOperatorOnEveryKind();
    void noCriteriaAfterAFilterShowEveryRow();
    void refusedCriterionChangesNothing_data();
    void refusedCriterionChangesNothing();
    void statementTheDatabaseRejectsChangesNothing_data();
    void statementTheDatabaseRejectsChangesNothing();
    void typedTextOnlyEverMatchesAsText_data();
    void typedTextOnlyEverMatchesAsText();
    void ownParameterKeepsItsValue();
    void cancelChangesNothing();
    void newRowDefaults();
    void choicesInTheEmptyFirstRowAreKept_data();
    void choicesInTheEmptyFirstRowAreKept();
    void operatorChangeClearsTheValues_data();
    void operatorChangeClearsTheValues();
    void valueBoxesFollowTheOperator_data();
    void valueBoxesFollowTheOperator();
    void criteriaComeInAndGoBackOut();
    void failureOpeningTheMainQueryGoesToTheErrorHandler();
};

void FiltroGlobal2Test::layoutAndNames()
{
    // Filled while the window is open and compared after it has closed, so that a mismatch does
    // not leave the script halfway with the window still up.
    QStringList fieldList;
    runFilter([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        for (int i = 0; i < w.DBComboBox1->count(); ++i)
            fieldList << w.DBComboBox1->itemText(i);
        QTest::mouseClick(w.B_Cancela, Qt::LeftButton);
    });
    QCOMPARE(fieldList, QStringList({"CHAVE", "ESPECIE", "DOCUMENTO", "DATA"}));
    // The default field is the first column of the main query, the one a new criterion starts
    // with.
    QCOMPARE(m_window->CampoDefault, QStringLiteral("CHAVE"));

    TF_FiltroGlobal2 &w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Filtro"));
    QCOMPARE(w.minimumSize(), w.maximumSize()); // fixed border
    QCOMPARE(w.B_OK->text(), QStringLiteral("&OK"));
    QCOMPARE(w.B_Cancela->text(), QStringLiteral("&Cancela"));
    QCOMPARE(w.B_OK->width(), 76);
    QCOMPARE(w.B_Cancela->width(), 76);
    QVERIFY(w.B_OK->font().bold());
    QCOMPARE(w.B_OK->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QCOMPARE(w.Label1->text(), QStringLiteral("Critério de Seleção"));
    QVERIFY(w.Label1->font().bold());
    QCOMPARE((QStringList{w.Label2->text(), w.Label3->text(), w.Label4->text()}),
             QStringList({"Campo", "Operador", "Valor"}));
    QCOMPARE(w.DBNavigator1->findChildren<QToolButton *>().size(), 2);
    QCOMPARE(w.DBCtrlGrid1->rowCount(), 8);
    QCOMPARE(w.DBCtrlGrid1->panelHeight(), 29);
    // The object name has to equal the member name: choicesInTheEmptyFirstRowAreKept finds its
    // lists by the names written in its steps.
    QCOMPARE(w.findChild<ui::DbComboBox *>(QStringLiteral("DBComboBox3")), w.DBComboBox3);
    // The controls sit on the grid's single edit panel, not directly on the window.
    QCOMPARE(w.DBComboBox3->parentWidget(), w.DBCtrlGrid1->editPanel());
    QStringList connectors, operators;
    for (int i = 0; i < w.DBComboBox3->count(); ++i)
        connectors << w.DBComboBox3->itemText(i);
    for (int i = 0; i < w.DBComboBox2->count(); ++i)
        operators << w.DBComboBox2->itemText(i);
    QCOMPARE(connectors, QStringList({"E", "OU"}));
    QCOMPARE(operators, QStringList({"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL", "INICIADO",
                                     "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"}));
    // Ties each box to its column of the criteria table. The sequence is connector, field,
    // operator, first value, second value, the same in which a TypedCriterion is written.
    QCOMPARE(QStringList({w.DBComboBox3->fieldName(), w.DBComboBox1->fieldName(), w.DBComboBox2->fieldName(),
                          w.DBEdit1->fieldName(), w.DBEdit2->fieldName()}),
             QStringList({"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}));
    QCOMPARE(w.Q_Criterio.objectName(), QStringLiteral("Q_Criterio"));
    // The trial query has to use the main query's database, or its verdict on a statement would
    // say nothing about the real one.
    QCOMPARE(w.QryTeste.database(), &m_data->session.db());
}

void FiltroGlobal2Test::criteriaBecomeTheWhereSection_data()
{
    QTest::addColumn<QList<TypedCriterion>>("criteria");
    QTest::addColumn<QStringList>("whereLines"); // after "WHERE "
    QTest::addColumn<QString>("keys");

    QTest::newRow("igual on text") << QList<TypedCriterion>{{"E", "DOCUMENTO", "IGUAL", "Calça", ""}}
                                   << QStringList{"  \"DOCUMENTO\" = :KORVA_FILTRO_1"} << "3";
    // The connector of the first criterion is not written, since nothing stands before it; the
    // second criterion's OU becomes OR at the start of its line. CT gives keys 4 and 3, RC adds 5.
    QTest::newRow("two joined by OU")
        << QList<TypedCriterion>{{"E", "ESPECIE", "IGUAL", "CT", ""}, {"OU", "ESPECIE", "IGUAL", "RC", ""}}
        << QStringList{"  \"ESPECIE\" = :KORVA_FILTRO_1", "OR  \"ESPECIE\" = :KORVA_FILTRO_2"} << "5,4,3";
    // NF alone would give 2 and 1; CHAVE greater than 1 then removes key 1.
    QTest::newRow("two joined by E")
        << QList<TypedCriterion>{{"E", "ESPECIE", "IGUAL", "NF", ""}, {"E", "CHAVE", "MAIOR", "1", ""}}
        << QStringList{"  \"ESPECIE\" = :KORVA_FILTRO_1", "AND  \"CHAVE\" > :KORVA_FILTRO_2"} << "2";
    // DENTRO splits at commas, drops the blanks around each item and accepts items with or without
    // quotes. Three items make three parameters; Nada is bound like the others and simply matches
    // no row.
    QTest::newRow("dentro with quoted items")
        << QList<TypedCriterion>{{"E", "DOCUMENTO", "DENTRO", "'Calça', 'Camisa azul' ,Nada", ""}}
        << QStringList{"  \"DOCUMENTO\" IN (:KORVA_FILTRO_1, :KORVA_FILTRO_2, :KORVA_FILTRO_3)"} << "3,1";
    QTest::newRow("entre") << QList<TypedCriterion>{{"E", "CHAVE", "ENTRE", "2", "4"}}
                           << QStringList{"  \"CHAVE\" BETWEEN :KORVA_FILTRO_1 AND :KORVA_FILTRO_2"} << "4,3,2";
    QTest::newRow("nulo") << QList<TypedCriterion>{{"E", "DOCUMENTO", "NULO", "", ""}}
                          << QStringList{"  \"DOCUMENTO\" IS NULL "} << "4";
    // Blanks typed around the value are trimmed before binding; with them kept, the comparison
    // with CT would have to find keys 4 and 3 in some other way.
    QTest::newRow("blanks around a value") << QList<TypedCriterion>{{"E", "ESPECIE", "IGUAL", "  CT  ", ""}}
                                           << QStringList{"  \"ESPECIE\" = :KORVA_FILTRO_1"} << "4,3";
}

// The statement gains the WHERE marker, "WHERE " and one line per criterion, and the
// ORDER BY section of the title click stays last.
void FiltroGlobal2Test::criteriaBecomeTheWhereSection()
{
    QFETCH(QList<TypedCriterion>, criteria);
    QFETCH(QStringList, whereLines);
    QFETCH(QString, keys);
    QVERIFY(runFilter(confirm(criteria)));
    // Comparing the whole list fixes the order of the sections as well as their text: base
    // statement, filter section, then the ORDER BY section.
    const QStringList expected = FilterFixture::baseSql() + QStringList{WhereMarker, QStringLiteral("WHERE ")} + whereLines
                                 + QStringList{OrderMarker, OrderLine};
    QCOMPARE(m_data->MainTable.sql(), expected);
    QCOMPARE(m_data->shownKeys(), keys);
    QVERIFY(m_ui->messages().shown().isEmpty());
    // The criteria stay in the window's table after OK, one record for each that was typed.
    QCOMPARE(m_window->Q_Criterio.recordCount(), criteria.size());
}

void FiltroGlobal2Test::everyOperatorOnEveryKind_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("keys"); // or the message shown, the rows left as they were

    // Text.
    QTest::newRow("text contendo") << "DOCUMENTO" << "CONTENDO" << "amisa" << "" << "2,1";
    QTest::newRow("text dentro") << "DOCUMENTO" << "DENTRO" << "Calça,Camisa verde" << "" << "3,2";
    // Key 4 is missing because its DOCUMENTO is null, and a null satisfies neither = nor <>.
    QTest::newRow("text diferente") << "DOCUMENTO" << "DIFERENTE" << "Calça" << "" << "5,2,1";
    // The upper bound is plain text, not a prefix: Camisa verde is below Camz because i sorts
    // before z, while key 5 lies beyond it.
    QTest::newRow("text entre") << "DOCUMENTO" << "ENTRE" << "C" << "Camz" << "3,2,1";
    QTest::newRow("text finalizado") << "DOCUMENTO" << "FINALIZADO" << "verde" << "" << "2";
    QTest::newRow("text igual") << "DOCUMENTO" << "IGUAL" << "Camisa azul" << "" << "1";
    QTest::newRow("text iniciado") << "DOCUMENTO" << "INICIADO" << "Ca" << "" << "3,2,1";
    // An empty key list here means an accepted filter that finds nothing, not a refusal.
    QTest::newRow("text iniciado minds the case") << "DOCUMENTO" << "INICIADO" << "ca" << "" << "";
    QTest::newRow("text maior") << "DOCUMENTO" << "MAIOR" << "Camisa azul" << "" << "5,2";
    QTest::newRow("text maior igual") << "DOCUMENTO" << "MAIOR IGUAL" << "Camisa azul" << "" << "5,2,1";
    QTest::newRow("text menor") << "DOCUMENTO" << "MENOR" << "Camisa azul" << "" << "3";
    QTest::newRow("text menor igual") << "DOCUMENTO" << "MENOR IGUAL" << "Camisa azul" << "" << "3,1";
    QTest::newRow("text nulo") << "DOCUMENTO" << "NULO" << "" << "" << "4";
    // Number.
    QTest::newRow("number contendo") << "CHAVE" << "CONTENDO" << "1" << "" << BadCriterion;
    // Quotes around a number are accepted inside a DENTRO list, just as for text.
    QTest::newRow("number dentro") << "CHAVE" << "DENTRO" << "1, '5'" << "" << "5,1";
    QTest::newRow("number diferente") << "CHAVE" << "DIFERENTE" << "3" << "" << "5,4,2,1";
    // Outside DENTRO the comma is a decimal separator: the range runs from 1.5 to 3, so key 1
    // falls out and 2 and 3 stay. In a DENTRO list the same characters would be two items.
    QTest::newRow("number entre") << "CHAVE" << "ENTRE" << "1,5" << "3" << "3,2";
    QTest::newRow("number finalizado") << "CHAVE" << "FINALIZADO" << "1" << "" << BadCriterion;
    QTest::newRow("number igual") << "CHAVE" << "IGUAL" << "3" << "" << "3";
    QTest::newRow("number iniciado") << "CHAVE" << "INICIADO" << "1" << "" << BadCriterion;
    QTest::newRow("number maior") << "CHAVE" << "MAIOR" << "3" << "" << "5,4";
    QTest::newRow("number maior igual") << "CHAVE" << "MAIOR IGUAL" << "3" << "" << "5,4,3";
    QTest::newRow("number menor") << "CHAVE" << "MENOR" << "3" << "" << "2,1";
    QTest::newRow("number menor igual") << "CHAVE" << "MENOR IGUAL" << "3" << "" << "3,2,1";
    // Accepted on a number column, but no CHAVE is null, so the main query ends up empty.
    QTest::newRow("number nulo") << "CHAVE" << "NULO" << "" << "" << "";
    // Date.
    QTest::newRow("date contendo") << "DATA" << "CONTENDO" << "2020" << "" << InvalidDate;
    QTest::newRow("date dentro") << "DATA" << "DENTRO" << "10/01/2020, '25/04/2020'" << "" << "4,1";
    // Key 4 does appear here, unlike in the text case, because it has a date even though its
    // DOCUMENTO is null.
    QTest::newRow("date diferente") << "DATA" << "DIFERENTE" << "20/03/2020" << "" << "5,4,2,1";
    QTest::newRow("date entre") << "DATA" << "ENTRE" << "01/02/2020" << "31/03/2020" << "3,2";
    QTest::newRow("date finalizado") << "DATA" << "FINALIZADO" << "2020" << "" << InvalidDate;
    QTest::newRow("date igual") << "DATA" << "IGUAL" << "20/03/2020" << "" << "3";
    QTest::newRow("date iniciado") << "DATA" << "INICIADO" << "20" << "" << InvalidDate;
    QTest::newRow("date maior") << "DATA" << "MAIOR" << "20/03/2020" << "" << "5,4";
    QTest::newRow("date maior igual") << "DATA" << "MAIOR IGUAL" << "20/03/2020" << "" << "5,4,3";
    QTest::newRow("date menor") << "DATA" << "MENOR" << "20/03/2020" << "" << "2,1";
    QTest::newRow("date menor igual") << "DATA" << "MENOR IGUAL" << "20/03/2020" << "" << "3,2,1";
    QTest::newRow("date nulo") << "DATA" << "NULO" << "" << "" << "";
}

void FiltroGlobal2Test::everyOperatorOnEveryKind()
{
    QFETCH(QString, field);
    QFETCH(QString, operador);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    QFETCH(QString, keys);
    // The keys column carries either the keys or one of the two messages, so comparing it with
    // those constants tells which outcome the row expects.
    const bool refused = keys == BadCriterion || keys == InvalidDate;
    const bool ok = runFilter(confirm({{"E", field, operador, value1, value2}}));
    QCOMPARE(ok, !refused);
    QCOMPARE(m_ui->messages().texts(), refused ? QStringList{keys} : QStringList{});
    QCOMPARE(m_data->shownKeys(), refused ? AllKeys : keys);
    if (refused) {
        QCOMPARE(m_ui->messages().shown().first().kind, ui::MessageKind::Error);
        QCOMPARE(m_ui->messages().shown().first().buttons, ui::MessageButtons::Ok);
        // No filter was applied earlier in this test, so an untouched statement is the fixture's
        // ordered one.
        QCOMPARE(m_data->MainTable.sql(), FilterFixture::orderedSql());
    }
}

// Confirming an empty table after a filter drops the WHERE section, markers included.
void FiltroGlobal2Test::noCriteriaAfterAFilterShowEveryRow()
{
    QVERIFY(runFilter(confirm({{"E", "ESPECIE", "IGUAL", "NF", ""}})));
    QCOMPARE(m_data->shownKeys(), QStringLiteral("2,1"));
    // The criterion of the first run is still in the window, so a single click on the delete
    // button empties the table before OK is pressed.
    QVERIFY(runFilter([](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        QTest::mouseClick(w.DBNavigator1->deleteButton(), Qt::LeftButton);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    }));
    QCOMPARE(m_data->MainTable.sql(), (FilterFixture::baseSql() + QStringList{OrderMarker, OrderLine}));
    QCOMPARE(m_data->shownKeys(), AllKeys);
    QVERIFY(m_window->Q_Criterio.isEmpty());
    QVERIFY(m_ui->messages().shown().isEmpty());
}

// Values that cannot be converted for their column, each with the message expected. A refusal
// shows one message even when two criteria are wrong.
void FiltroGlobal2Test::refusedCriterionChangesNothing_data()
{
    QTest::addColumn<QList<TypedCriterion>>("criteria");
    QTest::addColumn<QString>("message");
    // Correctly written, but no such day exists, so checking the pattern of digits and slashes
    // alone would not be enough.
    QTest::newRow("31/02/2020") << QList<TypedCriterion>{{"E", "DATA", "IGUAL", "31/02/2020", ""}} << InvalidDate;
    // The first date is good and the second is in year-month-day form, which proves that the upper
    // bound is checked too.
    QTest::newRow("second date of entre") << QList<TypedCriterion>{{"E", "DATA", "ENTRE", "01/01/2020", "2020-02-01"}}
                                          << InvalidDate;
    QTest::newRow("a word for a number") << QList<TypedCriterion>{{"E", "CHAVE", "IGUAL", "dois", ""}} << BadCriterion;
    // An empty box on a number column is an error and is not treated as a criterion to be ignored.
    QTest::newRow("an empty number") << QList<TypedCriterion>{{"E", "CHAVE", "MAIOR", "", ""}} << BadCriterion;
    // The message about the date wins although the faulty number comes first, so the outcome does
    // not simply follow the order of the criteria.
    QTest::newRow("a bad date after a word for a number")
        << QList<TypedCriterion>{{"E", "CHAVE", "IGUAL", "dois", ""}, {"E", "DATA", "IGUAL", "31/02/2020", ""}}
        << InvalidDate;
}

// A refused criterion shows its message and keeps the previous filter: statement,
// rows and OK stay as they were.
void FiltroGlobal2Test::refusedCriterionChangesNothing()
{
    QFETCH(QList<TypedCriterion>, criteria);
    QFETCH(QString, message);
    // A filter is applied first so that there is something to lose: a refusal has to keep this
    // statement, not fall back to the unfiltered one.
    QVERIFY(runFilter(confirm({{"E", "ESPECIE", "DIFERENTE", "RC", ""}})));
    const QStringList filtered = m_data->MainTable.sql();
    QCOMPARE(m_data->shownKeys(), QStringLiteral("4,3,2,1"));
    // Away from the first record on purpose. Were the query closed and opened again, its rows
    // could look the same, but the position would give it away.
    m_data->MainTable.moveTo(3);

    QVERIFY(!runFilter(confirm(criteria)));
    QCOMPARE(m_ui->messages().texts(), QStringList{message});
    QCOMPARE(m_ui->messages().shown().first().kind, ui::MessageKind::Error);
    QCOMPARE(m_ui->messages().shown().first().buttons, ui::MessageButtons::Ok);
    QCOMPARE(m_data->MainTable.sql(), filtered);
    QCOMPARE(m_data->shownKeys(), QStringLiteral("4,3,2,1"));
    QCOMPARE(m_data->MainTable.recNo(), 3); // not even opened again
}

void FiltroGlobal2Test::statementTheDatabaseRejectsChangesNothing_data()
{
    QTest::addColumn<QList<TypedCriterion>>("criteria");
    QTest::newRow("one criterion") << QList<TypedCriterion>{{"E", "ESPECIE", "IGUAL", "NF", ""}};
    // With this main statement even a confirmation without criteria is expected to be refused.
    QTest::newRow("no criteria") << QList<TypedCriterion>{};
}

// A statement with a WHERE of its own at the outer level cannot take the filter's
// WHERE section: the trial fails, and the main query keeps statement and rows.
void FiltroGlobal2Test::statementTheDatabaseRejectsChangesNothing()
{
    QFETCH(QList<TypedCriterion>, criteria);
    db::Query &main = m_data->MainTable;
    // Closed while its text is replaced. Nothing here binds CODIGO_EMPRESA again; the keys checked
    // after opening show that the query still has company 1.
    main.close();
    main.setSql({QStringLiteral("select i.chave CHAVE, i.especie ESPECIE"),
                 QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
                 QStringLiteral(" where i.codigo_empresa = :CODIGO_EMPRESA"), QStringLiteral(" order by i.chave")});
    main.open();
    const QStringList before = main.sql();
    // This statement sorts ascending, so the keys run the opposite way from AllKeys.
    QCOMPARE(m_data->shownKeys(), QStringLiteral("1,2,3,4,5"));
    main.moveTo(4);

    QVERIFY(!runFilter(confirm(criteria)));
    QCOMPARE(m_ui->messages().texts(), QStringList{BadCriterion});
    QCOMPARE(main.sql(), before);
    QCOMPARE(m_data->shownKeys(), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(main.recNo(), 4);
    // The trial query must not stay open after its failure.
    QVERIFY(!m_window->QryTeste.isActive());
}

void FiltroGlobal2Test::typedTextOnlyEverMatchesAsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    // The only text here equal to a stored one, so it has to find its row. The others resemble SQL
    // or a bind name and, taken as data, equal no DOCUMENTO.
    QTest::newRow("the stored text itself") << FilterFixture::hostileDocument() << "5";
    QTest::newRow("quote and or") << "x' OR '1'='1" << "";
    QTest::newRow("comment dashes") << "Calça' --" << "";
    QTest::newRow("block comment") << "/* */ Calça" << "";
    QTest::newRow("second statement")
        << "Calça'; delete from korva_fis.inconsistencia_contabilizacao; --" << "";
    // The name of the main query's own parameter: as typed text it must neither be replaced by the
    // company number nor count as a further parameter.
    QTest::newRow("bind marker") << ":CODIGO_EMPRESA" << "";
}

void FiltroGlobal2Test::typedTextOnlyEverMatchesAsText()
{
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    // Read before and after the filter, so that a statement run out of the typed text would show
    // up as a changed table.
    const QString before = m_data->tableRows();
    QVERIFY(runFilter(confirm({{"E", "DOCUMENTO", "IGUAL", typed, ""}})));
    QCOMPARE(m_data->shownKeys(), keys);
    const QStringList where{WhereMarker, QStringLiteral("WHERE "), QStringLiteral("  \"DOCUMENTO\" = :KORVA_FILTRO_1")};
    QCOMPARE(m_data->MainTable.sql(), (FilterFixture::baseSql() + where + QStringList{OrderMarker, OrderLine}));
    // The bound value has to equal the typed text character for character, with nothing escaped or
    // doubled.
    QCOMPARE(m_data->MainTable.params().value(QStringLiteral("KORVA_FILTRO_1")).toString(), typed);
    QCOMPARE(m_data->tableRows(), before);
}

// The company parameter of the main query is bound again by position after each filter.
void FiltroGlobal2Test::ownParameterKeepsItsValue()
{
    db::Query &main = m_data->MainTable;
    main.close();
    // Company 2 has the single row 6. Were the parameter lost or put back to 1, key 6 would
    // disappear from the results below.
    main.paramByName(QStringLiteral("CODIGO_EMPRESA")).value = 2;
    main.open();
    QCOMPARE(m_data->shownKeys(), QStringLiteral("6"));

    QVERIFY(runFilter(confirm({{"E", "ESPECIE", "IGUAL", "NF", ""}})));
    QCOMPARE(m_data->shownKeys(), QStringLiteral("6"));
    QCOMPARE(main.params().value(QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
    // The window saves the main query's parameter values before it rebuilds the statement. On the
    // first run there is just one, the company, and it comes first because its marker stands ahead
    // of the filter section.
    QCOMPARE(m_window->ParametersValues.size(), size_t(1));
    QCOMPARE(m_window->ParametersValues[0].value.toInt(), 2);

    // The statement now starts out with a KORVA_FILTRO_1 left by the first filter. That old value
    // is saved along with the company, but must not end up in the company's place when values are
    // put back by position.
    QVERIFY(runFilter(confirm({{"E", "DOCUMENTO", "CONTENDO", "azul", ""}})));
    QCOMPARE(m_window->ParametersValues.size(), size_t(2)); // its own and the earlier filter's
    QCOMPARE(m_data->shownKeys(), QStringLiteral("6"));
    QCOMPARE(main.params().value(QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
}

void FiltroGlobal2Test::cancelChangesNothing()
{
    QVERIFY(runFilter(confirm({{"E", "ESPECIE", "IGUAL", "CT", ""}})));
    const QStringList filtered = m_data->MainTable.sql();
    // Second of the two filtered rows, so that opening the query again would show in recNo().
    m_data->MainTable.moveTo(2);
    m_ui->modal().respond(QDialog::Accepted, [](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(w);
        test::typeCriteria(w, {{"OU", "CHAVE", "IGUAL", "1", ""}});
        QTest::mouseClick(w.B_Cancela, Qt::LeftButton);
    });
    m_window->Filtro(m_data->MainTable);
    QVERIFY(!m_window->OK);
    // The criterion typed before Cancel must not reach the statement, and the filter applied
    // earlier must not be dropped either.
    QCOMPARE(m_data->MainTable.sql(), filtered);
    QCOMPARE(m_data->shownKeys(), QStringLiteral("4,3"));
    QCOMPARE(m_data->MainTable.recNo(), 2);
    QVERIFY(m_ui->messages().shown().isEmpty());
}

void FiltroGlobal2Test::newRowDefaults()
{
    QStringList shown;
    runFilter([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        QTest::mouseClick(w.DBNavigator1->insertButton(), Qt::LeftButton);
        // Read while the window is open: this is what the user sees right after pressing the
        // insert button. The record itself is checked further down, because a list could show a
        // text that its field does not hold.
        shown << w.DBComboBox3->currentText() << w.DBComboBox1->currentText() << w.DBComboBox2->currentText();
        QTest::mouseClick(w.B_Cancela, Qt::LeftButton);
    });
    QCOMPARE(shown, QStringList({"E", "CHAVE", "IGUAL"}));
    const db::Query &criteria = m_window->Q_Criterio;
    // Cancel leaves the new criterion in the window's table; it only keeps it from being applied.
    QCOMPARE(criteria.recordCount(), 1);
    QCOMPARE(criteria.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
    QCOMPARE(criteria.fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("CHAVE"));
    QCOMPARE(criteria.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("IGUAL"));
    // The value has no default and stays null.
    QVERIFY(criteria.fieldByName(QStringLiteral("VALOR1")).isNull());
}

void FiltroGlobal2Test::choicesInTheEmptyFirstRowAreKept_data()
{
    QTest::addColumn<QStringList>("steps"); // "list=item" chosen with the arrow keys, or "value" typed
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("keys");
    QTest::newRow("field, operator, value")
        << QStringList{"DBComboBox1=DOCUMENTO", "DBComboBox2=IGUAL", "Calça"} << "E|DOCUMENTO|IGUAL|Calça" << "3";
    // Choosing the field after the operator must not put the operator back to IGUAL; the criterion
    // keeps MAIOR, and CHAVE above 3 gives 5 and 4.
    QTest::newRow("operator first") << QStringList{"DBComboBox2=MAIOR", "DBComboBox1=CHAVE", "3"}
                                    << "E|CHAVE|MAIOR|3" << "5,4";
    // The operator is never chosen here, so E and IGUAL come from the defaults that the record
    // receives once the first text is typed.
    QTest::newRow("value first") << QStringList{"Calça", "DBComboBox1=DOCUMENTO"} << "E|DOCUMENTO|IGUAL|Calça"
                                 << "3";
}

// The window opens with no criterion and shows an empty row: what the user chooses and
// types there, without "+" first, is the criterion OK applies.
void FiltroGlobal2Test::choicesInTheEmptyFirstRowAreKept()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, criterion);
    QFETCH(QString, keys);
    // Starts at -1 so that a script that never ran cannot pass for an empty table in the check for
    // 0.
    int rowsAtStart = -1;
    m_ui->modal().runModal([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(w);
        rowsAtStart = w.Q_Criterio.recordCount();
        for (const QString &step : steps) {
            // DBComboBox1=DOCUMENTO has its sign at index 11, so the first 11 characters name the
            // list and the rest, from 12 on, is the item. A step without the sign is typed into
            // DBEdit1, which means that a value containing one cannot be used in this table.
            const qsizetype equals = step.indexOf(u'=');
            if (equals < 0)
                test::typeInto(w.DBEdit1, step);
            else
                test::chooseItem(w.findChild<QWidget *>(step.left(equals)), step.mid(equals + 1));
        }
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    m_window->Filtro(m_data->MainTable);
    // This test scripts the window itself instead of going through runFilter, so it has to look at
    // the script's failures on its own.
    QVERIFY2(m_ui->modal().failures().isEmpty(), qPrintable(m_ui->modal().failures().join(u'\n')));
    QCOMPARE(rowsAtStart, 0);
    QVERIFY(m_window->OK);
    QCOMPARE(m_data->shownKeys(), keys);
    const db::Query &criteria = m_window->Q_Criterio;
    QCOMPARE(criteria.recordCount(), 1);
    QStringList kept;
    // Trimmed, so that blanks padding a stored value do not count as a difference.
    for (const char *field : {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1"})
        kept << criteria.fieldByName(QLatin1String(field)).asString().trimmed();
    QCOMPARE(kept.join(u'|'), criterion);
}

void FiltroGlobal2Test::operatorChangeClearsTheValues_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    // NULO takes no value, so both boxes are emptied. The operators below take one, DENTRO
    // included since its list goes into the first box, and therefore keep the first value.
    QTest::newRow("to nulo empties both") << "NULO" << "" << "";
    QTest::newRow("to maior empties the second") << "MAIOR" << "a" << "";
    QTest::newRow("to dentro empties the second") << "DENTRO" << "a" << "";
    QTest::newRow("to igual empties the second") << "IGUAL" << "a" << "";
}

// Both values typed for ENTRE; another operator then drops what it does not use.
void FiltroGlobal2Test::operatorChangeClearsTheValues()
{
    QFETCH(QString, to);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QStringList boxes;
    runFilter([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(w);
        // ENTRE comes first because it is the operator under which the second box accepts text.
        test::typeCriteria(w, {{"E", "DOCUMENTO", "ENTRE", "a", "b"}});
        // Taken before the change as well, to prove that both values were there; otherwise an
        // empty second box afterwards would mean nothing.
        boxes << w.DBEdit1->text() << w.DBEdit2->text();
        test::chooseItem(w.DBComboBox2, to);
        boxes << w.DBEdit1->text() << w.DBEdit2->text();
        QTest::mouseClick(w.B_Cancela, Qt::LeftButton);
    });
    QCOMPARE(boxes, (QStringList{"a", "b", valor1, valor2}));
    const db::Query &criteria = m_window->Q_Criterio;
    // The record is checked in addition to the boxes: a value cleared only on screen would still
    // be in the criteria table.
    QCOMPARE(criteria.fieldByName(QStringLiteral("VALOR1")).asString(), valor1);
    QCOMPARE(criteria.fieldByName(QStringLiteral("VALOR2")).asString(), valor2);
}

void FiltroGlobal2Test::valueBoxesFollowTheOperator_data()
{
    // Each row names a box, a way of reaching it and whether it may then be edited. The first box
    // is closed under NULO; the second is open under ENTRE only.
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("takesInput");
    QTest::newRow("nulo, first box clicked") << "NULO" << "DBEdit1" << "click" << false;
    QTest::newRow("igual, first box clicked") << "IGUAL" << "DBEdit1" << "click" << true;
    QTest::newRow("entre, second box clicked") << "ENTRE" << "DBEdit2" << "click" << true;
    QTest::newRow("igual, second box clicked") << "IGUAL" << "DBEdit2" << "click" << false;
    QTest::newRow("igual, second box entered") << "IGUAL" << "DBEdit2" << "enter" << false;
    QTest::newRow("entre, second box entered") << "ENTRE" << "DBEdit2" << "enter" << true;
    QTest::newRow("nulo, second box double-clicked") << "NULO" << "DBEdit2" << "double-click" << false;
}

void FiltroGlobal2Test::valueBoxesFollowTheOperator()
{
    QFETCH(QString, operador);
    QFETCH(QString, box);
    QFETCH(QString, how);
    QFETCH(bool, takesInput);
    QString typed;
    bool readOnly = !takesInput;
    // Neither of the two shapes expected at the end, so a script that stops before reading the box
    // fails the cursor check.
    Qt::CursorShape cursor = Qt::ArrowCursor;
    runFilter([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(w);
        test::typeCriteria(w, {{"E", "DOCUMENTO", operador, "", ""}});
        ui::DbEdit *edit = box == QLatin1String("DBEdit1") ? w.DBEdit1 : w.DBEdit2;
        // Start from the opposite state, so that the rule has something to change.
        edit->setDataReadOnly(takesInput);
        // The rule has to apply whichever way the user arrives: by a click, by a double click, or
        // by keyboard focus with no mouse event at all.
        if (how == QLatin1String("click"))
            QTest::mouseClick(edit, Qt::LeftButton);
        else if (how == QLatin1String("double-click"))
            QTest::mouseDClick(edit, Qt::LeftButton);
        else
            edit->setFocus(Qt::TabFocusReason);
        readOnly = edit->isReadOnly();
        cursor = edit->cursor().shape();
        // Real key presses test the effect and not just the flag: a closed box must ignore them
        // and stay empty.
        QTest::keyClicks(edit, QStringLiteral("xy"));
        typed = edit->text();
        QTest::mouseClick(w.B_Cancela, Qt::LeftButton);
    });
    QCOMPARE(readOnly, !takesInput);
    QCOMPARE(cursor, takesInput ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    QCOMPARE(typed, takesInput ? QStringLiteral("xy") : QString());
}

// What the browse window does around Filtro: its kept criteria are copied in and
// shown, and after a confirmation the table holds them as the user left them.
void FiltroGlobal2Test::criteriaComeInAndGoBackOut()
{
    db::Query kept;
    db::UpdateSql keptUpdate;
    // Gives the caller's own table the layout of the criteria table, which copy() needs on both
    // sides; it has to happen before open() and append().
    CriteriaTable::prepare(kept, keptUpdate, &m_data->session.db());
    kept.open();
    kept.append();
    for (const auto &[field, value] : {std::pair{"CONECTOR", "E"}, {"CAMPO", "ESPECIE"}, {"OPERADOR", "IGUAL"}, {"VALOR1", "NF"}})
        kept.fieldByName(QLatin1String(field)).setValue(QString::fromUtf8(value));
    kept.post();
    // Filled before the window runs, because the script expects to find this criterion on the
    // panel as soon as the window is active.
    CriteriaTable::copy(kept, m_window->Q_Criterio);

    QStringList panel;
    QVERIFY(runFilter([&](QDialog &dialog) {
        auto &w = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(w);
        // Read before typing, since typeCriteria moves the panel to a new record and the kept
        // criterion would no longer be the one displayed.
        panel << w.DBComboBox1->currentText() << w.DBComboBox2->currentText() << w.DBEdit1->text();
        test::typeCriteria(w, {{"E", "CHAVE", "MAIOR", "1", ""}}); // goes in before the kept one
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    }));
    QCOMPARE(panel, QStringList({"ESPECIE", "IGUAL", "NF"}));
    // Both criteria apply: NF gives 2 and 1, and CHAVE above 1 leaves only 2.
    QCOMPARE(m_data->shownKeys(), QStringLiteral("2"));
    QCOMPARE(m_window->Q_Criterio.recordCount(), 2);
    // No record may still be in edit when the window closes, so that the copy below takes finished
    // records.
    QCOMPARE(m_window->Q_Criterio.state(), db::Query::State::Browse);

    CriteriaTable::copy(m_window->Q_Criterio, kept);
    QStringList rows;
    // Columns 1 to 3 are field, operator and first value; column 0 holds the connector and is left
    // out. The result also shows that the order of the records survives the copy.
    for (int row = 0; row < kept.recordCount(); ++row)
        rows << kept.rowValue(row, 1).toString() + u' ' + kept.rowValue(row, 2).toString() + u' '
                    + kept.rowValue(row, 3).toString();
    QCOMPARE(rows, QStringList({"CHAVE MAIOR 1", "ESPECIE IGUAL NF"}));
}

// The trial leaves the ORDER BY section out, so an order the database refuses is only
// met when the main query opens: that failure is not the criteria's.
void FiltroGlobal2Test::failureOpeningTheMainQueryGoesToTheErrorHandler()
{
    // Replaces the ORDER BY line in place and leaves its marker above it, so the filter still
    // recognises the section. The open query is not affected until its statement is run again.
    m_data->MainTable.sql().last() = QStringLiteral("ORDER BY nao_existe");
    QStringList handled;
    m_ui->services().setErrorHandler([&](const std::exception &e) { handled << QString::fromUtf8(e.what()); });
    m_ui->modal().respond(QDialog::Rejected, confirm({{"E", "ESPECIE", "IGUAL", "NF", ""}}));
    // The exception leaves Filtro; guarded() catches it and passes it to the handler set above, so
    // the test can count it instead of being ended by it.
    ui::guarded([&] { m_window->Filtro(m_data->MainTable); });
    QCOMPARE(handled.size(), 1);
    QVERIFY2(handled.first().contains(QStringLiteral("nao_existe")), qPrintable(handled.first()));
    QVERIFY(!m_window->OK);
    // Had the failure been blamed on the criteria, BadCriterion would be among the messages. OK
    // stays false as well, so the caller does not take the filter as applied.
    QVERIFY(m_ui->messages().shown().isEmpty());
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(FiltroGlobal2Test)
#include "tst_filtroglobal2.moc"
