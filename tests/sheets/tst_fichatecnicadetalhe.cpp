// The sheet editor: its showing, the header saved before any detail row, the
// alternative units and the processes with their process editor.
#include "Database.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FaultPlan.h"
#include "LinkLabel.h"
#include "ColumnTree.h"
#include "Query.h"
#include "RealWindows.h"
#include "ScriptedMessageService.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"
#include "ScriptedModalService.h"
#include "SheetsFixture.h"
#include "TestEngine.h"
#include "TypeOver.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_FichaTecnicaDetalheProcesso.h"
#include "SkipOrFail.h"
#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

using State = db::Query::State;

// Runs the sheet editor from the list window, as a user would. A test adds rows through the
// fixture, passes inEditor a function that acts inside the modal editor, and then compares what
// the window showed, the messages and the stored rows. Values read in the editor are copied to
// locals, because the editor's fields are out of reach once it has closed. The list is opened on
// first use, so rows added before the first inEditor call are there when it opens.
class FichaTecnicaDetalheTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newSheetOpensEmpty();
    void existingSheetShowsItsDetails();
    void unitOnANewSheetSavesTheSheetFirst();
    void leavingFatorOfARowWithoutUnitKeepsItUnstored();
    void unitWithoutMasterRowIsRefused();
    void unitLookupsPreselectTheirOperator_data();
    void unitLookupsPreselectTheirOperator();
    void unitDeleteAsks_data();
    void unitDeleteAsks();
    void injectedFailures_data();
    void injectedFailures();
    void processOrder_data();
    void processOrder();
    void processEditorSavesAndShowsTheDescription();
    void processWithoutAProcessIsRefused_data();
    void processWithoutAProcessIsRefused();
    void processRefusalThroughRealWindows();
    void processDeleteAsks();
    void processButtonsFollowTheRows();
    void documentIsStoredAndOpensWhenTheFileIsGone();
    void documentOfANewSheetIsStoredOnItsFirstSave();
    void removedDocumentEmptiesBothColumns();
    void documentDialogCancelledOrFileMissing_data();
    void documentDialogCancelledOrFileMissing();
    void unreadableDocumentRollsTheSaveBack();

private:
    using EditorAction = std::function<void(TF_FichaTecnicaDetalhe &)>;
    void openList();
    // Opens the editor on list row `row` (0 for a new sheet), runs the action inside,
    // then saves with B_Grava unless the action closed the editor.
    void inEditor(int row, const EditorAction &action, bool save = true);
    QStringList errors() const;
    QString units();
    QString processes();
    static void selectUnitCell(TF_FichaTecnicaDetalhe &editor, int column);
    static void typeInCell(DbGrid *grid, int row, int column, const QString &text);
    QString writePdf(const QString &name, const QByteArray &bytes);
    QString storedDocument(double sheet);

    // Lives as long as the test object and so is shared by the tests, while the database is new
    // for each. The documents have different names so that they do not meet.
    QTemporaryDir m_files;

    std::unique_ptr<SheetsFixture> m_fx;
    // Works on the fixture's database, so it has to go before m_fx. The order of declaration
    // ensures this in the destructor, and cleanup does the same by hand.
    std::unique_ptr<TF_FichaTecnica> m_list;
};

// Gives each test two sheets. Mesa is both list row 1 and key 1, so inEditor(1, ...) and
// statements with id_ficha_tecnica = 1 mean the same sheet.
void FichaTecnicaDetalheTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 1);
}

// Works with no list open, since resetting an empty pointer does nothing. injectedFailures also
// calls it between its rounds.
void FichaTecnicaDetalheTest::cleanup()
{
    m_list.reset();
    m_fx.reset();
}

void FichaTecnicaDetalheTest::openList()
{
    m_list = m_fx->openList(0);
}

// The step is scripted first and the button pressed after it, because the press returns when the
// editor has closed. The step holds copies of the action and the flags, while the action itself
// usually refers to the test's locals, which outlive the call.
void FichaTecnicaDetalheTest::inEditor(int row, const EditorAction &action, bool save)
{
    // A second call in the same test uses the list already open, so it sees the list as the first
    // call left it.
    if (!m_list)
        openList();
    m_fx->ui().modal().runModal([=](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        userinput::activate(editor);
        action(editor);
        // An action that saved the sheet itself has already closed the editor, and nothing more is
        // pressed. With save false the editor is left by B_Sair; if there are unsaved changes the
        // action must have scripted the answer to the question.
        if (editor.isVisible())
            QTest::mouseClick(save ? editor.B_Grava : editor.B_Sair, Qt::LeftButton);
    });
    if (row == 0) {
        QTest::mouseClick(m_list->B_Novo, Qt::LeftButton);
    } else {
        // List rows count from 1 here, which leaves 0 free to mean a new sheet.
        m_list->MainTable.moveTo(row);
        QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    }
    // A failure here returns from this helper and not from the test, which goes on to its own
    // checks with the failure already recorded.
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
}

// Questions and information are left out, so a test can demand an empty list even when it answered
// a question on the way.
QStringList FichaTecnicaDetalheTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error || message.kind == MessageKind::Warning)
            texts << message.text;
    return texts;
}

