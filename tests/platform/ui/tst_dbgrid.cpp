/*
 * Drives a DbGrid and its table model against a real query on the produto table, checking that
 * rows, marks, typed text and the current position travel both ways between them. A test typically
 * inserts rows with fill(), opens the query, binds the grid through the fixture's data source,
 * then acts through mouse, keys or model calls and reads the result back from the query, the model
 * or the table. The fixture in m_fx is the shared state and is rebuilt around every test run.
 * Query record numbers count from 1 while model rows count from 0, so record 3 is row 2.
 */
#include "DataSource.h"
#include "Database.h"
#include "DbGrid.h"
#include "Field.h"
#include "GridFooter.h"
#include "ProductQueryFixture.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"
#include "UpdateSql.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace korva;
using namespace korva::ui;

namespace {

// The model's rows in one line: cells joined by ",", rows by ";"; a check-box cell
// is "x" when ticked and "-" when not.
QString rowsText(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            // A valid check state is what marks a check-box cell; any other cell gives its display
            // text. That text may itself hold a comma, so a price of 1.5 under the Brazilian
            // locale adds "1,5" to the line and looks like two cells.
            const QVariant check = model.data(index, Qt::CheckStateRole);
            cells << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"))
                                      : model.data(index).toString());
        }
        rows << cells.join(u',');
    }
    return rows.join(u';');
}

GridColumn column(const QString &field, const QString &caption)
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    return c;
}

// The field name doubles as the caption, since no test here reads the title of a check-box column.
GridColumn checkColumn(const QString &field)
{
    GridColumn c = column(field, field);
    c.checkBox = true;
    return c;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table of rows for the test of the same name, which then runs once for each row.
class DbGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelFollowsTheQuery();
    void checkBoxColumnFlipsTheRowInMemoryOnly_data();
    void checkBoxColumnFlipsTheRowInMemoryOnly();
    void flipIsRefusedWhenThePostWouldWrite();
    void readOnlyCheckBoxDoesNotFlip_data();
    void readOnlyCheckBoxDoesNotFlip();
    void footerCountsWithTheLocalesSeparators_data();
    void footerCountsWithTheLocalesSeparators();
    void titleClickReportsTheColumn();
    void titleClickLeavesTheSortIndicator();
    void currentRowFollowsBothWays();
    void displayFormatAndAlignment();
    void rowTextColourComesFromTheCallback();
    void rowBackgroundColourComesFromTheCallback();
    void everyFieldIsAColumnWhenNoneIsConfigured();
    void nextColumnSkipsHiddenOnesAndWraps();
    void copyingTheRowsRunsNoScrollEvents();
    void typedCellTextIsPostedInMemory();
    void refusedCellTextKeepsItsEditorAndTheFocus();
    void rowsGoingAwayKeepTheFocusInTheGrid();
    void rowThatIsNotCompleteWaitsForItsOtherCells();

private:
    void fill(int rows);
    void showGrid(DbGrid &grid);
    QString table();

    // Owns the database, the query, its update statements, the data source and the scripted
    // message service for one test run. Grids are bound to its data source by pointer, so it has
    // to outlive them.
    std::unique_ptr<test::ProductQueryFixture> m_fx;
};

