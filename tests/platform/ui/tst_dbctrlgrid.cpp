/*
 * Tests DbCtrlGrid and DbNavigator over a real SQLite query. The grid repeats a panel for each
 * visible row as a read-only copy and lays one editable panel over the current row. Control runs
 * both ways: moving the query scrolls the grid, while clicks, the wheel and the scroll bar move
 * the query, after text typed so far has been handed to its row. Edits stay cached in the query
 * until save() writes them, so tests look into the table after that call. openRows fills the table
 * and then opens the query, which a test needs before it expects rows.
 */
#include "DataSource.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
#include "DbEdit.h"
#include "DbNavigator.h"
#include "ProductQueryFixture.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;
using namespace korva::ui;
using korva::test::showActive;

namespace {

// One row panel: name, kind, price and the active mark of a product.
void buildProductPanel(QWidget &panel)
{
    // Runs for the copies and for the editable panel alike. The order of creation matters: the
    // name box must come before the price box, because copyNome and copyPreco pick them by index.
    auto *layout = new QHBoxLayout(&panel);
    layout->setContentsMargins(3, 3, 3, 3);
    auto *nome = new DbEdit(&panel);
    nome->setObjectName(QStringLiteral("edNome"));
    nome->setFieldName(QStringLiteral("nome"));
    auto *tipo = new DbComboBox(&panel);
    tipo->setObjectName(QStringLiteral("cbTipo"));
    tipo->setFieldName(QStringLiteral("tipo"));
    // The first text is what the box shows, the second what the column holds: a row with 'G' shows
    // "Grupo".
    tipo->addValue(QStringLiteral("Matéria-Prima"), QStringLiteral("M"));
    tipo->addValue(QStringLiteral("Grupo"), QStringLiteral("G"));
    tipo->addValue(QStringLiteral("Componente"), QStringLiteral("C"));
    auto *preco = new DbEdit(&panel);
    preco->setObjectName(QStringLiteral("edPreco"));
    preco->setFieldName(QStringLiteral("preco"));
    auto *ativo = new DbCheckBox(&panel);
    ativo->setObjectName(QStringLiteral("ckAtivo"));
    ativo->setFieldName(QStringLiteral("ativo"));
    for (QWidget *w : std::initializer_list<QWidget *>{nome, tipo, preco, ativo})
        layout->addWidget(w);
}

// The window a screen would build: a navigator over a grid of product panels.
struct GridWindow : QWidget {
    explicit GridWindow(db::DataSource *source, int *panelsBuilt = nullptr)
    {
        auto *layout = new QVBoxLayout(this);
        navigator = new DbNavigator(this);
        navigator->setObjectName(QStringLiteral("DBNavigator1"));
        grid = new DbCtrlGrid(this);
        grid->setObjectName(QStringLiteral("DBCtrlGrid1"));
        grid->setRowCount(8);
        grid->setPanelHeight(29);
        // The factory keeps the panelsBuilt pointer, so the counter must live as long as the
        // window; null means nobody counts.
        grid->setPanelFactory([panelsBuilt](QWidget &panel) {
            if (panelsBuilt)
                ++*panelsBuilt;
            buildProductPanel(panel);
        });
        grid->setDataSource(source);
        navigator->setDataSource(source);
        layout->addWidget(navigator);
        layout->addWidget(grid);
        resize(520, 320);
    }

    DbEdit *editNome() const { return findChild<DbEdit *>(QStringLiteral("edNome")); }
    // Names set by the factory remain on the editable panel alone, as a search for edNome finds
    // one box. Copies are therefore searched by type: index 0 is the name, 1 the price.
    DbEdit *copyNome(int slot) const { return grid->displayPanel(slot)->findChildren<DbEdit *>().at(0); }
    DbEdit *copyPreco(int slot) const { return grid->displayPanel(slot)->findChildren<DbEdit *>().at(1); }
    DbComboBox *copyTipo(int slot) const { return grid->displayPanel(slot)->findChild<DbComboBox *>(); }
    DbCheckBox *copyAtivo(int slot) const { return grid->displayPanel(slot)->findChild<DbCheckBox *>(); }
    int visibleCopies() const
    {
        int n = 0;
        // Includes the copy hidden beneath the editable panel. isVisible() is false while the
        // window itself is not shown, so showActive has to come first.
        for (int slot = 0; slot < grid->rowCount(); ++slot)
            n += grid->displayPanel(slot)->isVisible() ? 1 : 0;
        return n;
    }