// Rows come in key order, joined by ";" with "|" between columns: two units of sheet 1 read
// "1|CX|4;1|KG|2".
QString FichaTecnicaDetalheTest::units()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica, codigo_unidade_medida, fator "
                                     "from korva_pcp.ficha_tecnica_unidade order by id_ficha_tecnica_unidade"),
                      QStringLiteral("id_ficha_tecnica|codigo_unidade_medida|fator"));
}

// Rows come in key order. "1|20|1|0|0|1|0" is sheet 1, process 20, order 1, with agrupar_cor the
// one flag set.
QString FichaTecnicaDetalheTest::processes()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica, id_processo, ordem, agrupar_ordem_producao, "
                                     "agrupar_componente, agrupar_cor, exibir_materia_prima "
                                     "from korva_pcp.ficha_tecnica_processo order by id_ficha_tecnica_processo"),
                      QStringLiteral("id_ficha_tecnica|id_processo|ordem|agrupar_ordem_producao|agrupar_componente|agrupar_cor|exibir_materia_prima"));
}

// Keys and focus changes reach a window only while it is the active one.
void FichaTecnicaDetalheTest::selectUnitCell(TF_FichaTecnicaDetalhe &editor, int column)
{
    // The page is shown first, because a grid on a hidden page cannot take the focus and the keys
    // sent to it later would not act as a user's do.
    editor.PageControl1->setCurrentWidget(editor.TabUnidades);
    editor.DBGrid2->setFocus();
    editor.DBGrid2->setSelectedIndex(column);
}

// As typing into a cell and leaving it does.
void FichaTecnicaDetalheTest::typeInCell(DbGrid *grid, int row, int column, const QString &text)
{
    // Writes through the grid's model, so the rules attached to a cell run without an editing
    // widget being opened. In the units grid column 0 is the code, 1 the unit's description and 2
    // the factor.
    grid->tableModel().setData(grid->tableModel().index(row, column), text, Qt::EditRole);
}

void FichaTecnicaDetalheTest::newSheetOpensEmpty()
{
    QString tab, focused;
    // Starting from -1 makes the checks below fail if the editor never opened, since 0 is the
    // expected value.
    int tree = -1, processRows = -1, unitRows = -1;
    inEditor(0, [&](TF_FichaTecnicaDetalhe &editor) {
        tab = editor.PageControl1->tabText(editor.PageControl1->currentIndex());
        // Asks the editor for its own focus widget, which is known even if the window is not the
        // active one.
        focused = editor.focusWidget() ? editor.focusWidget()->objectName() : QString();
        tree = editor.TreeList1->topLevelItemCount();
        processRows = editor.Q_Processo.recordCount();
        unitRows = editor.Q_Unidade.recordCount();
        QCOMPARE(editor.windowTitle(), QStringLiteral("Detalhes Ficha Técnica"));
        QStringList tabs;
        for (int i = 0; i < editor.PageControl1->count(); ++i)
            tabs << editor.PageControl1->tabText(i);
        QCOMPARE(tabs.join(u'|'), QStringLiteral("Itens|Processos|Conversão de Unidades"));
        QCOMPARE(editor.lblNomeDocumento->text(), QStringLiteral("Nenhum"));
        // Leaving the new sheet unsaved: it has no description yet.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
    }, false);
    QCOMPARE(tab, QStringLiteral("Itens"));
    QCOMPARE(focused, QStringLiteral("DBEditCodigo"));
    QCOMPARE(tree, 0);
    QCOMPARE(processRows, 0);
    QCOMPARE(unitRows, 0);
}

// The unit is stored as code CX and shown as Caixa, the description from the units table. The
// factor 4 appears as 4,0000 because its display format asks for four decimals.
void FichaTecnicaDetalheTest::existingSheetShowsItsDetails()
{
    m_fx->addUnit(21, 1, QStringLiteral("CX"), 4);
    m_fx->addProcess(31, 1, 20, 2);
    m_fx->addProcess(32, 1, 10, 1);
    QString unitRows, processRows, fator;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        unitRows = editor.DBGrid2->tableModel().data(editor.DBGrid2->tableModel().index(0, 1)).toString() + u'|'
                   + editor.DBGrid2->tableModel().data(editor.DBGrid2->tableModel().index(0, 2)).toString();
        processRows = QString::number(editor.Q_Processo.recordCount());
        fator = editor.Q_Unidade.fieldByName(QStringLiteral("FATOR")).displayFormat();
    }, false);
    QCOMPARE(unitRows, QStringLiteral("Caixa|4,0000"));
    QCOMPARE(processRows, QStringLiteral("2"));
    QCOMPARE(fator, QStringLiteral(",0.0000"));
}