// The expected texts use a dot for thousands and a comma for decimals, and typed numbers such as
// "7,25" are read the same way. Setting the default locale here, before any fixture or grid
// exists, keeps the results independent of the machine's own settings.
void DbGridTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Runs before every test and before every data row, so changes to the table or to the query's
// settings never reach the next run. The query is left closed: tests choose whether the grid is
// bound before or after opening.
void DbGridTest::init()
{
    m_fx = std::make_unique<test::ProductQueryFixture>();
    m_fx->query.setObjectName(QStringLiteral("MainTable"));
    // The constant 0 named imprimir is a column of the result and not of the table. It gives the
    // tests a mark that can be flipped in a row although the update statement below has no place
    // for it.
    m_fx->query.setSql({QStringLiteral("select p.id, p.nome, p.preco, p.tipo, p.ativo, 0 imprimir"),
                        QStringLiteral("  from produto p"), QStringLiteral(" order by p.id")});
    // With cached updates a post stays in memory, which is what lets a check box flip without
    // touching the table. flipIsRefusedWhenThePostWouldWrite turns this off again before it opens
    // the query.
    m_fx->query.setCachedUpdates(true);
    // Real statements, as the list's query has: a flip must still write nothing.
    m_fx->update.modifySql() = {QStringLiteral("update produto set nome = :nome, preco = :preco, tipo = :tipo,"),
                                QStringLiteral(" ativo = :ativo where id = :OLD_id")};
    m_fx->query.setUpdateObject(&m_fx->update);
}

// A test's local grid is destroyed when the test function returns, which is before this slot runs.
// The data source is therefore still alive while the grid lets go of it.
void DbGridTest::cleanup()
{
    m_fx.reset();
}

// Rows 1..n: "Item n", price n + 0.5 (none for every tenth), type M, active when even.
void DbGridTest::fill(int rows)
{
    // The recursive part starts from an unconditional SELECT 1, so asking it for zero rows would
    // still insert one.
    if (rows == 0)
        return;
    m_fx->data.run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO produto SELECT i, 'Item ' || i, CASE WHEN i % 10 = 0 THEN NULL ELSE i + 0.5 END, 'M',"
        " 1 - i % 2, NULL FROM n;").arg(rows));
}

// Clicks are aimed with visualRect(), which needs a grid that is laid out, and key tests need a
// window that can hold the focus. The fixed size keeps the few rows and columns used for clicking
// inside the viewport.
void DbGridTest::showGrid(DbGrid &grid)
{
    grid.resize(500, 300);
    test::showActive(grid);
}

// Reads the stored rows with a statement of its own instead of through the query under test, so
// changes that are still cached there do not show. Comparing the text before and after an action
// proves that nothing was written.
QString DbGridTest::table()
{
    return m_fx->data.rows(QStringLiteral("select id, nome, preco, tipo, ativo from produto order by id"));
}

void DbGridTest::modelFollowsTheQuery()
{
    fill(3);
    DbGrid grid;
    // The tester listens to the model's signals for the whole test and fails it when an insert,
    // removal or reset breaks the rules of Qt's item models. It is created before the columns and
    // the source are set so that those changes are checked too.
    QAbstractItemModelTester tester(&grid.tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), checkColumn(QStringLiteral("IMPRIMIR"))});
    grid.setDataSource(&m_fx->source);
    QCOMPARE(grid.tableModel().rowCount(), 0);

    m_fx->query.open();
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("Item 1,-;Item 2,-;Item 3,-"));
    // The appended row appears in the model before it is posted: with three rows loaded it becomes
    // row 3, and it is the current one.
    m_fx->query.append();
    QCOMPARE(grid.tableModel().rowCount(), 4);
    QCOMPARE(grid.tableModel().currentRow(), 3);
    m_fx->query.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("Novo"));
    m_fx->query.post();
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("Item 1,-;Item 2,-;Item 3,-;Novo,-"));
    // Cancelling an insert has to take its row out of the model again, so the count returns to 4
    // instead of staying at 5.
    m_fx->query.append();
    m_fx->query.cancel();
    QCOMPARE(grid.tableModel().rowCount(), 4);
    m_fx->query.moveTo(2);
    m_fx->query.deleteRow();
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("Item 1,-;Item 3,-;Novo,-"));
    grid.tableModel().toggleCheck(0, 1);
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("Item 1,x;Item 3,-;Novo,-"));
    // Dropping the cached changes undoes three kinds at once: the inserted "Novo" goes, the
    // deleted "Item 2" comes back in its place and the tick on "Item 1" is cleared.
    m_fx->query.cancelUpdates();
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("Item 1,-;Item 2,-;Item 3,-"));
    m_fx->query.close();
    QCOMPARE(grid.tableModel().rowCount(), 0);
    m_fx->query.open();
    QCOMPARE(grid.tableModel().rowCount(), 3);
}