    DbNavigator *navigator;
    DbCtrlGrid *grid;
};

} // namespace

// The repeated-panel grid and the insert/delete navigator over a real query.
class DbCtrlGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyVisibleRowHasItsPanel();
    void theCurrentRowStaysInView_data();
    void theCurrentRowStaysInView();
    void clickingACopyMakesItsRowCurrentAndKeepsTheTypedText();
    void aRefusedValueKeepsTheRowCurrent();
    void wheelAndScrollBarMoveTheCurrentRow();
    void copiesFollowTheEditableList();
    void emptyQueryShowsTheEditablePanelOnly();
    void navigatorInsertsAndDeletesWithoutAsking();
    void navigatorButtonsFollowTheQuery();

private:
    void openRows(int count);

    std::unique_ptr<test::ProductQueryFixture> m_fx;
};

void DbCtrlGridTest::initTestCase()
{
    // Expected texts use the Brazilian decimal comma, as in "2,25", so the locale must not depend
    // on the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void DbCtrlGridTest::init()
{
    m_fx = std::make_unique<test::ProductQueryFixture>();
    // Column order matters to rowValue: column 1 is nome. Sorting by id makes the record number
    // equal to the product number after openRows.
    m_fx->query.setSql({QStringLiteral("select id, nome, preco, tipo, ativo from produto order by id")});
    m_fx->query.setCachedUpdates(true);
    m_fx->update.insertSql() = {
        QStringLiteral("insert into produto (nome, preco, tipo, ativo) values (:nome, :preco, :tipo, :ativo)")};
    m_fx->update.modifySql() = {
        QStringLiteral("update produto set nome = :nome, preco = :preco, tipo = :tipo, ativo = :ativo"),
        QStringLiteral(" where id = :OLD_id")};
    m_fx->update.deleteSql() = {QStringLiteral("delete from produto where id = :OLD_id")};
    m_fx->query.setUpdateObject(&m_fx->update);
}

void DbCtrlGridTest::cleanup()
{
    m_fx.reset();
}

// Products 1..count: "Produto n", kinds M, G, C in turn, price n + 0,25, active when odd.
void DbCtrlGridTest::openRows(int count)
{
    const char *kinds[] = {"M", "G", "C"};
    QString script;
    // The first argument fills all three %1 marks, so id 2 gives (2, 'Produto 2', 2.25, 'G', 0,
    // NULL).
    for (int id = 1; id <= count; ++id)
        script += QStringLiteral("INSERT INTO produto VALUES (%1, 'Produto %1', %1.25, '%2', %3, NULL);")
                      .arg(id)
                      .arg(QLatin1String(kinds[(id - 1) % 3]))
                      .arg(id % 2);
    // With a count of 0 there is no script to run and the query opens empty.
    if (!script.isEmpty())
        m_fx->data.run(script);
    m_fx->query.open();
}

void DbCtrlGridTest::everyVisibleRowHasItsPanel()
{
    openRows(12);
    int built = 0;
    GridWindow window(&m_fx->source, &built);
    showActive(window);
    QCOMPARE(built, 8 + 1); // eight copies and the editable panel, from the last factory set
    // Eight panels of 29 pixels make 232, plus the frame above and below.
    QCOMPARE(window.grid->height(), 8 * 29 + 2 * window.grid->frameWidth());
    QCOMPARE(window.grid->editPanel()->height(), 29);
    QCOMPARE(window.findChildren<DbEdit *>(QStringLiteral("edNome")).size(), 1);
    QCOMPARE(window.editNome()->parentWidget(), window.grid->editPanel());
    QCOMPARE(window.editNome()->text(), QStringLiteral("Produto 1"));
    QCOMPARE(window.grid->currentSlot(), 0);
    QCOMPARE(window.visibleCopies(), 8);
    QCOMPARE(window.grid->displayPanel(7)->geometry().top(), 7 * 29);

    QCOMPARE(window.copyNome(1)->text(), QStringLiteral("Produto 2"));
    QCOMPARE(window.copyTipo(1)->currentText(), QStringLiteral("Grupo"));
    QCOMPARE(window.copyPreco(1)->text(), QStringLiteral("2,25"));
    QVERIFY(!window.copyAtivo(1)->isChecked());
    QCOMPARE(window.copyNome(7)->text(), QStringLiteral("Produto 8"));
    // Copies are for display: they refuse typing and take no focus, so input stays with the
    // editable panel.
    QVERIFY(window.copyNome(7)->isReadOnly());
    QCOMPARE(window.copyNome(7)->focusPolicy(), Qt::NoFocus);
    QVERIFY(window.copyAtivo(2)->isChecked());
}

void DbCtrlGridTest::theCurrentRowStaysInView_data()
{
    QTest::addColumn<QList<int>>("moves"); // recNo, one after the other
    // top counts rows from 0 and recNo from 1, so slot = recNo - 1 - top.
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("slot");
    QTest::newRow("first row") << QList<int>{1} << 0 << 0;
    QTest::newRow("last visible row") << QList<int>{8} << 0 << 7;
    // Eight rows fit. Record 9 has index 8, so the view moves down just far enough to show it
    // last: top 1, slot 7.
    QTest::newRow("one below scrolls one") << QList<int>{9} << 1 << 7;
    QTest::newRow("last row") << QList<int>{12} << 4 << 7;
    // Record 12 leaves top at 4. Record 3 has index 2, above that, so the view goes up until it is
    // the first row.
    QTest::newRow("back above the top") << QList<int>{12, 3} << 2 << 0;
    // With top at 4 the view covers records 5 to 12; record 8 is among them, so nothing scrolls
    // and the slot is 7 - 4 = 3.
    QTest::newRow("inside the view stays put") << QList<int>{12, 8} << 4 << 3;
}

void DbCtrlGridTest::theCurrentRowStaysInView()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, top);
    QFETCH(int, slot);
    openRows(12);
    GridWindow window(&m_fx->source);
    showActive(window);
    for (int recNo : moves)
        m_fx->query.moveTo(recNo);
    QCOMPARE(window.grid->topRow(), top);
    QCOMPARE(window.grid->currentSlot(), slot);
    QCOMPARE(window.grid->editPanel()->geometry().top(), slot * 29);
    QCOMPARE(window.editNome()->text(), QStringLiteral("Produto %1").arg(moves.last()));
    // The current slot is passed over, as its copy lies under the editable panel. With top 4, slot
    // 0 shows "Produto 5".
    for (int s = 0; s < 8; ++s)
        if (s != slot)
            QCOMPARE(window.copyNome(s)->text(), QStringLiteral("Produto %1").arg(top + s + 1));
    // The bar follows the current record, not the top row: record 12 gives 11 although top is 4.
    QCOMPARE(window.grid->scrollBar()->value(), moves.last() - 1);
}