// Ins in the units grid of a sheet never saved: the sheet row is written first and the
// editor stays on the sheet, in edit.
void FichaTecnicaDetalheTest::unitOnANewSheetSavesTheSheetFirst()
{
    double id = 0;
    QString sheetAfterIns;
    State stateAfterIns = State::Inactive;
    inEditor(0, [&](TF_FichaTecnicaDetalhe &editor) {
        // The key exists as soon as the editor opens, before any row is written, so the test can
        // look for the sheet under it afterwards.
        id = editor.idFichaTecnica();
        editor.DBEditDescricao->setFocus();
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Mesa de Centro"));
        selectUnitCell(editor, 0);
        QTest::keyClick(editor.DBGrid2, Qt::Key_Insert);
        // Read while the editor is still open and the unit row is still being inserted, so a sheet
        // found here was written by the Ins key and not by the final save.
        sheetAfterIns = m_fx->rows(QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
                                   QStringLiteral("descricao"), {{QStringLiteral("id"), id}});
        // The editor works on the list's own MainTable. Edit and no longer Insert means that the
        // final save updates the row already written; the count of 1 at the end confirms it.
        stateAfterIns = m_list->MainTable.state();
        QCOMPARE(editor.Q_Unidade.state(), State::Insert);
        QVERIFY(editor.isVisible());
        typeInCell(editor.DBGrid2, 0, 0, QStringLiteral("CX"));
        typeInCell(editor.DBGrid2, 0, 2, QStringLiteral("4"));
        // The description is filled in from the code typed in column 0, without the row having
        // been stored yet.
        QCOMPARE(editor.Q_Unidade.fieldByName(QStringLiteral("DESCRICAO_UNIDADE")).asString(), QStringLiteral("Caixa"));
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(sheetAfterIns, QStringLiteral("Mesa de Centro"));
    QCOMPARE(stateAfterIns, State::Edit);
    // Formatted with no decimals, so that a long key is not written with an exponent.
    QCOMPARE(units(), QString::number(id, 'f', 0) + QStringLiteral("|CX|4"));
    QCOMPARE(m_fx->rows(QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
                        QStringLiteral("N"), {{QStringLiteral("id"), id}}),
             QStringLiteral("1"));
}

// The cursor stays in the new row, which waits for its unit; it is never stored.
void FichaTecnicaDetalheTest::leavingFatorOfARowWithoutUnitKeepsItUnstored()
{
    int rowsAfter = -1;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        selectUnitCell(editor, 2);
        QTest::keyClick(editor.DBGrid2, Qt::Key_Insert);
        QCOMPARE(editor.Q_Unidade.recordCount(), 1);
        editor.DBGrid2->setSelectedIndex(2);
        // Moves from the factor back to the code within the same row. That leaves the cell but not
        // the record, and the row must neither be dropped nor raise an error.
        editor.DBGrid2->setCurrentIndex(editor.DBGrid2->tableModel().index(0, 0));
        rowsAfter = editor.Q_Unidade.recordCount();
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(rowsAfter, 1);
    // The save that followed the action left the row without a unit out and did not complain about
    // it.
    QCOMPARE(units(), QString());
}

// A code with no unit row would be stored and then hidden by the grid's join.
void FichaTecnicaDetalheTest::unitWithoutMasterRowIsRefused()
{
    State state = State::Inactive;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        selectUnitCell(editor, 0);
        QTest::keyClick(editor.DBGrid2, Qt::Key_Insert);
        typeInCell(editor.DBGrid2, 0, 0, QStringLiteral("ZZ"));
        state = editor.Q_Unidade.state();
    });
    // One message for the whole session: the save that follows the refused code adds no second
    // one.
    QCOMPARE(errors(), QStringList{QStringLiteral("Unidade não encontrada")});
    QCOMPARE(state, State::Insert);
    QCOMPARE(units(), QString());
    int listed = -1;
    // Reopening shows what is stored and joined, and no longer the rows of the first session.
    // Together with units() this rules out a row that is stored but hidden.
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) { listed = editor.Q_Unidade.recordCount(); }, false);
    QCOMPARE(listed, 0);
}

void FichaTecnicaDetalheTest::unitLookupsPreselectTheirOperator_data()
{
    QTest::addColumn<bool>("inTheGrid");
    QTest::addColumn<QString>("operatorName");
    QTest::newRow("header") << false << "Contendo";
    QTest::newRow("grid") << true << "Iniciado";
}

// The search dialog opens with its operator preselected; the chosen unit is stored
// where the lookup was made.
void FichaTecnicaDetalheTest::unitLookupsPreselectTheirOperator()
{
    QFETCH(bool, inTheGrid);
    QFETCH(QString, operatorName);
    QString shownOperator;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        // Scripted before F3 is pressed, since the key returns when the search has closed. The
        // controls are found by object name, so renaming them in the dialog breaks this test.
        m_fx->ui().modal().respond(QDialog::Accepted, [&](QDialog &search) {
            auto *operators = search.findChild<QComboBox *>(QStringLiteral("ComboBox2"));
            QVERIFY(operators);
            shownOperator = operators->currentText();
            auto *word = search.findChild<QLineEdit *>(QStringLiteral("Word_Search"));
            QVERIFY(word);
            QTest::keyClicks(word, QStringLiteral("Caixa"));
            QTest::keyClick(word, Qt::Key_Return);
        });
        if (inTheGrid) {
            selectUnitCell(editor, 0);
            QTest::keyClick(editor.DBGrid2, Qt::Key_F3);
            // The sheet has no unit yet, so the chosen unit is in row 0 and the factor completes
            // that same row, giving "1|CX|12".
            typeInCell(editor.DBGrid2, 0, 2, QStringLiteral("12"));
        } else {
            editor.DBEditUnidade->setFocus();
            QTest::keyClick(editor.DBEditUnidade, Qt::Key_F3);
        }
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(shownOperator, operatorName);
    // The header unit belongs to the sheet's own row and the grid unit to a row of the units
    // table, so each case is looked up in its own table.
    if (inTheGrid)
        QCOMPARE(units(), QStringLiteral("1|CX|12"));
    else
        QCOMPARE(m_fx->rows(QStringLiteral("select codigo_unidade_medida from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1"),
                            QStringLiteral("codigo_unidade_medida")),
                 QStringLiteral("CX"));
}