// The first row flips a column that exists in the result alone, the second one a real column with
// an update statement behind it. The expected marks follow from the data: imprimir starts at 0
// everywhere, while ativo is 1 for even ids, which gives "-,x,-".
void DbGridTest::checkBoxColumnFlipsTheRowInMemoryOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::newRow("mark-of-the-list") << "IMPRIMIR" << "-,-,-";
    QTest::newRow("column-of-the-table") << "ATIVO" << "-,x,-";
}

void DbGridTest::checkBoxColumnFlipsTheRowInMemoryOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    fill(3);
    const QString tableBefore = table();
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), checkColumn(field)});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QSignalSpy toggled(&grid, &DbGrid::checkToggled);
    auto marks = [&] {
        QStringList m;
        for (int r = 0; r < 3; ++r)
            m << (grid.tableModel().isChecked(r, 1) ? QStringLiteral("x") : QStringLiteral("-"));
        return m.join(u',');
    };
    QCOMPARE(marks(), before);

    // The click lands on row 2 while the query stands on record 1, so one click has to do two
    // things: move the query to record 3 and flip the mark there. The state is Browse afterwards
    // because the flip is posted at once.
    const QRect cell = grid.visualRect(grid.tableModel().index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_fx->query.recNo(), 3);
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
    QCOMPARE(m_fx->query.fieldByName(field).asString(), QStringLiteral("1"));
    QCOMPARE(toggled.count(), 1);
    // The first argument of the signal is the model row, counted from 0.
    QCOMPARE(toggled[0][0].toInt(), 2);

    QTest::keyClick(&grid, Qt::Key_Space); // the current cell flips back
    QCOMPARE(m_fx->query.fieldByName(field).asString(), QStringLiteral("0"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(0, 1)).center());
    QCOMPARE(m_fx->query.recNo(), 1);
    QCOMPARE(m_fx->query.fieldByName(field).asString(), QStringLiteral("1"));

    // The two sides of the rule are checked together: the query holds changes waiting to be
    // applied, yet the table reads as it did before the first click and no message was shown.
    QVERIFY(m_fx->query.updatesPending());
    QCOMPARE(table(), tableBefore);
    QVERIFY(m_fx->ui.messages().shown().isEmpty());
}

// Without cached updates the post behind a flip would run the update statement straight away. The
// grid then refuses: it shows one message naming cached updates, and both the field and the table
// keep their values.
void DbGridTest::flipIsRefusedWhenThePostWouldWrite()
{
    fill(2);
    const QString tableBefore = table();
    // Switched off before open(), so the rows are loaded in the mode the test is about.
    m_fx->query.setCachedUpdates(false);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), checkColumn(QStringLiteral("ATIVO"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(0, 1)).center());
    QCOMPARE(m_fx->ui.messages().shown().size(), 1);
    QVERIFY(m_fx->ui.messages().shown()[0].text.contains(QStringLiteral("cached updates")));
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("0"));
    QCOMPARE(table(), tableBefore);
}

void DbGridTest::readOnlyCheckBoxDoesNotFlip_data()
{
    QTest::addColumn<bool>("wholeGrid");
    QTest::newRow("column") << false;
    QTest::newRow("grid") << true;
}

