/*
 * Drives TFilter5, a base for OK/Cancel dialogs, with simulated clicks and key presses, then
 * checks what reached the bound query, where the focus went and whether the dialog closed. Tests
 * that end in a modal result first hand a lambda to modal().respond() and then call
 * modal().exec(), which runs the lambda against the open dialog, so the order of those two calls
 * matters. The Enter and typing tests skip exec() and only show the dialog. The dialog binds to
 * the query of a fixture that is rebuilt around each test, so a price typed in one does not carry
 * over.
 */
#include "Abort.h"
#include "C_Filter5.h"
#include "DataSource.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "MessageService.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SampleProducts.h"
#include "SampleWidgets.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;
using namespace korva::forms;
using namespace korva::ui;
using korva::test::addNamed;
using korva::test::gridColumn;
using korva::test::showActive;

namespace {

// An OK/Cancel dialog as the module derives them: a price bound to a product row, a
// code box with an exit step, a combo, a check box, a multi-line box and a grid.
class SampleDialog : public TFilter5 {
public:
    // The price box and the grid share this source, which the dialog does not own; it has to
    // outlive the dialog.
    explicit SampleDialog(db::DataSource *source)
    {
        setObjectName(QStringLiteral("F_Sample"));
        setFixedSize(420, 460);
        auto *layout = new QVBoxLayout(ClientArea);
        // Creation order matters: Qt's default tab order follows it, and
        // enterMovesToTheNextControl_data() expects Enter to go edPreco, edCodigo, cmbTipo,
        // chkAtivo, memObs, DBGrid1. A control inserted in between changes those rows.
        edPreco = addNamed<DbEdit>(ClientArea, layout, QStringLiteral("edPreco"));
        edPreco->setDataSource(source);
        edPreco->setFieldName(QStringLiteral("preco"));
        edCodigo = addNamed<QLineEdit>(ClientArea, layout, QStringLiteral("edCodigo"));
        // QLineEdit emits editingFinished when it loses the focus, so "exit" marks the moment the
        // box is left. Passing this as the context object is what lets the destructor cut the
        // connection with disconnect(this).
        connect(edCodigo, &QLineEdit::editingFinished, this, [this] { steps << QStringLiteral("exit"); });
        cmbTipo = addNamed<QComboBox>(ClientArea, layout, QStringLiteral("cmbTipo"));
        cmbTipo->addItems({QStringLiteral("M"), QStringLiteral("G")});
        chkAtivo = addNamed<QCheckBox>(ClientArea, layout, QStringLiteral("chkAtivo"));
        memObs = addNamed<QPlainTextEdit>(ClientArea, layout, QStringLiteral("memObs"));
        DBGrid1 = addNamed<DbGrid>(ClientArea, layout, QStringLiteral("DBGrid1"));
        // Three columns, indexes 0 to 2; the wrap-around row of the grid test relies on 2 being
        // the last.
        DBGrid1->setColumns(
            {gridColumn(QStringLiteral("id")), gridColumn(QStringLiteral("nome")), gridColumn(QStringLiteral("tipo"))});
        DBGrid1->setDataSource(source);
    }
    // QDialog hides itself in its own destructor, after this part is gone: the focus
    // leaving the code box then must not reach steps.
    ~SampleDialog() override { edCodigo->disconnect(this); }

    DbEdit *edPreco;
    QLineEdit *edCodigo;
    QComboBox *cmbTipo;
    QCheckBox *chkAtivo;
    QPlainTextEdit *memObs;
    DbGrid *DBGrid1;
    // QDialog's accept() and reject() both end here, so OK and Cancel are recorded alike. The step
    // is added before the base runs, which keeps the list in true order.
    void done(int result) override
    {
        steps << QStringLiteral("done");
        TFilter5::done(result);
    }

    QStringList steps; // the code box's exit step and the closing, in the order they ran
};

// A derived dialog checks its input in its own OK handler, then runs the base's.
class CheckingDialog : public SampleDialog {
public:
    using SampleDialog::SampleDialog;
    void SpeedButton2Click() override
    {
        // Blanks alone count as empty. The throw skips the base call below, so the dialog stays
        // open, and the focus is set first so the user can type at once.
        if (edCodigo->text().trimmed().isEmpty()) {
            UiServices::current().messages().error(QStringLiteral("Informe o código !"));
            edCodigo->setFocus();
            throw Abort();
        }
        TFilter5::SpeedButton2Click();
    }
};

} // namespace