void FichaTecnicaDetalheTest::unitDeleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void FichaTecnicaDetalheTest::unitDeleteAsks()
{
    QFETCH(bool, yes);
    m_fx->addUnit(21, 1, QStringLiteral("CX"), 4);
    m_fx->addUnit(22, 1, QStringLiteral("KG"), 2);
    int rows = -1;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        selectUnitCell(editor, 0);
        // The deletion acts on the current row. Placing it on CX lets the final check tell which
        // of the two rows went.
        editor.Q_Unidade.locate(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CX"));
        m_fx->ui().messages().scriptAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::keyClick(editor.DBGrid2, Qt::Key_Delete, Qt::ControlModifier);
        // Counted before the editor saves: the row is gone from the grid as soon as the question
        // is answered with Yes, and both stay after a No.
        rows = editor.Q_Unidade.recordCount();
    });
    QCOMPARE(m_fx->ui().messages().texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    QCOMPARE(rows, yes ? 1 : 2);
    QCOMPARE(units(), yes ? QStringLiteral("1|KG|2") : QStringLiteral("1|CX|4;1|KG|2"));
}

// The writes that injectedFailures breaks one statement at a time. A new value needs a case in its
// switch, which arms the plan just before the write, and a row in the data function.
enum class Write { HeaderSave, UnitPost, UnitDelete, ProcessSave, ProcessDelete };
// Makes the enum usable as a test data column, so it has to come before addColumn and QFETCH name
// the type.
Q_DECLARE_METATYPE(Write)

void FichaTecnicaDetalheTest::injectedFailures_data()
{
    QTest::addColumn<Write>("write");
    QTest::newRow("header save") << Write::HeaderSave;
    QTest::newRow("unit post") << Write::UnitPost;
    QTest::newRow("unit delete") << Write::UnitDelete;
    QTest::newRow("process save") << Write::ProcessSave;
    QTest::newRow("process delete") << Write::ProcessDelete;
}

