/*
 * Drives the batch replacement window with simulated clicks and key presses against a test
 * database, then compares the tables, the listed rows, the messages and the fields with what is
 * expected. init() gives each test a new fixture, and most tests then call open() and go through
 * the helpers, which act on the window it keeps. Answers and dialog steps are scripted before the
 * click that needs them, because that click does not return until the dialog is over. Table checks
 * compare a snapshot taken before the action, edited with the expected changes if there are any,
 * with one taken after it. cleanup() destroys the window before the fixture and fails the test if
 * a scripted answer or step was left unused.
 */
#include "Abort.h"
#include "BatchSheetsFixture.h"
#include "C_PesquisaGlobal5.h"
#include "Database.h"
#include "DbGrid.h"
#include "FaultPlan.h"
#include "Field.h"
#include "NumEdit.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SheetTablesSnapshot.h"
#include "ShowActive.h"
#include "U_FichaTecnicaManutencao.h"
#include "SkipOrFail.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace korva;
using korva::sheets::TF_FichaTecnicaManutencao;
using korva::test::BatchSheetsFixture;
using korva::test::SheetTablesSnapshot;
using korva::ui::MessageAnswer;

namespace {

// Decides what the codes typed into both fields mean: with Componente 3 is the id of the sheet
// Parafusaria, with Material 103 is the material Fita adesiva. Neither is the sheet code shown in
// the list, where the sheet with id 4 appears as 1004.
enum class Kind { Componente, Material };

// Asked before the refusals of a confirm, so it comes first in the expected messages even where
// nothing can be replaced.
const QString Question = QStringLiteral("Deseja Alterar os Registros Selecionados?");
const QString SemDestino = QStringLiteral("Atenção! É Necessário Informar um Destino.");
const QString NaoComponente = QStringLiteral("A Ficha Técnica informada não é do tipo Componente!");

// The item changes a replacement must make, as (item, column, value).
struct Change {
    // Key of the row in ficha_tecnica_item, not a sheet: 12 and 13 are two items of the same sheet
    // 1001.
    int item;
    QString column;
    QString value;
};

} // namespace

// QFETCH and addColumn carry the values in QVariant, which needs both types declared as metatypes.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(QList<Change>)

// The batch replacement window driven as the user drives it, on the engine under test.
class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around every data row, so no row
    // sees the changes another row made through its fixture.
    void initTestCase();
    void init();
    void cleanup();

    void opensOnComponentsWithNothingListed();
    void originListsOneRowPerUsingItem_data();
    void originListsOneRowPerUsingItem();
    void switchingKindEmptiesTheFieldsAndKeepsTheList();
    void theSameOriginDoesNotSearchAgain();
    void unknownCodeIsRefused_data();
    void unknownCodeIsRefused();
    void destinationZeroEmptiesOnlyItsDescription();
    void searchFillsTheField_data();
    void searchFillsTheField();
    void markingButtons_data();
    void markingButtons();
    void replacesOnlyTheColumnOfTheMarkedSheets_data();
    void replacesOnlyTheColumnOfTheMarkedSheets();
    void aSheetListedTwiceChangesBothItems_data();
    void aSheetListedTwiceChangesBothItems();
    void noRowMarkedChangesNothing();
    void confirmRefusesBeforeAnyChange_data();
    void confirmRefusesBeforeAnyChange();
    void noSheetEndsUpContainingItself_data();
    void noSheetEndsUpContainingItself();
    void aDestinationThatIsNoComponentIsRefused();
    void aFailureTakesBackEverySheet_data();
    void aFailureTakesBackEverySheet();
    void theListReadsItsRowsAfterEveryUse_data();
    void theListReadsItsRowsAfterEveryUse();
    void pendingMessagesAreHandledBeforeTheWindowShows();

private:
    // Must come before the other helpers, since they dereference m_window without checking it.
    TF_FichaTecnicaManutencao &open();
    void choose(Kind kind);
    // Types the value into the field and leaves it with Tab, as the user does.
    void enter(lookup::TNumEdit *field, double value);
    // The listed rows in order as "code:mark".
    QString listed() const;
    // Returns an empty list both for a closed query and for an open one without rows; use listed()
    // where the difference matters.
    QStringList codes() const;
    // Clicks the check box of the n-th row (from 0) listing that sheet code.
    void mark(const QString &code, int occurrence = 0);
    void confirm(MessageAnswer answer = MessageAnswer::Yes);
    // Origin, marks and destination as the user enters them.
    void prepare(Kind kind, double origin, const QStringList &marked, double destination);
    // Returns how many statements the plan saw during one confirmed replacement, including a
    // statement that the plan made fail.
    int statementsOfConfirm(const std::shared_ptr<db::FaultPlan> &plan);
    // Reads the tables again on each call, so a snapshot kept from earlier is not affected by
    // later changes.
    SheetTablesSnapshot tables() { return SheetTablesSnapshot::take(m_fx->db()); }

    // Declared before the window so that it is destroyed after it, the same order cleanup()
    // follows.
    std::unique_ptr<BatchSheetsFixture> m_fx;
    std::unique_ptr<TF_FichaTecnicaManutencao> m_window;
};

void BatchWindowTest::initTestCase()
{
    // The painted value expected by the opening test, 1.234.567, uses the Brazilian thousands
    // separator, so the result must not depend on the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
}

void BatchWindowTest::init()
{
    m_fx = std::make_unique<BatchSheetsFixture>();
}