void DbGridTest::readOnlyCheckBoxDoesNotFlip()
{
    QFETCH(bool, wholeGrid);
    fill(2);
    m_fx->query.open();
    DbGrid grid;
    GridColumn mark = checkColumn(QStringLiteral("IMPRIMIR"));
    // Exactly one of the two switches is on in each run: the column's own for "column", the grid's
    // for "grid". Either one alone has to block the flip.
    mark.readOnly = !wholeGrid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), mark});
    grid.setReadOnly(wholeGrid);
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(1, 1)).center());
    // A read-only cell still takes part in navigation: the click moves the query to record 2 and
    // leaves the mark at 0.
    QCOMPARE(m_fx->query.recNo(), 2);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("imprimir")).asString(), QStringLiteral("0"));
    QVERIFY(!m_fx->query.updatesPending());
    // A click on a read-only mark is ignored quietly, but a direct call to toggleCheck() for the
    // same cell throws, so callers in code must check first.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.tableModel().toggleCheck(1, 1));
}

void DbGridTest::footerCountsWithTheLocalesSeparators_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("prices");
    QTest::newRow("empty") << 0 << "Total:0" << "Total:0";
    QTest::newRow("three") << 3 << "Total:3" << "Total:3";
    // The footer counts the values that are not null, not the rows. Of 1234 rows, the 123 whose
    // number divides by ten have no price, which leaves 1111 and prints as "1.111" beside "1.234"
    // for the names.
    QTest::newRow("thousands-and-nulls") << 1234 << "Total:1.234" << "Total:1.111";
}

void DbGridTest::footerCountsWithTheLocalesSeparators()
{
    QFETCH(int, rows);
    QFETCH(QString, names);
    QFETCH(QString, prices);
    fill(rows);
    DbGrid grid;
    GridColumn name = column(QStringLiteral("NOME"), QStringLiteral("Nome"));
    // The text before the number pattern is kept as it stands, and ",0" asks for a whole number
    // with thousands separators. A column with no footer format, such as TIPO below, gives an
    // empty text.
    name.footerFormat = QStringLiteral("Total:,0");
    GridColumn price = column(QStringLiteral("PRECO"), QStringLiteral("Preço"));
    price.footerFormat = QStringLiteral("Total:,0");
    grid.setColumns({name, price, column(QStringLiteral("TIPO"), QStringLiteral("Tipo"))});
    grid.setDataSource(&m_fx->source);
    m_fx->query.open();
    showGrid(grid);
    QCOMPARE(grid.footerText(0), names);
    QCOMPARE(grid.footerText(1), prices);
    QCOMPARE(grid.footerText(2), QString());
    const auto *footer = grid.findChild<GridFooter *>(QStringLiteral("Footer"));
    QVERIFY(footer && footer->isVisible());
    // The footer must lie wholly below the viewport, so that it does not cover the last visible
    // rows.
    QVERIFY(footer->geometry().top() > grid.viewport()->geometry().bottom());
}