// Each statement of a write fails in turn: the database holds what it held, the
// window keeps the change to retry, and the retry succeeds.
void FichaTecnicaDetalheTest::injectedFailures()
{
    QFETCH(Write, write);
    // Called again after every rebuild of the fixture, because each round is compared with the one
    // snapshot taken before the loop and so must start from the same rows.
    const auto addDetails = [this] {
        m_fx->addUnit(21, 1, QStringLiteral("CX"), 4);
        m_fx->addProcess(31, 1, 10, 1);
    };
    addDetails();
    const QString before = m_fx->snapshot();
    // The loop needs no count of the statements in a write. If a write runs three, rounds 1 to 3
    // fail one each, round 4 finds nothing to fail, and the loop ends there.
    for (int failAt = 1;; ++failAt) {
        const QByteArray at = "failing statement " + QByteArray::number(failAt);
        // A new plan for each round starts its count of failures at zero.
        auto plan = std::make_shared<db::FaultPlan>();
        int injected = 0;
        QString afterFailure;
        bool retried = false;
        inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
            // Called right before the action that writes, so statement 1 is the first of the write
            // and not one run by opening the window or typing.
            auto arm = [&] {
                plan->failStatement(failAt);
                m_fx->db().setFaultPlan(plan);
            };
            // The plan is removed before the snapshot, whose own reads would otherwise meet it,
            // and before the retry, which has to succeed.
            auto disarm = [&] {
                m_fx->db().setFaultPlan(nullptr);
                injected = plan->failuresInjected();
                afterFailure = m_fx->snapshot();
            };
            switch (write) {
            case Write::HeaderSave:
                editor.DBEditDescricao->setFocus();
                editor.DBEditDescricao->selectAll();
                QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Mesa nova"));
                arm();
                QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
                disarm();
                // In the round without a failure the first press has already saved and closed the
                // editor, so there is nothing to retry and inEditor presses no button either.
                if (injected) {
                    QVERIFY2(editor.isVisible(), at.constData());
                    QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
                    retried = !editor.isVisible();
                }
                break;
            case Write::UnitPost:
                selectUnitCell(editor, 0);
                QTest::keyClick(editor.DBGrid2, Qt::Key_Insert);
                // Entering the code is what writes the new row, so the plan is armed after the Ins
                // key. Row 0 holds CX, which puts the new unit in row 1.
                arm();
                typeInCell(editor.DBGrid2, 1, 0, QStringLiteral("KG"));
                disarm();
                if (injected) {
                    // A cell edit that fails before its row is posted drops a new row, as
                    // every grid does; a row posted and not written stays to be written.
                    if (editor.Q_Unidade.recordCount() == 1) {
                        QTest::keyClick(editor.DBGrid2, Qt::Key_Insert);
                        typeInCell(editor.DBGrid2, 1, 0, QStringLiteral("KG"));
                    }
                    QVERIFY2(editor.Q_Unidade.recordCount() == 2, at.constData());
                    typeInCell(editor.DBGrid2, 1, 2, QStringLiteral("3"));
                    // The retry counts when the grid holds nothing unwritten, the row is no longer
                    // being edited and the table has both units. A row that just looks right in
                    // the grid is not enough.
                    retried = !editor.Q_Unidade.updatesPending() && editor.Q_Unidade.state() == State::Browse
                              && units() == QStringLiteral("1|CX|4;1|KG|3");
                }
                break;
            case Write::UnitDelete:
                selectUnitCell(editor, 0);
                // Each attempt asks its question, so the retry below needs a second answer.
                m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
                arm();
                QTest::mouseClick(editor.b_ExcluiUnidade, Qt::LeftButton);
                disarm();
                if (injected) {
                    // The failed deletion must bring the row back to the grid, or the user would
                    // have nothing to delete again.
                    QVERIFY2(editor.Q_Unidade.recordCount() == 1, at.constData());
                    m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
                    QTest::mouseClick(editor.b_ExcluiUnidade, Qt::LeftButton);
                    retried = editor.Q_Unidade.recordCount() == 0;
                }
                break;
            case Write::ProcessSave:
                editor.PageControl1->setCurrentWidget(editor.TabProcessos);
                // The process window saves its own row, so arming, the failure and the retry all
                // happen inside this nested step. It is scripted before the button that opens the
                // window.
                m_fx->ui().modal().runModal([&](QDialog &dialog) {
                    auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(dialog);
                    userinput::activate(process);
            userinput::activate(process);
                    process.DBEdit1->setFocus();
                    QTest::keyClicks(process.DBEdit1, QStringLiteral("20"));
                    arm();
                    QTest::mouseClick(process.B_Grava, Qt::LeftButton);
                    disarm();
                    if (injected) {
                        QVERIFY2(process.isVisible(), at.constData());
                        QTest::mouseClick(process.B_Grava, Qt::LeftButton);
                        // The window stays open after a failed save and closes after a good one,
                        // so its closing marks the success of the retry.
                        retried = !process.isVisible();
                    }
                });
                QTest::mouseClick(editor.b_AdicionaProcesso, Qt::LeftButton);
                break;
            case Write::ProcessDelete:
                editor.PageControl1->setCurrentWidget(editor.TabProcessos);
                m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
                arm();
                QTest::mouseClick(editor.b_ExcluiProcesso, Qt::LeftButton);
                disarm();
                if (injected) {
                    QVERIFY2(editor.Q_Processo.recordCount() == 1, at.constData());
                    m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
                    QTest::mouseClick(editor.b_ExcluiProcesso, Qt::LeftButton);
                    retried = editor.Q_Processo.recordCount() == 0;
                }
                break;
            }
        });
        // Nothing was left to fail, so the previous rounds covered every statement of the write.
        // This break leaves the loop over the rounds, unlike those in the switch.
        if (injected == 0) {
            // Without this check a write that never reached the database would end the loop in
            // round 1 and pass with nothing tested.
            QVERIFY2(failAt > 1, "the write ran no statement");
            break;
        }
        // The check below names just the failing statement, so both snapshots are printed to show
        // what the failed write left behind.
        if (afterFailure != before)
            qWarning().noquote() << "before:\n" << before << "\nafter:\n" << afterFailure;
        QVERIFY2(afterFailure == before, at.constData());
        QVERIFY2(retried, at.constData());
        // Holds after the failure and the retry together: the failed write must have rolled back
        // and the retry must have committed.
        QVERIFY2(!m_fx->db().inTransaction(), at.constData());
        // The opposite of the check on afterFailure: once retried, the change has to be in the
        // database.
        QVERIFY2(m_fx->snapshot() != before, at.constData());
        // Back to the start for the next statement.
        m_list.reset();
        // QtTest calls these two around a whole data row and not around the rounds in it, so they
        // are called by hand. The fixture of the last round is left to QtTest's own cleanup.
        cleanup();
        init();
        addDetails();
    }
}

// A new process gets the highest order plus one, not the number of rows plus one: with 7 and 2
// present it is 8, where counting would give 3.
void FichaTecnicaDetalheTest::processOrder_data()
{
    QTest::addColumn<QList<double>>("orders");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << QList<double>{} << "1";
    QTest::newRow("highest 7 of two") << QList<double>{7, 2} << "8";
}

void FichaTecnicaDetalheTest::processOrder()
{
    QFETCH(QList<double>, orders);
    QFETCH(QString, expected);
    // Keys run from 31 upwards in the order of the list. The same process may appear more than
    // once in a sheet, so all rows use process 10.
    for (int i = 0; i < orders.size(); ++i)
        m_fx->addProcess(31 + i, 1, 10, orders[i]);
    QString shownOrder, boxes;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        editor.PageControl1->setCurrentWidget(editor.TabProcessos);
        m_fx->ui().modal().runModal([&](QDialog &dialog) {
            auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(dialog);
            userinput::activate(process);
            QCOMPARE(process.windowTitle(), QStringLiteral("Detalhes Processo"));
            shownOrder = process.DBEditOrdem->text();
            // One digit per box in the order listed, "0000" when all four start unchecked.
            for (DbCheckBox *box : {process.DBCheckBoxAgruparOrdemProducao, process.DBCheckBoxAgruparComponente,
                                    process.DBCheckBoxAgruparCor, process.DBCheckBoxExibirMateriaPrima})
                boxes += box->isChecked() ? u'1' : u'0';
            process.DBEdit1->setFocus();
            QTest::keyClicks(process.DBEdit1, QStringLiteral("20"));
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
        });
        // The editor is then left by B_Sair and not saved, so a row found in the table was written
        // by the process window itself.
        QTest::mouseClick(editor.b_AdicionaProcesso, Qt::LeftButton);
    }, false);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(shownOrder, expected);
    QCOMPARE(boxes, QStringLiteral("0000"));
    // The rows come in key order and the new one has the highest key, so it is the last. The older
    // rows before it are not compared.
    QVERIFY(processes().endsWith(QStringLiteral("1|20|") + expected + QStringLiteral("|0|0|0|0")));
}