void BatchWindowTest::cleanup()
{
    // Everything goes first, so that a failed check leaves no fixture to the next test.
    m_window.reset();
    // Both counters belong to the fixture, so they are copied before it is destroyed.
    const int steps = m_fx->ui().modal().pendingSteps();
    const int answers = m_fx->ui().messages().pendingAnswers();
    m_fx.reset();
    // A step or answer left over means that an expected dialog or question never appeared, which
    // the checks of the test itself could miss. These come last because a failed QCOMPARE returns
    // from the function at once.
    QCOMPARE(steps, 0);
    QCOMPARE(answers, 0);
}

// The window stays owned by m_window, so the returned reference is good until cleanup() or the
// next open().
TF_FichaTecnicaManutencao &BatchWindowTest::open()
{
    m_window = std::make_unique<TF_FichaTecnicaManutencao>();
    korva::test::showActive(*m_window);
    return *m_window;
}

// Clicks the radio button instead of setting its state, so the window reacts as it does for the
// user and empties both fields.
void BatchWindowTest::choose(Kind kind)
{
    QTest::mouseClick(kind == Kind::Componente ? m_window->rdgComponente : m_window->rdgMaterial, Qt::LeftButton);
}

// The cast to qint64 writes plain digits; QString::number on the double would turn 1000000 into
// 1e+06. The field is not cleared first, so tests that enter a second code, such as 101 after 100,
// count on typing to replace the old value.
void BatchWindowTest::enter(lookup::TNumEdit *field, double value)
{
    field->setFocus();
    QTest::keyClicks(field, QString::number(qint64(value)));
    QTest::keyClick(field, Qt::Key_Tab);
}

// Gives three kinds of result: "(closed)" before any search, an empty string for an open list
// without rows, and otherwise text such as "1001:0,1001:0,1005:1". Rows are read by number through
// a const reference, without moving the window's query.
QString BatchWindowTest::listed() const
{
    const db::Query &rows = m_window->Q_Fichas;
    if (!rows.isActive())
        return QStringLiteral("(closed)");
    QStringList out;
    const int code = rows.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).index();
    const int mark = rows.fieldByName(QStringLiteral("SELECIONADO")).index();
    for (int row = 0; row < rows.recordCount(); ++row)
        out << db::Field::textOf(rows.rowValue(row, code)) + u':' + db::Field::textOf(rows.rowValue(row, mark));
    return out.join(u',');
}

// The closed case is taken out first, because "(closed)" would otherwise come back as a sheet
// code.
QStringList BatchWindowTest::codes() const
{
    QStringList out;
    if (!m_window->Q_Fichas.isActive())
        return out;
    // An open list without rows gives an empty string, and a plain split would make one empty code
    // of it.
    for (const QString &row : listed().split(u',', Qt::SkipEmptyParts))
        out << row.section(u':', 0, 0);
    return out;
}

// Counts only the rows of the wanted sheet, since seen++ runs only when the code matches. With
// 1001, 1001, 1005 and occurrence 1, row 0 raises seen to 1 and row 1 is chosen; the loop then
// stops.
void BatchWindowTest::mark(const QString &code, int occurrence)
{
    const QStringList listedCodes = codes();
    int row = -1;
    for (int i = 0, seen = 0; i < listedCodes.size() && row < 0; ++i)
        if (listedCodes.at(i) == code && seen++ == occurrence)
            row = i;
    // Row -1 would give an invalid index and a click aimed at no check box, and the test would go
    // on without its mark.
    if (row < 0)
        throw std::logic_error("sheet " + code.toStdString() + " is not listed");
    ui::DbGrid &grid = *m_window->cxGridFichas;
    // Column 0 is the check box column. The click goes to the viewport because visualRect() gives
    // viewport coordinates.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(row, 0)).center());
}

// The answer is queued first, because the question is asked and answered while the click is being
// handled. If no question comes, the answer stays queued and cleanup() reports it.
void BatchWindowTest::confirm(MessageAnswer answer)
{
    m_fx->ui().messages().scriptAnswer(answer);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
}

// The order matters: changing the kind empties both fields, and only leaving the origin lists the
// rows that can be marked. For a sheet listed more than once, just its first row is marked.
void BatchWindowTest::prepare(Kind kind, double origin, const QStringList &marked, double destination)
{
    choose(kind);
    enter(m_window->edtMaterialOrigem, origin);
    for (const QString &code : marked)
        mark(code);
    enter(m_window->edtMaterialDestino, destination);
}

// The plan is in place only while the confirm runs, so the searches before it and the table reads
// after it are neither counted nor made to fail. A plan without a failure set serves as a plain
// counter.
int BatchWindowTest::statementsOfConfirm(const std::shared_ptr<db::FaultPlan> &plan)
{
    m_fx->db().setFaultPlan(plan);
    confirm();
    m_fx->db().setFaultPlan(nullptr);
    return plan->statementsSeen();
}

