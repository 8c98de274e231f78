// The sheet editor's alternative-unit grid typed into as a planner does: keys go to
// whatever has the focus (the grid or its cell editor), and the database is read
// afterwards.
#include "Database.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FaultPlan.h"
#include "RealWindows.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SheetsFixture.h"
#include "SkipOrFail.h"
#include "TestEngine.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

using State = db::Query::State;

namespace {

QWidget *focused()
{
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        throw std::runtime_error("no control has the focus");
    return widget;
}

// Each character to the control that has the focus when it is typed: the first one
// opens a cell editor, which takes the rest.
void type(const QString &text)
{
    for (const QChar ch : text)
        QTest::keyClick(focused(), char(ch.unicode()));
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

bool focusInside(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// The text of the open cell editor, or "(none)".
QString editorText(const DbGrid &grid)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && grid.viewport()->isAncestorOf(editor) ? editor->text() : QStringLiteral("(none)");
}

QString cellText(const DbGrid &grid, int row, int column)
{
    return grid.tableModel().data(grid.tableModel().index(row, column)).toString();
}

QString currentCell(const DbGrid &grid)
{
    return QStringLiteral("%1,%2").arg(grid.currentIndex().row()).arg(grid.currentIndex().column());
}

} // namespace

class UnitGridTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unknownUnitIsRefusedWhereTyped_data();
    void unknownUnitIsRefusedWhereTyped();
    void factorThatIsNoNumberKeepsTheRowAndTheCursor();
    void keysGoToTheCellShown();
    void emptyNewRowLeftThroughItsCells_data();
    void emptyNewRowLeftThroughItsCells();
    void emptyNewRowLeftForASavedRow();
    void refusalsAnsweredInRealMessageBoxes();
    void failedStatementInTheCellCommitReachesTheErrorHandler();

private:
    using EditorAction = std::function<void(TF_FichaTecnicaDetalhe &)>;
    // Opens the editor on the sheet with that id, runs the action in the editor's
    // modal loop, and saves with "Grava" unless the action closed the window.
    void inEditor(double sheet, const EditorAction &action);
    // Clicks the units tab and then the grid's cell (or its empty area).
    static void clickIntoUnits(TF_FichaTecnicaDetalhe &editor, int row = -1, int column = 0);
    QStringList errors() const;
    QString units();
    QString sheetCode(double sheet);

    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<TF_FichaTecnica> m_list;
};

void UnitGridTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(307, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
}

void UnitGridTest::cleanup()
{
    m_list.reset();
    m_fx.reset();
}

void UnitGridTest::inEditor(double sheet, const EditorAction &action)
{
    if (!m_list)
        m_list = m_fx->openList();
    m_fx->ui().modal().runModal([=](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        action(editor);
        if (editor.isVisible())
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QVERIFY(m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), sheet));
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
}

void UnitGridTest::clickIntoUnits(TF_FichaTecnicaDetalhe &editor, int row, int column)
{
    QTabBar *tabs = editor.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(editor.PageControl1->indexOf(editor.TabUnidades)).center());
    DbGrid *grid = editor.DBGrid2;
    const QPoint at = row < 0 ? QPoint(grid->viewport()->width() / 2, grid->viewport()->height() - 5)
                              : grid->visualRect(grid->tableModel().index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (!focusInside(grid))
        throw std::runtime_error("the click left the focus outside the units grid");
}

QStringList UnitGridTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error || message.kind == MessageKind::Warning)
            texts << message.text;
    return texts;
}

QString UnitGridTest::units()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica, codigo_unidade_medida, fator "
                                     "from korva_pcp.ficha_tecnica_unidade order by id_ficha_tecnica_unidade"),
                      QStringLiteral("id_ficha_tecnica|codigo_unidade_medida|fator"));
}

QString UnitGridTest::sheetCode(double sheet)
{
    return m_fx->rows(QStringLiteral("select codigo_ficha_tecnica from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
                      QStringLiteral("codigo_ficha_tecnica"), {{QStringLiteral("id"), sheet}});
}

void UnitGridTest::unknownUnitIsRefusedWhereTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "KGxyz";
    QTest::newRow("digits") << "12";
    QTest::newRow("a unit and more") << "CXA";
}