void FichaTecnicaDetalheTest::processEditorSavesAndShowsTheDescription()
{
    m_fx->addProcess(31, 1, 10, 1);
    QString description, gridText;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        editor.PageControl1->setCurrentWidget(editor.TabProcessos);
        m_fx->ui().modal().runModal([&](QDialog &dialog) {
            auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(dialog);
            userinput::activate(process);
            process.DBEdit1->setFocus();
            process.DBEdit1->selectAll();
            QTest::keyClicks(process.DBEdit1, QStringLiteral("20"));
            // Leaving the process field is what a user does before the description is read; the
            // text must match the number typed, although nothing is saved yet.
            process.DBEditOrdem->setFocus();
            description = process.DBTextDescricaoProcesso->text();
            process.DBCheckBoxAgruparCor->click();
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
        });
        editor.DBGrid3->setFocus();
        QCoreApplication::processEvents(); // the page's layout
        // The rectangle is in the coordinates of the viewport, which is why the clicks go to the
        // viewport and not to the grid.
        const QPoint cell = editor.DBGrid3->visualRect(editor.DBGrid3->tableModel().index(0, 0)).center();
        // The single click selects the row before the double click opens the process editor on it.
        // The step scripted above is waiting for that window.
        QTest::mouseClick(editor.DBGrid3->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(editor.DBGrid3->viewport(), Qt::LeftButton, {}, cell);
        gridText = editor.DBGrid3->tableModel().data(editor.DBGrid3->tableModel().index(0, 1)).toString();
    }, false);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(m_fx->ui().modal().shown(), (QStringList{QStringLiteral("F_FichaTecnicaDetalhe"),
                                                      QStringLiteral("F_FichaTecnicaDetalheProcesso")}));
    QCOMPARE(description, QStringLiteral("Montagem"));
    QCOMPARE(gridText, QStringLiteral("Montagem"));
    // A single row with process 20 in place of 10 proves that the double click edited the existing
    // row and did not add one; of the flags, the clicked one alone changed.
    QCOMPARE(processes(), QStringLiteral("1|20|1|0|0|1|0"));
}

void FichaTecnicaDetalheTest::processWithoutAProcessIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no process") << QString() << QStringLiteral("É necessário informar o processo!");
    QTest::newRow("a number of no process") << QStringLiteral("99") << QStringLiteral("Processo não encontrado!");
}