void BatchWindowTest::opensOnComponentsWithNothingListed()
{
    TF_FichaTecnicaManutencao &w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Manutenção Ficha Técnica"));
    QCOMPARE(w.btnLocalizar->text(), QStringLiteral("&Localizar"));
    QCOMPARE(w.btnLocalizar->toolTip(), QStringLiteral("Localizar"));
    QCOMPARE(w.Button1->text(), QStringLiteral("&Confirmar"));
    QCOMPARE(w.GroupBox1->title(), QStringLiteral("Origem"));
    QCOMPARE(w.GroupBox2->title(), QStringLiteral("Fichas"));
    QCOMPARE(w.GroupBox3->title(), QStringLiteral("Material ou Componente Destino"));
    QVERIFY(w.rdgComponente->isChecked());
    QCOMPARE(w.lblTipo->text(), QStringLiteral("Componente"));
    QCOMPARE(w.lblTipoDestino->text(), QStringLiteral("Componente"));
    QCOMPARE(w.edtMaterialOrigem->Value(), 0.0);
    QCOMPARE(w.edtMaterialDestino->Value(), 0.0);
    // Starts at 0 like the field itself, and nothing has been searched yet, as the closed list
    // shows.
    QCOMPARE(w.vMaterialOrigemOld, 0.0);
    QCOMPARE(listed(), QStringLiteral("(closed)"));
    for (const lookup::TNumEdit *field : {w.edtMaterialOrigem, w.edtMaterialDestino}) {
        QCOMPARE(field->Alignment(), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(field->Decimals(), quint8(0));
        QVERIFY(field->ShowSeparator());
    }
    // Set directly and not typed, as only the grouping of the digits is checked here.
    w.edtMaterialDestino->setValue(1234567);
    QCOMPARE(w.edtMaterialDestino->paintedText(), QStringLiteral("1.234.567"));

    const QList<ui::GridColumn> columns = w.cxGridFichas->columns();
    QCOMPARE(columns.size(), 5);
    // Each column becomes one line of text, so a single comparison covers name, caption, field,
    // width and flags, and a failure shows the whole line. The flags add nothing for a plain
    // column.
    QStringList shape;
    for (const ui::GridColumn &c : columns)
        shape << QStringLiteral("%1 %2 %3 %4%5%6").arg(c.objectName, c.caption, c.fieldName).arg(c.width)
                     .arg(c.checkBox ? QStringLiteral(" check") : QString(), c.hidden ? QStringLiteral(" hidden") : QString());
    QCOMPARE(shape, (QStringList{QStringLiteral("cxGridFichasDBTableView1Column1 ... SELECIONADO 41 check"),
                                 QStringLiteral("cxGridFichasDBTableView1Column2 Código CODIGO_FICHA_TECNICA 85"),
                                 QStringLiteral("cxGridFichasDBTableView1Column3 Descrição DESCRICAO 380"),
                                 QStringLiteral("cxGridFichasDBTableView1Column4 Und CODIGO_UNIDADE_MEDIDA 85"),
                                 QStringLiteral("cxGridFichaTecnica ID ID_FICHA_TECNICA -1 hidden")}));
    // Only the mark can be changed in the grid.
    for (const ui::GridColumn &c : columns)
        QCOMPARE(c.readOnly, !c.checkBox);
}

// The expected sheets are written in ascending order, because the test sorts what it finds before
// comparing.
void BatchWindowTest::originListsOneRowPerUsingItem_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("origin");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("sheets");

    // Sheet 1001 uses material 100 in two items, so it takes two rows: the list has one row per
    // item, not one per sheet.
    QTest::newRow("material used twice by one sheet")
        << Kind::Material << 100.0 << "Aço inox" << QStringList{"1001", "1001", "1005"};
    QTest::newRow("material used by five sheets")
        << Kind::Material << 103.0 << "Fita adesiva" << QStringList{"1001", "1002", "1003", "1004", "1005"};
    QTest::newRow("material nobody uses") << Kind::Material << 105.0 << "Tinta azul" << QStringList{};
    QTest::newRow("component") << Kind::Componente << 3.0 << "Parafusaria" << QStringList{"1001", "1004", "1005"};
    // Sheet 1 is accepted and described as an origin although no sheet uses it as a component; the
    // list is then open but empty.
    QTest::newRow("any sheet is an origin") << Kind::Componente << 1.0 << "Cadeira" << QStringList{};
}

void BatchWindowTest::originListsOneRowPerUsingItem()
{
    QFETCH(Kind, kind);
    QFETCH(double, origin);
    QFETCH(QString, description);
    QFETCH(QStringList, sheets);
    TF_FichaTecnicaManutencao &w = open();
    choose(kind);
    enter(w.edtMaterialOrigem, origin);

    QCOMPARE(w.txtMaterial->text(), description);
    QStringList found = codes();
    found.sort();
    QCOMPARE(found, sheets);
    // The mark follows the colon, so ":1" finds a marked row and is not confused by codes that
    // begin with 1.
    QVERIFY(!listed().contains(QStringLiteral(":1")));
    // Holds the last origin accepted, which theSameOriginDoesNotSearchAgain() relies on: entering
    // that code again keeps the list as it is.
    QCOMPARE(w.vMaterialOrigemOld, origin);
    QCOMPARE(m_fx->messages(), QStringList());
}

void BatchWindowTest::switchingKindEmptiesTheFieldsAndKeepsTheList()
{
    TF_FichaTecnicaManutencao &w = open();
    // One row is marked so that a new search, which brings rows back unmarked, would change the
    // text and be noticed.
    prepare(Kind::Material, 100, {QStringLiteral("1005")}, 104);
    QCOMPARE(w.txtMaterialDestino->text(), QStringLiteral("Fita dupla face"));
    const QString before = listed();

    // Switches away and back, so that returning to Material is also shown to leave the fields
    // empty and not bring 100 and 104 back.
    for (Kind kind : {Kind::Componente, Kind::Material}) {
        choose(kind);
        const QString caption = kind == Kind::Componente ? QStringLiteral("Componente") : QStringLiteral("Material");
        QCOMPARE(w.lblTipo->text(), caption);
        QCOMPARE(w.lblTipoDestino->text(), caption);
        QCOMPARE(w.edtMaterialOrigem->Value(), 0.0);
        QCOMPARE(w.edtMaterialDestino->Value(), 0.0);
        QCOMPARE(w.txtMaterial->text(), QString());
        QCOMPARE(w.txtMaterialDestino->text(), QString());
        QCOMPARE(listed(), before);
    }
}