// Typing into the current panel and then clicking another row's copy: the text goes
// to the row it was typed for, the clicked row becomes current and its edit box,
// now in the editable panel, takes the focus and further typing.
void DbCtrlGridTest::clickingACopyMakesItsRowCurrentAndKeepsTheTypedText()
{
    openRows(12);
    GridWindow window(&m_fx->source);
    showActive(window);
    DbEdit *nome = window.editNome();
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Porca"));
    // The text is still in the box and not in the row, so the click below has to hand it over
    // before the query moves.
    QVERIFY(nome->hasPendingText());

    QTest::mouseClick(window.copyNome(3), Qt::LeftButton);
    QCOMPARE(m_fx->query.recNo(), 4);
    // Rows count from 0 here, so this is product 1, the row the text was typed for.
    QCOMPARE(m_fx->query.rowValue(0, 1).toString(), QStringLiteral("Porca"));
    QCOMPARE(window.grid->currentSlot(), 3);
    QVERIFY(nome->hasFocus());
    QCOMPARE(nome->text(), QStringLiteral("Produto 4"));
    QCOMPARE(window.copyNome(0)->text(), QStringLiteral("Porca"));

    // End drops any selection and goes behind the text, so the typing appends to "Produto 4" and
    // does not replace it.
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral(" novo"));
    QTest::mouseClick(window.copyTipo(5), Qt::LeftButton); // a combo's copy takes the row the same way
    QCOMPARE(m_fx->query.recNo(), 6);
    // The click may have opened the combo's list, and an open popup would catch later input.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_fx->save();
    QCOMPARE(m_fx->data.rows(QStringLiteral("select nome from produto where id in (1, 4, 6) order by id")),
             QStringLiteral("Porca;Produto 4 novo;Produto 6"));
}