// The grid joins the processes: a row without one would be stored and never shown.
void FichaTecnicaDetalheTest::processWithoutAProcessIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_fx->addProcess(31, 1, 10, 1);
    QString focused;
    bool open = false;
    int listed = -1;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        m_fx->ui().modal().runModal([&](QDialog &dialog) {
            auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(dialog);
            userinput::activate(process);
            // An empty text leaves the field empty, which is the case with no process at all; 99
            // is a number for which no process exists.
            typeOver(*process.DBEdit1, typed);
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
            // The refusal must bring the user back to the process field. It is read before B_Sair
            // is pressed, which would move on from there.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            open = process.isVisible();
            // The refused row is still an unsaved change, so leaving the window asks whether to
            // save it; No drops it.
            m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
            QTest::mouseClick(process.B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(editor.b_AdicionaProcesso, Qt::LeftButton);
        listed = editor.Q_Processo.recordCount();
    }, false);
    QCOMPARE(m_fx->ui().messages().texts(),
             (QStringList{message, QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
    QCOMPARE(focused, QStringLiteral("DBEdit1"));
    QVERIFY(open);
    // The row given up in the process window must be gone from the editor's grid as well, leaving
    // the one that was stored.
    QCOMPARE(listed, 1);
    QCOMPARE(processes(), QStringLiteral("1|10|1|0|0|0|0"));
}

// Repeats the refusal of process 99 with RealWindows instead of the scripted services, then
// corrects the number. Only the message about process 99 may appear.
void FichaTecnicaDetalheTest::processRefusalThroughRealWindows()
{
    // Opened explicitly because this test does not go through inEditor, which otherwise does it.
    openList();
    RealWindows windows;
    windows.expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        // Clicks the tab itself, the second one, Processos, instead of setting the current page
        // from code.
        QTest::mouseClick(editor.PageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          editor.PageControl1->tabBar()->tabRect(1).center());
        windows.expect(QStringLiteral("F_FichaTecnicaDetalheProcesso"), [&](QDialog &shown) {
            auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(shown);
            typeOver(*process.DBEdit1, QStringLiteral("99"));
            // The message opens during the click on B_Grava, so it is announced before it. The
            // second save announces none, and one that appeared would show in messages().
            windows.expectMessage(QStringLiteral("OK"));
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
            // The user corrects the number and saves.
            typeOver(*process.DBEdit1, QStringLiteral("20"));
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(editor.b_AdicionaProcesso, Qt::LeftButton);
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    m_list->MainTable.moveTo(1);
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QCOMPARE(windows.faults(), QString());
    QCOMPARE(windows.pending(), 0);
    QCOMPARE(windows.messages(), QStringList{QStringLiteral("Processo não encontrado!")});
    QCOMPARE(processes(), QStringLiteral("1|20|1|0|0|0|0"));
}

void FichaTecnicaDetalheTest::processDeleteAsks()
{
    m_fx->addProcess(31, 1, 10, 1);
    m_fx->addProcess(32, 1, 20, 2);
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        editor.PageControl1->setCurrentWidget(editor.TabProcessos);
        editor.DBGrid3->setFocus();
        // Puts the cursor on process 10. It is not placed again after the refused deletion, so the
        // second attempt also relies on No leaving the current row alone.
        editor.Q_Processo.locate(QStringLiteral("ID_PROCESSO"), 10);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
        // The two attempts also use the two ways to delete, Ctrl+Del in the grid and the button;
        // both have to ask.
        QTest::keyClick(editor.DBGrid3, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(editor.Q_Processo.recordCount(), 2);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(editor.b_ExcluiProcesso, Qt::LeftButton);
        QCOMPARE(editor.Q_Processo.recordCount(), 1);
    }, false);
    QCOMPARE(m_fx->ui().messages().texts(),
             (QStringList{QStringLiteral("Deseja excluir registro?"), QStringLiteral("Deseja excluir registro?")}));
    QCOMPARE(processes(), QStringLiteral("1|20|2|0|0|0|0"));
}

void FichaTecnicaDetalheTest::processButtonsFollowTheRows()
{
    // Each flag starts with the opposite of what is expected, so the checks fail if the editor
    // never opened.
    bool modifyBefore = true, modifyAfter = false, deleteUnit = true;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        modifyBefore = editor.b_ModificaProcesso->isEnabled();
        deleteUnit = editor.b_ExcluiUnidade->isEnabled();
        m_fx->ui().modal().runModal([&](QDialog &dialog) {
            auto &process = static_cast<TF_FichaTecnicaDetalheProcesso &>(dialog);
            userinput::activate(process);
            process.DBEdit1->setFocus();
            QTest::keyClicks(process.DBEdit1, QStringLiteral("10"));
            QTest::mouseClick(process.B_Grava, Qt::LeftButton);
        });
        editor.PageControl1->setCurrentWidget(editor.TabProcessos);
        editor.DBGrid3->setFocus();
        // In the process grid Ins opens the process window, for which the step above was scripted.
        // When the key returns the row is saved and the button can be read.
        QTest::keyClick(editor.DBGrid3, Qt::Key_Insert);
        modifyAfter = editor.b_ModificaProcesso->isEnabled();
    }, false);
    QVERIFY(!modifyBefore);
    QVERIFY(!deleteUnit);
    QVERIFY(modifyAfter);
    QCOMPARE(processes(), QStringLiteral("1|10|1|0|0|0|0"));
}

// Writes the bytes under the name in the shared directory, replacing a file already there. The
// file is closed when the function returns, so the bytes are on disk before the caller uses the
// path. A short write throws, because a truncated document would make later comparisons
// misleading.
QString FichaTecnicaDetalheTest::writePdf(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test document");
    return path;
}

// CAMINHO_DOCUMENTO and the bytes of ARQUIVO_PDF of a sheet, as "path|bytes".
QString FichaTecnicaDetalheTest::storedDocument(double sheet)
{
    db::Query stored(&m_fx->db());
    stored.setSql({QStringLiteral("select caminho_documento, arquivo_pdf from korva_pcp.ficha_tecnica "
                                  "where id_ficha_tecnica = :id")});
    stored.paramByName(QStringLiteral("id")).value = sheet;
    stored.open();
    // Latin-1 turns each byte into one character, so the bytes can be compared as text without
    // loss.
    return stored.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString() + u'|'
           + QString::fromLatin1(stored.fieldByName(QStringLiteral("ARQUIVO_PDF")).asBytes());
}

// Attach, save, delete the file from disk, click the link: the stored copy opens.
void FichaTecnicaDetalheTest::documentIsStoredAndOpensWhenTheFileIsGone()
{
    const QByteArray bytes("%PDF-1.4 desenho da mesa");
    const QString path = writePdf(QStringLiteral("Desenho 12.pdf"), bytes);
    QString link, filter;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        m_fx->ui().fileDialog().scriptPath(path);
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        link = editor.lblNomeDocumento->text();
        filter = m_fx->ui().fileDialog().requests().value(0).filter;
        // The mark is kept in the list window and is set as soon as a document is attached. The
        // save must clear it again, as the check after the editor has closed shows.
        QVERIFY(m_list->FAlterouImagem);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(link, QStringLiteral("Desenho 12.pdf"));
    QVERIFY2(filter.contains(QStringLiteral("SomentePDF")) && filter.contains(QStringLiteral("*.pdf")), qPrintable(filter));
    // The whole path is stored, while the link shows just the file name.
    QCOMPARE(storedDocument(1), path + u'|' + QString::fromLatin1(bytes));
    QVERIFY(!m_list->FAlterouImagem);
    // With the file gone from its path, the second session can open the document from the stored
    // bytes alone.
    QVERIFY(QFile::remove(path));

    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QCOMPARE(editor.lblNomeDocumento->text(), QStringLiteral("Desenho 12.pdf"));
        QTest::mouseClick(editor.lblNomeDocumento, Qt::LeftButton);
    }, false);
    const QStringList opened = m_fx->ui().desktop().opened();
    QCOMPARE(opened.size(), 1);
    QFile copy(opened.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    // The file opened must lie outside the directory of the attached one, so the copy was not
    // simply written back to its old place.
    QVERIFY(!QFileInfo(opened.first()).absolutePath().startsWith(m_files.path()));
}

void FichaTecnicaDetalheTest::documentOfANewSheetIsStoredOnItsFirstSave()
{
    const QString path = writePdf(QStringLiteral("novo.pdf"), QByteArray("%PDF novo"));
    double id = 0;
    inEditor(0, [&](TF_FichaTecnicaDetalhe &editor) {
        // Taken before the save, because storedDocument needs the key after the editor has closed.
        // The sheet's row and its document are both written by the one save at the end.
        id = editor.idFichaTecnica();
        editor.DBEditDescricao->setFocus();
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Aparador"));
        m_fx->ui().fileDialog().scriptPath(path);
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(storedDocument(id), path + QStringLiteral("|%PDF novo"));
}

void FichaTecnicaDetalheTest::removedDocumentEmptiesBothColumns()
{
    // The path and the bytes are set directly in the table, so the removal is tested without
    // depending on the attaching. The file named need not exist, since the link takes its name
    // from the path.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set caminho_documento = '/srv/x.pdf' where id_ficha_tecnica = 1"));
    db::Params params;
    params.set(QStringLiteral("b"), QByteArray("%PDF velho"), db::FieldKind::Blob);
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set arquivo_pdf = :b where id_ficha_tecnica = 1"), params);
    QString link;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QCOMPARE(editor.lblNomeDocumento->text(), QStringLiteral("x.pdf"));
        QTest::mouseClick(editor.btnExcDocumento, Qt::LeftButton);
        link = editor.lblNomeDocumento->text();
    });
    QCOMPARE(link, QStringLiteral("Nenhum"));
    // Counts the row just when both columns are NULL, so an empty text or a path left behind gives
    // 0 and fails.
    QCOMPARE(m_fx->rows(QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1 "
                                       "and caminho_documento is null and arquivo_pdf is null"),
                        QStringLiteral("N")),
             QStringLiteral("1"));
}