// The marks show whether the list was read again.
void BatchWindowTest::theSameOriginDoesNotSearchAgain()
{
    TF_FichaTecnicaManutencao &w = open();
    choose(Kind::Material);
    enter(w.edtMaterialOrigem, 100);
    mark(QStringLiteral("1005"));
    const QString marked = listed();
    QVERIFY(marked.contains(QStringLiteral("1005:1")));

    // The same code is typed and left once more; the mark on 1005 survives only if no search ran.
    enter(w.edtMaterialOrigem, 100);
    QCOMPARE(listed(), marked);

    enter(w.edtMaterialOrigem, 101);
    QStringList listedCodes = codes();
    listedCodes.sort(); // the statement leaves the order to the engine
    QCOMPARE(listedCodes, (QStringList{QStringLiteral("1003"), QStringLiteral("1007")}));
    // After 101 was searched, 100 counts as a new origin: its three rows return and the earlier
    // mark on 1005 is gone.
    enter(w.edtMaterialOrigem, 100);
    QVERIFY(!listed().contains(QStringLiteral(":1")));
    QCOMPARE(codes().size(), 3);
}

void BatchWindowTest::unknownCodeIsRefused_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("destination");
    QTest::addColumn<QString>("warning");

    QTest::newRow("material origin") << Kind::Material << false << "Material não Encontrado!";
    QTest::newRow("component origin") << Kind::Componente << false << "Componente não Encontrado!";
    QTest::newRow("material destination") << Kind::Material << true << "Material não Encontrado!";
    QTest::newRow("component destination") << Kind::Componente << true << "Componente não Encontrado!";
}

// A valid code comes first in each case, so there is a list, a description and a remembered origin
// that the refusal could wrongly keep or lose.
void BatchWindowTest::unknownCodeIsRefused()
{
    QFETCH(Kind, kind);
    QFETCH(bool, destination);
    QFETCH(QString, warning);
    TF_FichaTecnicaManutencao &w = open();
    choose(kind);
    const double known = kind == Kind::Material ? 100 : 3;
    enter(w.edtMaterialOrigem, known);
    const QString before = listed();
    lookup::TNumEdit *field = destination ? w.edtMaterialDestino : w.edtMaterialOrigem;
    QLabel *description = destination ? w.txtMaterialDestino : w.txtMaterial;
    // Gives the destination a description, so that finding it empty afterwards proves it was
    // emptied.
    if (destination)
        enter(field, kind == Kind::Material ? 104 : 7);

    enter(field, 999);

    QCOMPARE(m_fx->warnings(), QStringList{warning});
    QCOMPARE(field->Value(), 0.0);
    QCOMPARE(description->text(), QString());
    // Tab has already left the field, so the refusal has to bring the focus back.
    QCOMPARE(QApplication::focusWidget(), field);
    // A refused origin also resets the remembered one: 100 and then 999 leaves 0. A refused
    // destination leaves it at 100.
    QCOMPARE(w.vMaterialOrigemOld, destination ? known : 0.0);
    // The list stays until the next search.
    QCOMPARE(listed(), before);
}

// Zero means no destination: it is accepted without a lookup warning and does not touch the origin
// side.
void BatchWindowTest::destinationZeroEmptiesOnlyItsDescription()
{
    TF_FichaTecnicaManutencao &w = open();
    prepare(Kind::Material, 100, {}, 104);
    enter(w.edtMaterialDestino, 0);
    QCOMPARE(w.txtMaterialDestino->text(), QString());
    QCOMPARE(w.txtMaterial->text(), QStringLiteral("Aço inox"));
    QCOMPARE(w.vMaterialOrigemOld, 100.0);
    QCOMPARE(m_fx->messages(), QStringList());
}

void BatchWindowTest::searchFillsTheField_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("destination");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<double>("chosen");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("description");

    // Only part of the search statement; the test checks that the dialog's SQL contains it, so the
    // dialog may add to it.
    const QString materials = QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material");
    // Only sheets of type C are offered, in line with the refusal of other sheets when such an id
    // is typed as the destination.
    const QString components = QStringLiteral(
        "SELECT id_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica WHERE tipo = 'C'");
    QTest::newRow("material origin, button") << Kind::Material << false << false << 103.0 << materials << "Fita adesiva";
    QTest::newRow("material origin, F3") << Kind::Material << false << true << 103.0 << materials << "Fita adesiva";
    QTest::newRow("component destination, button") << Kind::Componente << true << false << 7.0 << components
                                                    << "Parafusaria inox";
    QTest::newRow("component destination, F3") << Kind::Componente << true << true << 7.0 << components
                                                << "Parafusaria inox";
}