void DbGridTest::titleClickReportsTheColumn()
{
    fill(3);
    m_fx->query.open();
    m_fx->query.moveTo(2);
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("ID"), QStringLiteral("Id")), column(QStringLiteral("NOME"), QStringLiteral("Nome")),
                     column(QStringLiteral("TIPO"), QStringLiteral("Tipo"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QSignalSpy clicked(&grid, &DbGrid::titleClicked);
    QHeaderView *header = grid.horizontalHeader();
    // The middle of the third title, in the coordinates of the header's viewport. A header view is
    // a scroll area, so the click has to be sent to that viewport and not to the header itself.
    const QPoint title(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked[0][0].toInt(), 2);
    // A title click is a report and nothing more: the selected column stays at 0 and the query
    // stays on record 2, although the third title was clicked.
    QCOMPARE(grid.selectedIndex(), 0);
    QCOMPARE(m_fx->query.recNo(), 2);
}

// The header's own turn of the sort indicator is undone: whoever handles the title
// click reads the order it set itself and sets the next one.
void DbGridTest::titleClickLeavesTheSortIndicator()
{
    fill(3);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("ID"), QStringLiteral("Id")), column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QHeaderView *header = grid.horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(1, Qt::AscendingOrder);
    QList<Qt::SortOrder> seen;
    // The handler runs during the click, so it records the order a real handler would find. Qt's
    // header flips the order when the section that already carries the indicator is clicked; if
    // that flip were left in place, Descending would turn up in the list.
    connect(&grid, &DbGrid::titleClicked, &grid, [&] { seen << header->sortIndicatorOrder(); });
    const QPoint title(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(seen, QList<Qt::SortOrder>({Qt::AscendingOrder, Qt::AscendingOrder}));
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

void DbGridTest::currentRowFollowsBothWays()
{
    fill(4);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("ID"), QStringLiteral("Id")), column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QCOMPARE(grid.currentIndex().row(), 0);
    // From query to grid: record 3 selects row 2. The clicks and keys below test the opposite
    // direction.
    m_fx->query.moveTo(3);
    QCOMPARE(grid.currentIndex().row(), 2);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(0, 1)).center());
    QCOMPARE(m_fx->query.recNo(), 1);
    QCOMPARE(grid.selectedIndex(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(m_fx->query.recNo(), 2);
    m_fx->query.last();
    QCOMPARE(grid.currentIndex(), grid.tableModel().index(3, 1)); // the selected column stays
}

void DbGridTest::displayFormatAndAlignment()
{
    fill(1);
    m_fx->data.run(QStringLiteral("UPDATE produto SET preco = 1234.5"));
    m_fx->query.open();
    // The same price is shown in two columns. The first has a format of its own, which wins and
    // gives "1.234,5000"; the second has none and falls back to the field's format, which gives
    // "1.234,50".
    m_fx->query.fieldByName(QStringLiteral("preco")).setDisplayFormat(QStringLiteral(",0.00"));
    DbGrid grid;
    GridColumn own = column(QStringLiteral("PRECO"), QStringLiteral("Fator"));
    own.displayFormat = QStringLiteral(",0.0000");
    own.alignment = Qt::AlignRight;
    grid.setColumns({own, column(QStringLiteral("PRECO"), QStringLiteral("Preço"))});
    grid.setDataSource(&m_fx->source);
    const QueryTableModel &model = grid.tableModel();
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("1.234,5000"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1.234,50"));
    // The column asks for AlignRight alone and the model adds the vertical centring. The title
    // does not follow the column's alignment and stays centred.
    QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fator"));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
}

void DbGridTest::rowTextColourComesFromTheCallback()
{
    fill(3);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&m_fx->source);
    // The callback gets the model and a row and may read fields that are not grid columns: ativo
    // is not shown here. An invalid QColor means no colour of its own, so row 1 (id 2, active)
    // returns no foreground value at all, while rows 0 and 2 are red.
    grid.setRowTextColor([](const QueryTableModel &model, int row) {
        return model.value(row, QStringLiteral("ativo")).toInt() == 1 ? QColor() : QColor(Qt::red);
    });
    const QueryTableModel &model = grid.tableModel();
    QCOMPARE(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model.data(model.index(1, 0), Qt::ForegroundRole).isValid());
    QCOMPARE(model.data(model.index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

void DbGridTest::rowBackgroundColourComesFromTheCallback()
{
    fill(3);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&m_fx->source);
    // The spy is attached after the source is bound, so the loading of the rows is not counted and
    // the single signal belongs to setting the callback. That signal names the background role
    // alone, so views are told to repaint nothing else.
    QSignalSpy changed(&grid.tableModel(), &QAbstractItemModel::dataChanged);
    grid.setRowBackgroundColor([](const QueryTableModel &model, int row) {
        return row == model.currentRow() ? QColor(10, 36, 106) : QColor();
    });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Qt::BackgroundRole});
    const QueryTableModel &model = grid.tableModel();
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(10, 36, 106));
    QVERIFY(!model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    // The callback depends on the current row, so the colour is worked out anew whenever it is
    // asked for: after the move row 0 has none and row 1 has it.
    m_fx->query.moveTo(2);
    QVERIFY(!model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(10, 36, 106));
    QVERIFY(!model.data(model.index(1, 0), Qt::ForegroundRole).isValid()); // the text keeps its own colour
}

void DbGridTest::everyFieldIsAColumnWhenNoneIsConfigured()
{
    fill(2);
    DbGrid grid;
    grid.setDataSource(&m_fx->source);
    // With no columns configured and the query closed there are no fields to take them from, so
    // the count is 0 until open() brings the six fields of the select.
    QCOMPARE(grid.tableModel().columnCount(), 0);
    m_fx->query.open();
    QCOMPARE(grid.tableModel().columnCount(), 6);
    QCOMPARE(grid.tableModel().headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("NOME"));
    QCOMPARE(grid.column(5).fieldName.toUpper(), QStringLiteral("IMPRIMIR"));
    // The first row reads as six cells: 1, Item 1, the price "1,5", M, 0 and 0. Unticked marks
    // appear as 0 because columns made from the fields are plain text, not check boxes.
    QCOMPARE(rowsText(grid.tableModel()), QStringLiteral("1,Item 1,1,5,M,0,0;2,Item 2,2,5,M,1,0"));
}

void DbGridTest::nextColumnSkipsHiddenOnesAndWraps()
{
    fill(2);
    m_fx->query.open();
    m_fx->query.moveTo(2);
    DbGrid grid;
    GridColumn hidden = column(QStringLiteral("ID"), QString());
    hidden.hidden = true;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), hidden, column(QStringLiteral("TIPO"), QStringLiteral("Tipo")),
                     column(QStringLiteral("PRECO"), QStringLiteral("Preço"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QStringList visited;
    // The index is noted before each step, so four passes show three steps: 0 to 2 over the hidden
    // column 1, 2 to 3, and from the last column back to 0. The row does not advance on the wrap.
    for (int i = 0; i < 4; ++i) {
        visited << QString::number(grid.selectedIndex());
        grid.selectNextColumn();
    }
    QCOMPARE(visited.join(u','), QStringLiteral("0,2,3,0"));
    QCOMPARE(grid.currentIndex().row(), 1);
    QCOMPARE(m_fx->query.recNo(), 2);
}

void DbGridTest::copyingTheRowsRunsNoScrollEvents()
{
    fill(5);
    int scrolls = 0;
    // Loading the grid means walking over all rows, and each move could fire this handler. The
    // counter shows that it fires once for each real change of position and not for the copying.
    m_fx->query.afterScroll = [&](db::Query &) { ++scrolls; };
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&m_fx->source);
    m_fx->query.open(); // the query's own event: one
    QCOMPARE(scrolls, 1);
    QCOMPARE(m_fx->query.recNo(), 1);
    m_fx->query.moveTo(4);
    QCOMPARE(scrolls, 2);
    m_fx->query.deleteRow(); // the query's own event again, and the grid copies the rows anew
    QCOMPARE(scrolls, 3);
    // Deleting record 4 of 5 leaves the query on number 4, which is now the former fifth row. The
    // copy made by the grid has to come back to that position.
    QCOMPARE(m_fx->query.recNo(), 4);
    QCOMPARE(grid.tableModel().rowCount(), 4);
    QVERIFY(bool(m_fx->query.afterScroll));
}

void DbGridTest::typedCellTextIsPostedInMemory()
{
    fill(2);
    const QString tableBefore = table();
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), column(QStringLiteral("PRECO"), QStringLiteral("Preço"))});
    grid.setDataSource(&m_fx->source);
    QueryTableModel &model = grid.tableModel();
    // Writing to row 1 first moves the query to record 2, then edits and posts it, so the state is
    // Browse again. "7,25" is read with the decimal comma and stored as 7.25.
    QVERIFY(model.setData(model.index(1, 1), QStringLiteral("7,25")));
    QCOMPARE(m_fx->query.recNo(), 2);
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), 7.25);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("7,25"));
    // Text that cannot be converted makes setData() return false and shows one message. The edit
    // it had begun is given up as well, so the query is not left in the Edit state.
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("sete")));
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("'sete' não é um número válido")});
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
    QCOMPARE(table(), tableBefore);
}