void DbCtrlGridTest::aRefusedValueKeepsTheRowCurrent()
{
    openRows(12);
    m_fx->query.moveTo(2);
    GridWindow window(&m_fx->source);
    showActive(window);
    auto *preco = window.findChild<DbEdit *>(QStringLiteral("edPreco"));
    preco->setFocus();
    preco->selectAll();
    QTest::keyClicks(preco, QStringLiteral("caro"));
    // Forgets earlier messages, so the list compared below holds just what the click causes.
    m_fx->ui.messages().clear();
    // Slot 4 is record 5. The typed price cannot be turned into a number, so the move is given up
    // and record, slot and scroll bar stay on row 2.
    QTest::mouseClick(window.copyNome(4), Qt::LeftButton);
    QCOMPARE(m_fx->query.recNo(), 2);
    QCOMPARE(window.grid->currentSlot(), 1);
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("'caro' não é um número válido")});
    QCOMPARE(window.grid->scrollBar()->value(), 1);
}

void DbCtrlGridTest::wheelAndScrollBarMoveTheCurrentRow()
{
    openRows(12);
    GridWindow window(&m_fx->source);
    showActive(window);
    const QPoint centre = window.copyNome(2)->rect().center();
    // -120 is one notch downwards, which means one record on, from 1 to 2. It is sent to a copy,
    // so the wheel has to work over the panels too.
    QWheelEvent down(centre, window.copyNome(2)->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.copyNome(2), &down);
    QCOMPARE(m_fx->query.recNo(), 2);
    // Value 10 stands for record 11, index 10. To show it in the last slot the view starts at 10 -
    // 7 = 3.
    window.grid->scrollBar()->setValue(10);
    QCOMPARE(m_fx->query.recNo(), 11);
    QCOMPARE(window.grid->topRow(), 3);
    QCOMPARE(window.editNome()->text(), QStringLiteral("Produto 11"));
}

// A list filled after the panels were made: the editable box and every copy show
// the item of their row's value; a value outside the list still shows as text.
void DbCtrlGridTest::copiesFollowTheEditableList()
{
    openRows(3);
    // Rows 1 and 3 get a kind the list lacks, while row 2 keeps 'G'. The query has loaded its rows
    // already, so it needs the refresh to see this.
    m_fx->data.run(QStringLiteral("UPDATE produto SET tipo = 'Z' WHERE id IN (1, 3);"));
    m_fx->query.refresh();
    GridWindow window(&m_fx->source);
    showActive(window);
    auto *tipo = window.findChild<DbComboBox *>(QStringLiteral("cbTipo"));
    QCOMPARE(tipo->currentIndex(), -1);
    QCOMPARE(window.copyTipo(2)->currentIndex(), -1);
    QCOMPARE(window.copyTipo(2)->placeholderText(), QStringLiteral("Z"));

    // Added to the editable box alone; the copies must take the item over and choose it again for
    // their rows, which gives them four items.
    tipo->addValue(QStringLiteral("Zíper"), QStringLiteral("Z"));
    QCOMPARE(tipo->currentText(), QStringLiteral("Zíper"));
    QCOMPARE(window.copyTipo(2)->currentText(), QStringLiteral("Zíper"));
    QCOMPARE(window.copyTipo(1)->currentText(), QStringLiteral("Grupo"));
    QCOMPARE(window.copyTipo(1)->count(), 4);
}