void BatchWindowTest::searchFillsTheField()
{
    QFETCH(Kind, kind);
    QFETCH(bool, destination);
    QFETCH(bool, byKey);
    QFETCH(double, chosen);
    QFETCH(QString, statement);
    QFETCH(QString, description);
    TF_FichaTecnicaManutencao &w = open();
    choose(kind);
    QString sql;
    QString operatorShown;
    QStringList offered;
    // Registered before the key or click that opens the search, since the dialog runs inside that
    // event. The captured locals are still alive then, and the results are copied into them to be
    // checked once the dialog is over.
    m_fx->ui().modal().respond(QDialog::Rejected, [&](QDialog &shown) {
        auto &search = static_cast<BatchSheetsFixture::Search &>(shown);
        sql = search.Query.sql().join(u'\n');
        operatorShown = search.ComboBox2->currentText();
        // Inside the lambda a failed QVERIFY returns only from the lambda: OK is not clicked, and
        // the test goes on although it is already marked as failed.
        QVERIFY(search.Query.locate(QStringLiteral("Código"), chosen));
        QTest::mouseClick(search.B_OK, Qt::LeftButton);
    });

    lookup::TNumEdit *field = destination ? w.edtMaterialDestino : w.edtMaterialOrigem;
    if (byKey) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F3);
    } else {
        // Button and F3 must lead to the same result, so the checks below make no difference
        // between them.
        QTest::mouseClick(destination ? w.btnMaterialDestino : w.btnMaterial, Qt::LeftButton);
    }

    QVERIFY(sql.contains(statement));
    QCOMPARE(operatorShown, QStringLiteral("Contendo"));
    QCOMPARE(field->Value(), chosen);
    QCOMPARE((destination ? w.txtMaterialDestino : w.txtMaterial)->text(), description);
    // The origin's exit step lists its sheets; the destination's never does.
    QCOMPARE(w.Q_Fichas.isActive(), !destination);
    // Material 103 has five using items, one in each of five sheets; for a destination the query
    // is closed and codes() is empty.
    QCOMPARE(codes().size(), destination ? 0 : 5);
}

void BatchWindowTest::markingButtons_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("marks");

    // Rows of material 100 in the order 1001, 1001, 1005 (the order is checked first). The
    // statement has no ORDER BY: the fixture's tables start empty and new on both engines
    // (SQLite's rowids, PostgreSQL's fresh heap), so every plan reads the items in the order
    // they were inserted or by their keys, and the two items of 1001 come first.
    QTest::newRow("mark all") << QStringList{"1005"} << "b_SelecionarTodos" << "1,1,1";
    // Marking 1001 and 1005 sets rows 0 and 2, as mark() takes the first row of a sheet, so the
    // button starts from 1,0,1.
    QTest::newRow("unmark all") << QStringList{"1001", "1005"} << "b_DesmarcarTodos" << "0,0,0";
    QTest::newRow("invert: a sheet on consecutive rows changes on its first row")
        << QStringList{} << "b_InverterSelecao" << "1,0,1";
    // Starts from 0,0,1: the first row of 1001 becomes 1, its second row stays 0 and 1005 goes
    // back to 0, giving 1,0,0.
    QTest::newRow("invert marked rows") << QStringList{"1005"} << "b_InverterSelecao" << "1,0,0";
}

void BatchWindowTest::markingButtons()
{
    QFETCH(QStringList, marked);
    QFETCH(QString, button);
    QFETCH(QString, marks);
    TF_FichaTecnicaManutencao &w = open();
    const SheetTablesSnapshot before = tables();
    choose(Kind::Material);
    enter(w.edtMaterialOrigem, 100);
    // The expected marks are compared by position, so a different row order has to fail here and
    // not show up later as a wrong mark.
    QCOMPARE(codes(), (QStringList{QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("1005")}));
    for (const QString &code : marked)
        mark(code);

    QTest::mouseClick(w.findChild<QToolButton *>(button), Qt::LeftButton);

    QStringList shown;
    for (const QString &row : listed().split(u','))
        shown << row.section(u':', 1);
    QCOMPARE(shown.join(u','), marks);
    // The list has three rows in each of these cases, and the bar stands at 2 afterwards, one less
    // than the number of rows.
    QCOMPARE(w.ProgressBarSelecao->value(), 2);
    // Marks live only in the window's list until the user confirms; the buttons write nothing to
    // the sheet tables.
    QVERIFY(tables() == before);
}

// The last column is what the window lists afterwards: the sheets that still use the origin. With
// 103 replaced in 1002 and 1004, that leaves 1001, 1003 and 1005.
void BatchWindowTest::replacesOnlyTheColumnOfTheMarkedSheets_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("origin");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<double>("destination");
    QTest::addColumn<QList<Change>>("changes");
    QTest::addColumn<QStringList>("listedAfter");

    const QString material = QStringLiteral("codigo_material");
    const QString component = QStringLiteral("id_ficha_tecnica_componente");
    QTest::newRow("material in every sheet")
        << Kind::Material << 103.0 << QStringList{"1001", "1002", "1003", "1004", "1005"} << 104.0
        << QList<Change>{{16, material, "104"}, {23, material, "104"}, {32, material, "104"}, {43, material, "104"},
                         {53, material, "104"}}
        << QStringList{};
    QTest::newRow("material in some sheets") << Kind::Material << 103.0 << QStringList{"1002", "1004"} << 105.0
                                             << QList<Change>{{23, material, "105"}, {43, material, "105"}}
                                             << QStringList{"1001", "1003", "1005"};
    // Component 3 is used by 1001, 1004 and 1005. Only items 15 and 51 of the marked sheets
    // change, so 1004 stays listed.
    QTest::newRow("component") << Kind::Componente << 3.0 << QStringList{"1001", "1005"} << 7.0
                               << QList<Change>{{15, component, "7"}, {51, component, "7"}} << QStringList{"1004"};
    // Estofado contains Espuma, which stays unmarked: no sheet contains itself.
    QTest::newRow("component whose tree holds an unmarked sheet")
        << Kind::Componente << 3.0 << QStringList{"1001", "1005"} << 6.0
        << QList<Change>{{15, component, "6"}, {51, component, "6"}} << QStringList{"1004"};
}