class Filter5Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every test function and every data row, while
    // initTestCase() runs once.
    void init();
    void cleanup();

    void toolBarButtons();
    void buttonsWriteTheFocusedEditBoxFirst_data();
    void buttonsWriteTheFocusedEditBoxFirst();
    void exitStepRunsBeforeTheDialogCloses();
    void refusedValueKeepsTheDialogOpen();
    void derivedDialogChecksBeforeTheBaseCloses();
    void enterMovesToTheNextControl_data();
    void enterMovesToTheNextControl();
    void otherCharactersReachTheControl();
    void enterInAPlainGridSelectsTheNextColumn_data();
    void enterInAPlainGridSelectsTheNextColumn();

private:
    // Dialogs under test are locals of the test functions and point into this object; they are
    // destroyed before cleanup() resets it.
    std::unique_ptr<test::SampleProducts> m_fx;
};

void Filter5Test::initTestCase()
{
    // The price test types "12,5" and expects 12.5, so the decimal comma must not depend on the
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void Filter5Test::init()
{
    // Cached: the price typed into the dialog stays in the query.
    m_fx = std::make_unique<test::SampleProducts>(
        QStringLiteral("select id, nome, tipo, preco from produto order by id"), true);
}

void Filter5Test::cleanup()
{
    m_fx.reset();
}

void Filter5Test::toolBarButtons()
{
    TFilter5 dialog;
    QCOMPARE(dialog.SpeedButton2->objectName(), QStringLiteral("SpeedButton2"));
    QCOMPARE(dialog.SpeedButton2->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.SpeedButton1->objectName(), QStringLiteral("SpeedButton1"));
    QCOMPARE(dialog.SpeedButton1->text(), QStringLiteral("&Cancela"));
    for (const QToolButton *button : {dialog.SpeedButton2, dialog.SpeedButton1}) {
        QCOMPARE(button->width(), 76);
        QVERIFY(button->font().bold());
        QVERIFY(button->autoRaise());
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        QCOMPARE(button->parentWidget(), dialog.ToolBar1);
    }
}

void Filter5Test::buttonsWriteTheFocusedEditBoxFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // Both rows expect the typed price in the query: Cancel changes the dialog's result but does
    // not take the written value back.
    QTest::newRow("ok") << "SpeedButton2" << int(QDialog::Accepted);
    QTest::newRow("cancela") << "SpeedButton1" << int(QDialog::Rejected);
}

// The buttons never take the focus, so the typed price would still be pending: it
// reaches the field before the dialog closes.
void Filter5Test::buttonsWriteTheFocusedEditBoxFirst()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    SampleDialog dialog(&m_fx->source);
    // Starts as true so that the final check fails if the lambda never gets as far as the click.
    bool focusedAtClose = true;
    // The same -1 is passed for both rows, yet exec() must return Accepted for one and Rejected
    // for the other: the result comes from the clicked button.
    m_fx->ui.modal().respond(-1, [&](QDialog &) {
        showActive(dialog);
        dialog.edPreco->setFocus();
        dialog.edPreco->selectAll();
        QTest::keyClicks(dialog.edPreco, QStringLiteral("12,5"));
        // Proves that nothing was written before the click, so the 12.5 found later is the
        // button's doing. A failure here returns from the lambda only, not from the test function.
        QVERIFY(dialog.edPreco->hasPendingText());
        QTest::mouseClick(dialog.findChild<QToolButton *>(button), Qt::LeftButton);
        focusedAtClose = dialog.edPreco->hasFocus();
    });
    QCOMPARE(UiServices::current().modal().exec(dialog), result);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), 12.5);
    QVERIFY(!focusedAtClose);
    QVERIFY(!dialog.isVisible());
}

void Filter5Test::exitStepRunsBeforeTheDialogCloses()
{
    SampleDialog dialog(&m_fx->source);
    m_fx->ui.modal().respond(-1, [&](QDialog &) {
        showActive(dialog);
        dialog.edCodigo->setFocus();
        QTest::keyClicks(dialog.edCodigo, QStringLiteral("7206"));
        QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    });
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Accepted));
    // Comparing the whole list checks the order and also that each step ran exactly once.
    QCOMPARE(dialog.steps, QStringList({"exit", "done"}));
}