// Typed text that is no price: the editor stays open on its cell with the text, the
// keys typed next go into it, and the corrected text is written.
void DbGridTest::refusedCellTextKeepsItsEditorAndTheFocus()
{
    fill(2);
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), column(QStringLiteral("PRECO"), QStringLiteral("Preço"))});
    grid.setDataSource(&m_fx->source);
    showGrid(grid);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.tableModel().index(1, 1)).center());
    // The focused widget is looked up again for every key, because the first key goes to the grid
    // and opens the editor, and the following ones must go to that editor.
    const auto typeToFocus = [](const QString &text) {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), char(ch.unicode()));
    };
    typeToFocus(QStringLiteral("sete"));
    // Tab would normally write the text and move to another cell. The refusal has to stop both, so
    // the focused widget is still a line edit inside the viewport and the current cell is
    // unchanged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && grid.viewport()->isAncestorOf(editor));
    QCOMPARE(editor->text(), QStringLiteral("sete"));
    QCOMPARE(grid.currentIndex(), grid.tableModel().index(1, 1));
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("'sete' não é um número válido")});
    // The field ends up as 7, so the new key replaced the refused text; appended to it, "sete7"
    // would have been refused again.
    typeToFocus(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor writes its text on Enter through a queued call.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), &grid);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), 7.0);
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
}