void BatchWindowTest::replacesOnlyTheColumnOfTheMarkedSheets()
{
    QFETCH(Kind, kind);
    QFETCH(double, origin);
    QFETCH(QStringList, marked);
    QFETCH(double, destination);
    QFETCH(QList<Change>, changes);
    QFETCH(QStringList, listedAfter);
    TF_FichaTecnicaManutencao &w = open();
    // The expected state starts from the real tables and gets only the listed changes, so a change
    // to any other column or row held in the snapshot makes the comparison fail.
    SheetTablesSnapshot expected = tables();
    for (const Change &change : changes)
        expected.setItem(change.item, change.column, change.value);
    prepare(kind, origin, marked, destination);

    confirm();

    // The question is the only message: a successful replacement reports nothing.
    QCOMPARE(m_fx->messages(), QStringList{Question});
    QCOMPARE(tables().text(), expected.text());
    // The list is read again after the replacement, so the changed sheets drop out without a new
    // search by the user.
    QStringList after = codes();
    after.sort();
    QCOMPARE(after, listedAfter);
    QVERIFY(!m_fx->db().inTransaction());
    // Both codes stay in the fields, so the user can go on with the remaining sheets.
    QCOMPARE(w.edtMaterialOrigem->Value(), origin);
    QCOMPARE(w.edtMaterialDestino->Value(), destination);
}

void BatchWindowTest::aSheetListedTwiceChangesBothItems_data()
{
    QTest::addColumn<int>("occurrence");
    QTest::newRow("first row of the sheet") << 0;
    QTest::newRow("second row of the sheet") << 1;
}

// A mark stands for the whole sheet, not for one item: marking either row of 1001 changes items 12
// and 13. Only 1005 is left in the list, unmarked.
void BatchWindowTest::aSheetListedTwiceChangesBothItems()
{
    QFETCH(int, occurrence);
    open();
    SheetTablesSnapshot expected = tables();
    expected.setItem(12, QStringLiteral("codigo_material"), QStringLiteral("101"));
    expected.setItem(13, QStringLiteral("codigo_material"), QStringLiteral("101"));
    choose(Kind::Material);
    enter(m_window->edtMaterialOrigem, 100);
    mark(QStringLiteral("1001"), occurrence);
    enter(m_window->edtMaterialDestino, 101);

    confirm();

    QCOMPARE(tables().text(), expected.text());
    QCOMPARE(listed(), QStringLiteral("1005:0"));
}

// Rows that are listed but not marked give no warning, unlike an empty list, which is refused in
// confirmRefusesBeforeAnyChange(). The question is asked, the answer is yes and the tables stay
// the same.
void BatchWindowTest::noRowMarkedChangesNothing()
{
    open();
    const SheetTablesSnapshot before = tables();
    prepare(Kind::Material, 100, {}, 104);
    confirm();
    QCOMPARE(m_fx->messages(), QStringList{Question});
    QVERIFY(tables() == before);
    QStringList rows = listed().split(u',');
    rows.sort(); // the statement leaves the order to the engine
    QCOMPARE(rows.join(u','), QStringLiteral("1001:0,1001:0,1005:0"));
    QVERIFY(!m_fx->db().inTransaction());
}

void BatchWindowTest::confirmRefusesBeforeAnyChange_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("destination");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("warning");

    QTest::newRow("destination equal to origin") << 100.0 << 100.0 << MessageAnswer::Yes
                                                 << QStringLiteral("Atenção! O Destino esta Igual a Origem.");
    QTest::newRow("no destination") << 100.0 << 0.0 << MessageAnswer::Yes << SemDestino;
    // No sheet uses material 105, so the list is open without rows; the origin itself is valid.
    QTest::newRow("nothing listed") << 105.0 << 104.0 << MessageAnswer::Yes << QStringLiteral("É Necessário Selecionar um Registro!");
    // The empty warning stands for no message after the question.
    QTest::newRow("question answered no") << 100.0 << 104.0 << MessageAnswer::No << QString();
}

void BatchWindowTest::confirmRefusesBeforeAnyChange()
{
    QFETCH(double, origin);
    QFETCH(double, destination);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, warning);
    TF_FichaTecnicaManutencao &w = open();
    const SheetTablesSnapshot before = tables();
    choose(Kind::Material);
    enter(w.edtMaterialOrigem, origin);
    // The listed rows are marked so that a confirm that got past the refusal would have something
    // to change and would be seen in the tables.
    if (!codes().isEmpty())
        QTest::mouseClick(w.b_SelecionarTodos, Qt::LeftButton);
    enter(w.edtMaterialDestino, destination);
    const QString marks = listed();

    confirm(answer);

    QStringList shown{Question};
    if (!warning.isEmpty())
        shown << warning;
    QCOMPARE(m_fx->messages(), shown);
    QCOMPARE(m_fx->warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QVERIFY(tables() == before);
    QCOMPARE(listed(), marks);
    QVERIFY(!m_fx->db().inTransaction());
}

// Destinations are sheet ids and marks are sheet codes: 4 is the sheet 1004 itself. Sheets 2 and 6
// hold 1004 below them, so putting either into 1004 would close a circle.
void BatchWindowTest::noSheetEndsUpContainingItself_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<double>("destination");
    QTest::addColumn<QString>("named");

    QTest::newRow("destination is a marked sheet") << QStringList{"1004"} << 4.0 << "1004 - Espuma";
    QTest::newRow("destination holds a marked sheet two levels down") << QStringList{"1004"} << 6.0 << "1004 - Espuma";
    // 1001 and 1005 could take sheet 6 on their own, as another test shows, but with 1004 marked
    // too the whole replacement is refused and none of the three changes.
    QTest::newRow("only the offending sheet is named") << QStringList{"1001", "1004", "1005"} << 6.0 << "1004 - Espuma";
    QTest::newRow("destination one level above") << QStringList{"1001", "1004"} << 2.0 << "1004 - Espuma";
}