void DbCtrlGridTest::emptyQueryShowsTheEditablePanelOnly()
{
    openRows(0);
    GridWindow window(&m_fx->source);
    showActive(window);
    // With no record at all the editable panel still holds slot 0, but there is nothing to write
    // to, so its boxes are read-only until a row is inserted.
    QVERIFY(window.grid->editPanel()->isVisible());
    QCOMPARE(window.grid->currentSlot(), 0);
    QCOMPARE(window.visibleCopies(), 0);
    QVERIFY(window.editNome()->isReadOnly());

    QTest::mouseClick(window.navigator->insertButton(), Qt::LeftButton);
    QCOMPARE(m_fx->query.state(), db::Query::State::Insert);
    QVERIFY(!window.editNome()->isReadOnly());
    QCOMPARE(window.visibleCopies(), 1); // the new row's copy, under the editable panel
    QCOMPARE(window.grid->currentSlot(), 0);
}

void DbCtrlGridTest::navigatorInsertsAndDeletesWithoutAsking()
{
    openRows(4);
    m_fx->query.moveTo(2);
    GridWindow window(&m_fx->source);
    showActive(window);
    QTest::mouseClick(window.navigator->insertButton(), Qt::LeftButton);
    QCOMPARE(m_fx->query.recordCount(), 5);
    QCOMPARE(m_fx->query.recNo(), 2); // before the current row
    DbEdit *nome = window.editNome();
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Arruela"));
    QTest::mouseClick(window.navigator->insertButton(), Qt::LeftButton); // the typed name goes with its row
    QCOMPARE(m_fx->query.recordCount(), 6);
    // Both insertions go in before the current row, so the second new row is record 2 and
    // "Arruela" moves down to record 3, index 2.
    QCOMPARE(m_fx->query.rowValue(2, 1).toString(), QStringLiteral("Arruela"));
    QTest::mouseClick(window.navigator->deleteButton(), Qt::LeftButton); // drops the empty new row
    // The order is now Produto 1, Arruela, Produto 2, Produto 3, Produto 4, so record 4 is Produto
    // 3.
    m_fx->query.moveTo(4);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Produto 3"));
    QTest::mouseClick(window.navigator->deleteButton(), Qt::LeftButton);
    QVERIFY(m_fx->ui.messages().shown().isEmpty());
    m_fx->save();
    QCOMPARE(m_fx->data.rows(QStringLiteral("select nome from produto order by nome")),
             QStringLiteral("Arruela;Produto 1;Produto 2;Produto 4"));
}

void DbCtrlGridTest::navigatorButtonsFollowTheQuery()
{
    // Built before the query is open, so the buttons start disabled and have to follow later
    // changes that reach them through the data source. Inserting needs an open query; deleting
    // also needs a row, and a freshly appended one counts.
    GridWindow window(&m_fx->source);
    QCOMPARE(window.navigator->insertButton()->objectName(), QStringLiteral("nbInsert"));
    QCOMPARE(window.navigator->deleteButton()->objectName(), QStringLiteral("nbDelete"));
    QVERIFY(!window.navigator->insertButton()->isEnabled());
    QVERIFY(!window.navigator->deleteButton()->isEnabled());
    openRows(0);
    QVERIFY(window.navigator->insertButton()->isEnabled());
    QVERIFY(!window.navigator->deleteButton()->isEnabled());
    m_fx->query.append();
    QVERIFY(window.navigator->deleteButton()->isEnabled());
    m_fx->query.close();
    QVERIFY(!window.navigator->insertButton()->isEnabled());
}

QTEST_MAIN(DbCtrlGridTest)
#include "tst_dbctrlgrid.moc"