// The query is read again while a cell is being typed: its editor goes, and the focus
// stays in the grid instead of passing to the next control of the window.
void DbGridTest::rowsGoingAwayKeepTheFocusInTheGrid()
{
    fill(2);
    m_fx->query.open();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // First in the focus chain, as a window's first field is: the chain passes from
    // the grid's editor, created last, back to it.
    auto *next = new QLineEdit(&window);
    auto *grid = new DbGrid(&window);
    grid->setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid->setDataSource(&m_fx->source);
    layout->addWidget(grid);
    layout->addWidget(next);
    window.resize(400, 300);
    test::showActive(window);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->tableModel().index(0, 0)).center());
    QTest::keyClick(QApplication::focusWidget(), 'x');
    QVERIFY(grid->viewport()->isAncestorOf(QApplication::focusWidget()));
    // Reading the rows again destroys the open editor while it has the focus. Qt then hands the
    // focus on along the chain, which is why the grid has to claim it back.
    m_fx->query.refresh();
    QCOMPARE(QApplication::focusWidget(), grid);
    // This key must land in the grid; had the focus slipped to the plain edit box, its text would
    // be "y".
    QTest::keyClick(QApplication::focusWidget(), 'y');
    QCOMPARE(next->text(), QString());
}

// A row the owner does not call complete stays in insert while its cells are typed.
void DbGridTest::rowThatIsNotCompleteWaitsForItsOtherCells()
{
    m_fx->query.open();
    DbGrid grid;
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), column(QStringLiteral("PRECO"), QStringLiteral("Preço"))});
    grid.setDataSource(&m_fx->source);
    // The condition is asked after a cell is written. Typing the price first leaves nome null, so
    // the row stays in Insert; once "Mesa" is typed the condition holds and the row is posted.
    grid.tableModel().setPostsRowWhen([](const db::Query &q) { return !q.fieldByName(QStringLiteral("nome")).isNull(); });
    m_fx->query.append();
    QueryTableModel &model = grid.tableModel();
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("3,5")));
    QCOMPARE(m_fx->query.state(), db::Query::State::Insert);
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Mesa")));
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
    // These are two cells, "Mesa" and the price "3,5", so the value typed before the post was
    // kept.
    QCOMPARE(rowsText(model), QStringLiteral("Mesa,3,5"));
}

// Creates the application object the widgets need and runs the slots. The class with Q_OBJECT is
// defined in a source file, so the generated moc code has to be included below it.
QTEST_MAIN(DbGridTest)
#include "tst_dbgrid.moc"