void BatchWindowTest::noSheetEndsUpContainingItself()
{
    QFETCH(QStringList, marked);
    QFETCH(double, destination);
    QFETCH(QString, named);
    TF_FichaTecnicaManutencao &w = open();
    const SheetTablesSnapshot before = tables();
    prepare(Kind::Componente, 3, marked, destination);
    // The destination is a valid component, so entering it gives no message; the circle depends on
    // the marked sheets and is found only on confirming.
    QCOMPARE(m_fx->messages(), QStringList());
    const QString marks = listed();

    confirm();

    QCOMPARE(m_fx->messages(), (QStringList{Question, QStringLiteral("Atenção! Estas Fichas Técnicas passariam a conter a si mesmas: %1.").arg(named)}));
    QCOMPARE(m_fx->warnings().size(), 1);
    QVERIFY(tables() == before);
    QCOMPARE(listed(), marks);
    QCOMPARE(w.edtMaterialDestino->Value(), destination);
    QVERIFY(!m_fx->db().inTransaction());
}

// Sheet 5 exists but is not a component, so it gets a warning of its own and not the one for an
// unknown code.
void BatchWindowTest::aDestinationThatIsNoComponentIsRefused()
{
    TF_FichaTecnicaManutencao &w = open();
    const SheetTablesSnapshot before = tables();
    prepare(Kind::Componente, 3, {QStringLiteral("1001")}, 5);

    QCOMPARE(m_fx->warnings(), QStringList{NaoComponente});
    QCOMPARE(w.edtMaterialDestino->Value(), 0.0);
    QCOMPARE(w.txtMaterialDestino->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.edtMaterialDestino);

    // The refusal set the field back to 0, so confirming now ends with the warning for a missing
    // destination and sheet 5 never reaches the tables.
    confirm();
    QCOMPARE(m_fx->warnings(), (QStringList{NaoComponente,
                                            SemDestino}));
    QVERIFY(tables() == before);
}

void BatchWindowTest::aFailureTakesBackEverySheet_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("first of five") << 1;
    QTest::newRow("third of five") << 3;
    QTest::newRow("last of five") << 5;
}

// Material 103 in five sheets, all marked; the k-th Q_ExecutaFicha fails. Where its
// statement falls is measured first: the statements of a replacement of one and of
// two sheets (materials 300 and 301) give those of one Q_ExecutaFicha, and a failure
// of the first item update gives where the first one ends.
void BatchWindowTest::aFailureTakesBackEverySheet()
{
    QFETCH(int, k);
    TF_FichaTecnicaManutencao &w = open();
    prepare(Kind::Material, 300, {QStringLiteral("1006")}, 302);
    // An empty plan injects no failure: this replacement really happens, and only its statements
    // are counted.
    const int one = statementsOfConfirm(std::make_shared<db::FaultPlan>());
    prepare(Kind::Material, 301, {QStringLiteral("1006"), QStringLiteral("1008")}, 302);
    const int two = statementsOfConfirm(std::make_shared<db::FaultPlan>());
    // Statements that run once per confirm cancel out. If a confirm had 4 of them and each sheet
    // took 3, the counts would be 7 and 10, and the difference 3.
    const int perSheet = two - one;
    QVERIFY(perSheet > 0);

    // Taken after the two measuring runs, because they changed materials 300 and 301 in the tables
    // for good.
    const SheetTablesSnapshot before = tables();
    prepare(Kind::Material, 103, {}, 104);
    QTest::mouseClick(w.b_SelecionarTodos, Qt::LeftButton);
    const QString marks = listed();
    QCOMPARE(marks.count(QStringLiteral(":1")), 5);
    // Stops the replacement at its first statement on the item table; the number of statements
    // seen by then is the position of that update within a confirm.
    auto first = std::make_shared<db::FaultPlan>();
    first->failMatching(QStringLiteral("ficha_tecnica_item"));
    const int firstEnds = statementsOfConfirm(first);
    QCOMPARE(first->failuresInjected(), 1);
    // The measuring failure left its own question and error, which would otherwise be counted
    // among the messages checked below.
    m_fx->ui().messages().clear();

    auto plan = std::make_shared<db::FaultPlan>();
    // Each further sheet moves the target by perSheet statements. With firstEnds 6 and perSheet 3,
    // k = 3 fails statement 12, after two sheets were already updated.
    plan->failStatement(firstEnds + (k - 1) * perSheet);
    statementsOfConfirm(plan);

    QCOMPARE(plan->failuresInjected(), 1);
    // The failing statement is the last one seen, so the remaining sheets are not tried after the
    // error.
    QCOMPARE(plan->statementsSeen(), firstEnds + (k - 1) * perSheet);
    const QString failure = db::FaultPlan::failureText(m_fx->db().engine().dialect());
    QCOMPARE(m_fx->messages(), (QStringList{Question, QStringLiteral("Erro:") + failure}));
    QCOMPARE(m_fx->errors(), QStringList{QStringLiteral("Erro:") + failure});
    QVERIFY(!m_fx->db().inTransaction());
    // Sheets updated before the failure are back as they were, which shows that all five share one
    // transaction.
    QCOMPARE(tables().text(), before.text());
    QVERIFY(w.isVisible());
    QCOMPARE(w.edtMaterialOrigem->Value(), 103.0);
    QCOMPARE(w.edtMaterialDestino->Value(), 104.0);
    QCOMPARE(w.txtMaterial->text(), QStringLiteral("Fita adesiva"));
    QCOMPARE(w.txtMaterialDestino->text(), QStringLiteral("Fita dupla face"));
    QCOMPARE(listed(), marks);

    // With the plan gone, the same window, marks and fields complete the replacement, so a failure
    // leaves the user able to simply confirm again.
    confirm();
    SheetTablesSnapshot expected = before;
    for (int item : {16, 23, 32, 43, 53})
        expected.setItem(item, QStringLiteral("codigo_material"), QStringLiteral("104"));
    QCOMPARE(tables().text(), expected.text());
    // An empty string is an open list without rows, not a closed one: no sheet uses 103 any more.
    QCOMPARE(listed(), QString());
}