void Filter5Test::refusedValueKeepsTheDialogOpen()
{
    SampleDialog dialog(&m_fx->source);
    bool stayedOpen = false;
    bool keptFocus = false;
    // The lambda leaves the dialog open, so unlike in the other modal tests no button supplies the
    // result; Rejected is given here and expected from exec().
    m_fx->ui.modal().respond(QDialog::Rejected, [&](QDialog &) {
        showActive(dialog);
        dialog.edPreco->setFocus();
        dialog.edPreco->selectAll();
        QTest::keyClicks(dialog.edPreco, QStringLiteral("caro"));
        QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
        stayedOpen = dialog.isVisible();
        keptFocus = dialog.edPreco->hasFocus();
        dialog.edPreco->reload(); // the user gives up the typed text
    });
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QVERIFY(keptFocus);
    // Exactly one message: closing after reload() must not refuse the text a second time.
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("'caro' não é um número válido")});
    // 1.0 is the price the row had before, so the refused text left the field alone.
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), 1.0);
}

void Filter5Test::derivedDialogChecksBeforeTheBaseCloses()
{
    CheckingDialog dialog(&m_fx->source);
    bool stayedOpen = false;
    m_fx->ui.modal().respond(-1, [&](QDialog &) {
        showActive(dialog);
        QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
        stayedOpen = dialog.isVisible();
        // With "12" in the box the check passes, and the second click goes on to the base handler,
        // which closes the dialog.
        QTest::keyClicks(dialog.edCodigo, QStringLiteral("12"));
        QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    });
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("Informe o código !")});
    QCOMPARE(dialog.steps, QStringList({"exit", "done"})); // the refused click neither left the box nor closed
}

void Filter5Test::enterMovesToTheNextControl_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("data-aware edit box") << "edPreco" << "edCodigo";
    QTest::newRow("edit box") << "edCodigo" << "cmbTipo";
    QTest::newRow("combo box") << "cmbTipo" << "chkAtivo";
    QTest::newRow("check box") << "chkAtivo" << "memObs";
    QTest::newRow("multi-line box moves on too") << "memObs" << "DBGrid1";
}

void Filter5Test::enterMovesToTheNextControl()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    SampleDialog dialog(&m_fx->source);
    showActive(dialog);
    auto *start = dialog.findChild<QWidget *>(from);
    start->setFocus();
    // Watches edCodigo in every row, including the one that starts at edPreco, where the same key
    // press must not carry on into the newly focused box.
    QSignalSpy returned(dialog.edCodigo, &QLineEdit::returnPressed);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(returned.count(), 0); // the edit box never saw the key
    // Enter must have no effect of its own: no line break in the multi-line box, no toggled check
    // box, no closed dialog.
    QCOMPARE(dialog.memObs->toPlainText(), QString());
    QVERIFY(!dialog.chkAtivo->isChecked());
    QVERIFY(dialog.isVisible());
}

void Filter5Test::otherCharactersReachTheControl()
{
    SampleDialog dialog(&m_fx->source);
    showActive(dialog);
    dialog.edCodigo->setFocus();
    // The counterpart of the Enter test: ordinary characters pass through and leave the focus
    // where it is.
    QTest::keyClicks(dialog.edCodigo, QStringLiteral("12a"));
    QCOMPARE(dialog.edCodigo->text(), QStringLiteral("12a"));
    QVERIFY(dialog.edCodigo->hasFocus());
}

void Filter5Test::enterInAPlainGridSelectsTheNextColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");
    QTest::newRow("first-column") << 0 << 1;
    // From column 2, the last of three, Enter goes back to column 0.
    QTest::newRow("last-column-wraps") << 2 << 0;
}

void Filter5Test::enterInAPlainGridSelectsTheNextColumn()
{
    QFETCH(int, column);
    QFETCH(int, next);
    SampleDialog dialog(&m_fx->source);
    showActive(dialog);
    // Starting on the second record makes the recNo() check below meaningful: Enter changes the
    // column, and a wrap from the last column must not step to another record.
    m_fx->query.moveTo(2);
    dialog.DBGrid1->setFocus();
    dialog.DBGrid1->setSelectedIndex(column);
    QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    QCOMPARE(dialog.DBGrid1->selectedIndex(), next);
    QCOMPARE(m_fx->query.recNo(), 2);
    QVERIFY(dialog.DBGrid1->hasFocus());
}

QTEST_MAIN(Filter5Test)
#include "tst_filter5.moc"