// The code is refused on Enter: nothing is written, the new row and the typed text
// stay in the unit cell, and the corrected code is then stored with its factor.
void UnitGridTest::unknownUnitIsRefusedWhereTyped()
{
    QFETCH(QString, typed);
    m_fx->addUnit(21, 307, QStringLiteral("CX"), 4);
    QString afterRefusal, editorAfterRefusal, cellAfterRefusal;
    State stateAfterRefusal = State::Inactive;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        clickIntoUnits(editor, 0, 0);
        press(Qt::Key_Insert);
        type(typed);
        press(Qt::Key_Return);
        afterRefusal = units();
        editorAfterRefusal = editorText(*editor.DBGrid2);
        cellAfterRefusal = currentCell(*editor.DBGrid2);
        stateAfterRefusal = editor.Q_Unidade.state();
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
    });
    QCOMPARE(errors(), QStringList{QStringLiteral("Unidade não encontrada")});
    QCOMPARE(afterRefusal, QStringLiteral("307|CX|4"));
    QCOMPARE(editorAfterRefusal, typed);
    QCOMPARE(cellAfterRefusal, QStringLiteral("1,0"));
    QCOMPARE(stateAfterRefusal, State::Insert);
    QCOMPARE(units(), QStringLiteral("307|CX|4;307|KG|2"));
    // The grid's statement has no order of its own.
    QStringList listed;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        for (int row = 0; row < editor.DBGrid2->tableModel().rowCount(); ++row)
            listed << cellText(*editor.DBGrid2, row, 0) + u'|' + cellText(*editor.DBGrid2, row, 1);
    });
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("CX|Caixa"), QStringLiteral("KG|Quilograma")}));
}

// "abc" in the factor: the row and the cursor stay in the factor cell, and the keys
// typed next correct it instead of reaching the sheet's code.
void UnitGridTest::factorThatIsNoNumberKeepsTheRowAndTheCursor()
{
    QString cellAfterRefusal, editorAfterRefusal;
    int rowsAfterRefusal = -1;
    bool focusInGrid = false;
    QString codeShown;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        clickIntoUnits(editor);
        press(Qt::Key_Insert);
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(QStringLiteral("abc"));
        press(Qt::Key_Return);
        cellAfterRefusal = currentCell(*editor.DBGrid2);
        editorAfterRefusal = editorText(*editor.DBGrid2);
        rowsAfterRefusal = editor.Q_Unidade.recordCount();
        focusInGrid = focusInside(editor.DBGrid2);
        type(QStringLiteral("12"));
        press(Qt::Key_Return);
        codeShown = editor.DBEditCodigo->text();
    });
    QCOMPARE(errors(), QStringList{QStringLiteral("'abc' não é um número válido")});
    QCOMPARE(cellAfterRefusal, QStringLiteral("0,2"));
    QCOMPARE(editorAfterRefusal, QStringLiteral("abc"));
    QCOMPARE(rowsAfterRefusal, 1);
    QVERIFY(focusInGrid);
    QCOMPARE(codeShown, QStringLiteral("307"));
    QCOMPARE(sheetCode(307), QStringLiteral("307"));
    QCOMPARE(units(), QStringLiteral("307|KG|12"));
}

// Enter walks the cells of the row; every key lands in the cell shown current, in
// the row being typed and then in a saved row the user moved to.
void UnitGridTest::keysGoToTheCellShown()
{
    m_fx->addUnit(21, 307, QStringLiteral("CX"), 4);
    QStringList walk;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        DbGrid &grid = *editor.DBGrid2;
        clickIntoUnits(editor, 0, 0);
        press(Qt::Key_Insert);
        walk << currentCell(grid);
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        walk << currentCell(grid);
        press(Qt::Key_Return);
        walk << currentCell(grid);
        type(QStringLiteral("3"));
        press(Qt::Key_Return);
        walk << currentCell(grid);
        press(Qt::Key_Up);
        walk << currentCell(grid);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        walk << currentCell(grid);
        type(QStringLiteral("5"));
        press(Qt::Key_Return);
        walk << currentCell(grid);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(walk.join(u' '), QStringLiteral("1,0 1,1 1,2 1,0 0,0 0,2 0,0"));
    QCOMPARE(units(), QStringLiteral("307|CX|5;307|KG|3"));
}

void UnitGridTest::emptyNewRowLeftThroughItsCells_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Enter through every cell") << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Return};
    QTest::newRow("Ins again") << QList<int>{Qt::Key_Insert};
}