void BatchWindowTest::theListReadsItsRowsAfterEveryUse_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("closed with Sair") << "sair";
    QTest::newRow("closed with Esc") << "esc";
    QTest::newRow("after a replacement") << "replace";
    QTest::newRow("ended by an error") << "error";
}

// The list's marks show whether it read its rows again.
void BatchWindowTest::theListReadsItsRowsAfterEveryUse()
{
    QFETCH(QString, ending);
    // Two rows are marked in the list behind the window; reading the rows again loses the marks,
    // which shows that a refresh took place.
    m_fx->markInList(1);
    m_fx->markInList(4);
    // Becomes null when the window is destroyed, so the check after the call can tell whether the
    // window was deleted, even when an exception ended it.
    QPointer<TF_FichaTecnicaManutencao> seen;
    bool ownedByNobody = false;
    m_fx->ui().modal().respond(QDialog::Rejected, [&](QDialog &shown) {
        auto &window = static_cast<TF_FichaTecnicaManutencao &>(shown);
        seen = &window;
        ownedByNobody = window.parent() == nullptr;
        korva::test::showActive(window);
        if (ending == QLatin1String("sair")) {
            QTest::mouseClick(window.B_Sair, Qt::LeftButton);
        } else if (ending == QLatin1String("esc")) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else if (ending == QLatin1String("replace")) {
            // The window belongs to the function under test and m_window is null here, so
            // choose(), mark() and confirm() cannot be used. enter() works because it touches only
            // the field it is given.
            QTest::mouseClick(window.rdgMaterial, Qt::LeftButton);
            enter(window.edtMaterialOrigem, 300);
            QTest::mouseClick(window.b_SelecionarTodos, Qt::LeftButton);
            enter(window.edtMaterialDestino, 302);
            m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
            QTest::mouseClick(window.Button1, Qt::LeftButton);
            QTest::mouseClick(window.B_Sair, Qt::LeftButton);
        } else {
            // Leaves the window by an exception, which has to pass through the function under test
            // to the catch below.
            throw std::runtime_error("the window failed");
        }
    });

    bool failed = false;
    try {
        sheets::manutencaoFichaTecnica(m_fx->list());
    } catch (const std::runtime_error &error) {
        failed = true;
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("the window failed"));
    }

    // The exception must reach the caller in the error case and must not occur in the other three.
    QCOMPARE(failed, ending == QLatin1String("error"));
    QVERIFY(ownedByNobody);
    QVERIFY(seen.isNull());
    QVERIFY(m_fx->list().isActive());
    QCOMPARE(m_fx->list().recordCount(), 8);
    // The mark is the last value of a row, followed by a semicolon or by the end of the text, so
    // both forms are checked.
    QVERIFY(!m_fx->listRows().contains(QStringLiteral("|1;")));
    QVERIFY(!m_fx->listRows().endsWith(QStringLiteral("|1")));
    // Shows that the replacing case really changed item 62 from 300 to 302, and that the other
    // endings left it alone.
    QCOMPARE(m_fx->rows(QStringLiteral("select codigo_material from korva_pcp.ficha_tecnica_item "
                                       "where id_ficha_tecnica_item = 62"),
                        QStringLiteral("codigo_material")),
             ending == QLatin1String("replace") ? QStringLiteral("302") : QStringLiteral("300"));
}

// The window's creation step handles the messages waiting when the list opens it. Were
// they handled while it is being shown, one that closes it would come before its modal
// loop, which would then wait for ever.
void BatchWindowTest::pendingMessagesAreHandledBeforeTheWindowShows()
{
    // This text survives only if the queued call never runs, which keeps that case apart from a
    // call that ran but found no window.
    QString windowThen = QStringLiteral("the message was not handled");
    // Queued, so it does not run here but when events are next processed, which has to happen
    // after the window is created and before it is shown.
    QMetaObject::invokeMethod(
        qApp,
        [&windowThen] {
            windowThen = QStringLiteral("no window");
            for (QWidget *window : QApplication::topLevelWidgets())
                if (qobject_cast<TF_FichaTecnicaManutencao *>(window))
                    windowThen = window->isVisible() ? QStringLiteral("shown") : QStringLiteral("created, not shown");
        },
        Qt::QueuedConnection);
    // Ends the modal window with its own button so that the call below returns.
    m_fx->ui().modal().respond(QDialog::Rejected, ui::ScriptedModalService::clickButton(QStringLiteral("B_Sair")));

    sheets::manutencaoFichaTecnica(m_fx->list());

    QCOMPARE(windowThen, QStringLiteral("created, not shown"));
}

// The class is declared in this source file, so the moc output has to be included here as well.
QTEST_MAIN(BatchWindowTest)
#include "tst_fichatecnicamanutencao.moc"