void FichaTecnicaDetalheTest::documentDialogCancelledOrFileMissing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("missing") << "/nao/existe/desenho.pdf" << "O arquivo não foi encontrado!";
}

void FichaTecnicaDetalheTest::documentDialogCancelledOrFileMissing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    const QString before = m_fx->snapshot();
    QString link;
    // Starts as true because false is expected: the check fails if the editor never opened.
    bool mark = true;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        m_fx->ui().fileDialog().scriptPath(chosen);
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        link = editor.lblNomeDocumento->text();
        mark = m_list->FAlterouImagem;
    });
    QCOMPARE(link, QStringLiteral("Nenhum"));
    QVERIFY(!mark);
    // Cancelling the dialog is no error and shows nothing, while a path that does not exist is
    // reported once.
    QCOMPARE(errors(), message.isEmpty() ? QStringList() : QStringList{message});
    // The editor was saved after the refused choice, so this also proves that saving an unchanged
    // sheet alters nothing in the tables.
    QCOMPARE(m_fx->snapshot(), before);
}

// A document that can no longer be read when the sheet is saved fails the whole
// save: nothing is written, the editor stays open, and the save succeeds once the
// file is back.
void FichaTecnicaDetalheTest::unreadableDocumentRollsTheSaveBack()
{
    const QByteArray bytes("%PDF versao 2");
    const QString path = writePdf(QStringLiteral("sumiu.pdf"), bytes);
    const QString before = m_fx->snapshot();
    QString afterFailure;
    bool openAfterFailure = false;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        editor.DBEditDescricao->setFocus();
        editor.DBEditDescricao->selectAll();
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Mesa redonda"));
        m_fx->ui().fileDialog().scriptPath(path);
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        // Removed after it was attached, when the file was still there. The document is read when
        // the sheet is saved, which is why the save and not the attaching fails.
        QVERIFY(QFile::remove(path));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        afterFailure = m_fx->snapshot();
        openAfterFailure = editor.isVisible();
        // Put back under the same name, so the path the editor remembers is valid again. The save
        // that inEditor does next is the retry.
        writePdf(QStringLiteral("sumiu.pdf"), bytes);
    });
    QCOMPARE(afterFailure, before);
    QVERIFY(openAfterFailure);
    // One error in all: the first save reported the file and the second reported nothing.
    QCOMPARE(errors().size(), 1);
    QVERIFY2(errors().first().contains(QStringLiteral("sumiu.pdf")), qPrintable(errors().first()));
    QCOMPARE(storedDocument(1), path + u'|' + QString::fromLatin1(bytes));
    // The description was typed before the failed save and not again, so finding it here shows
    // that the editor kept the whole edit for the retry.
    QCOMPARE(m_fx->rows(QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1"),
                        QStringLiteral("descricao")),
             QStringLiteral("Mesa redonda"));
}

QTEST_MAIN(FichaTecnicaDetalheTest)
#include "tst_fichatecnicadetalhe.moc"