// Keys that leave no cell of a new row typed: the row stays the one being typed, so
// the unit typed next is its unit, and the saved row keeps its own.
void UnitGridTest::emptyNewRowLeftThroughItsCells()
{
    QFETCH(QList<int>, keys);
    m_fx->addUnit(21, 307, QStringLiteral("CX"), 4);
    QString cellAfterWalk;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        clickIntoUnits(editor, 0, 0);
        press(Qt::Key_Insert);
        for (const int key : keys)
            press(Qt::Key(key));
        cellAfterWalk = currentCell(*editor.DBGrid2);
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(cellAfterWalk, QStringLiteral("1,0"));
    QCOMPARE(units(), QStringLiteral("307|CX|4;307|KG|2"));
}

// Up from an empty new row: the row goes without a word, the cursor is on the row the
// user moved to, and nothing is written.
void UnitGridTest::emptyNewRowLeftForASavedRow()
{
    m_fx->addUnit(21, 307, QStringLiteral("CX"), 4);
    const QString before = m_fx->snapshot();
    QString cellAfterUp;
    int rowsAfterUp = -1;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        clickIntoUnits(editor, 0, 2);
        press(Qt::Key_Insert);
        press(Qt::Key_Up);
        cellAfterUp = currentCell(*editor.DBGrid2);
        rowsAfterUp = editor.Q_Unidade.recordCount();
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(cellAfterUp, QStringLiteral("0,2"));
    QCOMPARE(rowsAfterUp, 1);
    QCOMPARE(m_fx->snapshot(), before);
}

// Both refusals through the real window services: each message box runs its own loop
// and is answered by a click on its button.
void UnitGridTest::refusalsAnsweredInRealMessageBoxes()
{
    QStringList boxes;
    QString codeShown, faults;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        RealWindows user;
        user.expectMessage(QMessageBox::Ok);
        user.expectMessage(QMessageBox::Ok);
        // Offscreen no window system gives the activation back once a box is closed.
        const auto afterTheBox = [&editor] {
            QApplication::setActiveWindow(&editor);
            QVERIFY(QTest::qWaitForWindowActive(&editor));
        };
        clickIntoUnits(editor);
        press(Qt::Key_Insert);
        type(QStringLiteral("KGxyz"));
        press(Qt::Key_Return);
        afterTheBox();
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(QStringLiteral("abc"));
        press(Qt::Key_Return);
        afterTheBox();
        type(QStringLiteral("12"));
        press(Qt::Key_Return);
        codeShown = editor.DBEditCodigo->text();
        boxes = user.messages();
        faults = user.faults();
    });
    QCOMPARE(faults, QString());
    QCOMPARE(boxes, (QStringList{QStringLiteral("Unidade não encontrada"), QStringLiteral("'abc' não é um número válido")}));
    QCOMPARE(codeShown, QStringLiteral("307"));
    QCOMPARE(sheetCode(307), QStringLiteral("307"));
    QCOMPARE(units(), QStringLiteral("307|KG|12"));
}

// A statement fails inside the grid's cell commit: the error reaches the error
// handler, the window goes on, and the next Enter stores the row.
void UnitGridTest::failedStatementInTheCellCommitReachesTheErrorHandler()
{
    QStringList handled;
    inEditor(307, [&](TF_FichaTecnicaDetalhe &editor) {
        m_fx->ui().services().setErrorHandler([&](const std::exception &error) { handled << QString::fromUtf8(error.what()); });
        clickIntoUnits(editor);
        press(Qt::Key_Insert);
        type(QStringLiteral("KG"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(QStringLiteral("2"));
        auto plan = std::make_shared<db::FaultPlan>();
        plan->failStatement(1);
        m_fx->db().setFaultPlan(plan);
        press(Qt::Key_Return);
        m_fx->db().setFaultPlan(nullptr);
        QVERIFY(editor.isVisible());
        QVERIFY(focusInside(editor.DBGrid2));
        press(Qt::Key_Return);
    });
    m_fx->ui().services().resetErrorHandler();
    QCOMPARE(handled.size(), 1);
    QCOMPARE(units(), QStringLiteral("307|KG|2"));
}

QTEST_MAIN(UnitGridTest)
#include "tst_unitgrid.moc"
