/*
 * Drives a grid over an editable query through scripted user actions and checks that the model's
 * rows, marks, current row and footer follow the query. init() builds a new database, query and
 * data source before a test row runs, and cleanup() takes them down again. The tests first call
 * fill() and open the query, then attach a grid. The two table-driven tests split their script at
 * semicolons and hand the pieces to run(), and the main one calls compareWithQuery() after each
 * piece. Updates are cached, so the grid and the database table are expected to differ until an
 * "apply" step.
 */
#include "DataSource.h"
#include "Database.h"
#include "DbGrid.h"
#include "Field.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"
#include "UiTestDatabase.h"
#include "UpdateSql.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace korva;
using namespace korva::ui;

namespace {

GridColumn column(const QString &field, const QString &caption)
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    return c;
}

// Names and marks as the grid shows them: "name,x" for a ticked row, "name,-" for
// one that is not; rows joined by ";".
QString shownRows(const QueryTableModel &model)
{
    // Relies on the column order set by showGrid(): the name in column 0 and the mark in column 1.
    // An empty mark converts to 0, which is Qt::Unchecked, so a new row whose mark was never set
    // shows as "-".
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QVariant mark = model.data(model.index(r, 1), Qt::CheckStateRole);
        rows << model.data(model.index(r, 0)).toString() + u','
                    + (mark.toInt() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
    }
    return rows.join(u';');
}

// The names the grid shows for rows that may already be gone from the query.
QString shownNames(const QueryTableModel &model, int rows)
{
    QStringList names;
    for (int r = 0; r < rows; ++r)
        names << model.value(r, QStringLiteral("nome")).toString();
    return names.join(u';');
}

} // namespace

class QueryTableModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridShowsWhatTheQueryHolds_data();
    void gridShowsWhatTheQueryHolds();
    void rowsKeepTheirPlacesUntilTheChangeIsAnnounced_data();
    void rowsKeepTheirPlacesUntilTheChangeIsAnnounced();
    void aValueChangeRepaintsOnlyItsRow();
    void closedQueryAndRowsBeyondShowNothing();

private:
    void fill(int rows);
    void showGrid(DbGrid &grid);
    void run(DbGrid &grid, const QString &step);
    void compareWithQuery(const DbGrid &grid);

    // The later members hold raw pointers to earlier ones, so cleanup() resets them in an explicit
    // order.
    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<test::UiTestDatabase> m_data;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::UpdateSql> m_update;
    std::unique_ptr<db::DataSource> m_source;
};

void QueryTableModelTest::initTestCase()
{
    // The price 3.5 is expected as "3,5" further down, so the decimal comma must not depend on the
    // locale of the machine running the test.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void QueryTableModelTest::init()
{
    m_ui = std::make_unique<ScriptedUiServices>();
    m_data = std::make_unique<test::UiTestDatabase>();
    m_query = std::make_unique<db::Query>(&m_data->db());
    // Ordering by id makes row n hold the record with id n after fill(), which the scripts count
    // on when they name rows by number.
    m_query->setSql({QStringLiteral("select p.id, p.nome, p.preco, p.ativo from produto p order by p.id")});
    // Posted rows stay in the query until applyUpdates(), which is why the scripts without "apply"
    // expect an unchanged table.
    m_query->setCachedUpdates(true);
    m_update = std::make_unique<db::UpdateSql>();
    // The query does not select tipo, so the insert supplies a fixed 'M' in its place.
    m_update->insertSql() = {QStringLiteral("insert into produto (id, nome, preco, tipo, ativo)"),
                             QStringLiteral(" values (:id, :nome, :preco, 'M', :ativo)")};
    m_update->modifySql() = {QStringLiteral("update produto set nome = :nome, preco = :preco, ativo = :ativo"),
                             QStringLiteral(" where id = :OLD_id")};
    m_update->deleteSql() = {QStringLiteral("delete from produto where id = :OLD_id")};
    m_query->setUpdateObject(m_update.get());
    m_source = std::make_unique<db::DataSource>();
    m_source->setDataSet(m_query.get());
}

void QueryTableModelTest::cleanup()
{
    // The source points at the query, and the query at both the update object and the database, so
    // whatever holds a pointer goes before what it points to.
    m_source.reset();
    m_query.reset();
    m_update.reset();
    m_data.reset();
    m_ui.reset();
}

// Rows 1..n: "Item n", price n + 0.5, active when even.
void QueryTableModelTest::fill(int rows)
{
    // Counts i from 1 up to the given number; the first SELECT always gives one row, so 0 would
    // still insert one. The active flag is 1 - i % 2: row 2 gives 1 and row 3 gives 0. The space
    // in "% 2" keeps arg() from taking it for a placeholder. The INSERT names no columns, so its
    // six values must match the table's column order.
    m_data->run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               " INSERT INTO produto SELECT i, 'Item ' || i, i + 0.5, 'M', 1 - i % 2, NULL FROM n;")
                    .arg(rows));
}

// The order name, mark, price is fixed for the whole test class: shownRows() and the "tick" step
// use column 1 as the mark, and footerText(2) reads the price footer.
void QueryTableModelTest::showGrid(DbGrid &grid)
{
    // Captioned columns name their fields in upper case while the query selects them in lower
    // case, so these tests also need the lookup by name to ignore case.
    GridColumn mark = column(QStringLiteral("ATIVO"), QStringLiteral("Ativo"));
    mark.checkBox = true;
    GridColumn price = column(QStringLiteral("PRECO"), QStringLiteral("Preço"));
    price.footerFormat = QStringLiteral("Total:,0");
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome")), mark, price});
    grid.setDataSource(m_source.get());
    grid.resize(500, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    // The "tick" step clicks at a cell's position on the screen, so the window has to be up first.
    // A failed check returns from this helper only, and the caller goes on.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
}

// One step of a script: "move N", "insert", "append", "edit", "post", "cancel",
// "delete", "name TEXT", "price N|-", "ativo N", "tick N" (a click on the mark of
// row N), "reload" (the grid reads its columns again), "apply" (write and commit
// the cached updates), "undo" (cancel them). Rows count from 1.
void QueryTableModelTest::run(DbGrid &grid, const QString &step)
{
    const QString verb = step.section(u' ', 0, 0);
    // Takes everything after the first space, so a name may itself contain spaces, but not a
    // semicolon, since the scripts are split there.
    const QString arg = step.section(u' ', 1);
    db::Query &q = *m_query;
    // "price -" stores an empty QVariant, which makes the price null and takes the row out of the
    // footer's count. "tick 2" clicks the centre of model cell (1, 1), as the model counts rows
    // from 0. "reload" gives the grid its own columns back, so it rebuilds them even in the middle
    // of an edit.
    if (verb == u"move")
        q.moveTo(arg.toInt());
    else if (verb == u"insert")
        q.insert();
    else if (verb == u"append")
        q.append();
    else if (verb == u"edit")
        q.edit();
    else if (verb == u"post")
        q.post();
    else if (verb == u"cancel")
        q.cancel();
    else if (verb == u"delete")
        q.deleteRow();
    else if (verb == u"name")
        q.fieldByName(QStringLiteral("nome")).setValue(arg);
    else if (verb == u"price")
        q.fieldByName(QStringLiteral("preco")).setValue(arg == u"-" ? QVariant() : QVariant(arg.toDouble()));
    else if (verb == u"ativo")
        q.fieldByName(QStringLiteral("ativo")).setValue(arg.toInt());
    else if (verb == u"tick")
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.tableModel().index(arg.toInt() - 1, 1)).center());
    else if (verb == u"reload")
        grid.setColumns(grid.tableModel().configuredColumns());
    else if (verb == u"apply") {
        q.applyUpdates();
        q.commitUpdates();
    } else if (verb == u"undo")
        q.cancelUpdates();
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    // repaint() paints at once, whereas update() would wait for the event loop and could merge
    // several steps into one paint.
    grid.viewport()->repaint(); // the view reads the cells it shows in every state
}

// Every cell, mark and the current row against what the query holds.
void QueryTableModelTest::compareWithQuery(const DbGrid &grid)
{
    const QueryTableModel &model = grid.tableModel();
    const db::Query &q = *m_query;
    // Compared first because the loops below use the model's row numbers to read the query.
    QCOMPARE(model.rowCount(), q.recordCount());
    // The query counts records from 1 and the model from 0, so record 2 must be model row 1. The
    // view's own current index has to agree too.
    QCOMPARE(model.currentRow(), q.recNo() - 1);
    QCOMPARE(grid.currentIndex().row(), q.recNo() - 1);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            // Looked up by name because the orders differ: the grid shows name, mark, price, while
            // the query selects id, name, price, mark.
            const QVariant held = q.rowValue(r, q.fieldByName(model.columns()[c].fieldName).index());
            QCOMPARE(model.data(model.index(r, c), Qt::EditRole).toString(), db::Field::textOf(held));
            // A mark counts as set only when the value's text is "1", so 0 and null both read as
            // not ticked.
            if (model.columns()[c].checkBox)
                QCOMPARE(model.isChecked(r, c), db::Field::textOf(held) == u"1");
        }
}

void QueryTableModelTest::gridShowsWhatTheQueryHolds_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("priced"); // rows with a price, as the footer counts them
    QTest::addColumn<QString>("table"); // names in the database afterwards
    QTest::addColumn<int>("pricedInTable");

    // Only Item 2 is ticked, since fill() marks the even rows active.
    const QString read = QStringLiteral("Item 1,-;Item 2,x;Item 3,-");
    const QString names = QStringLiteral("Item 1;Item 2;Item 3");
    // Inserting at record 2 pushes Item 2 to third place. Nothing is posted, so the row shown
    // comes from the edit buffer; it has no price, so the footer stays at 3.
    QTest::newRow("insert-shows-the-buffer") << "move 2;insert;name Novo;ativo 1"
                                             << "Item 1,-;Novo,x;Item 2,x;Item 3,-" << 3 << names << 3;
    QTest::newRow("insert-priced") << "move 2;insert;name Novo;price 9" << "Item 1,-;Novo,-;Item 2,x;Item 3,-" << 4
                                   << names << 3;
    // No step sets an id. The grid keeps the new row where it was inserted, second, while the
    // table read by id lists it last.
    QTest::newRow("insert-posted-and-written") << "move 2;insert;name Novo;price 9;post;apply"
                                               << "Item 1,-;Novo,-;Item 2,x;Item 3,-" << 4
                                               << "Item 1;Item 2;Item 3;Novo" << 4;
    QTest::newRow("insert-cancelled") << "move 2;insert;name Novo;price 9;cancel" << read << 3 << names << 3;
    // Deleting a row that was never posted must end the same way as cancelling it.
    QTest::newRow("insert-deleted") << "move 2;insert;name Novo;delete" << read << 3 << names << 3;
    QTest::newRow("append") << "append;name Novo;ativo 1" << read + ";Novo,x" << 3 << names << 3;
    QTest::newRow("append-cancelled") << "append;name Novo;cancel" << read << 3 << names << 3;
    // B is still being edited when "apply" runs, yet it is expected in the table, so applying has
    // to post the open row first. Only B has a price, hence 4.
    QTest::newRow("append-twice-written") << "append;name A;post;append;name B;price 1;apply"
                                          << read + ";A,-;B,-" << 4 << "Item 1;Item 2;Item 3;A;B" << 4;
    // The footer counts the two rows left in the query, while the table still has all three.
    QTest::newRow("delete") << "move 2;delete" << "Item 1,-;Item 3,-" << 2 << names << 3;
    QTest::newRow("delete-written") << "move 2;delete;apply" << "Item 1,-;Item 3,-" << 2 << "Item 1;Item 3" << 2;
    // Undo has to bring back both the deleted row and the old name of a row changed and posted
    // after the deletion.
    QTest::newRow("delete-undone") << "move 2;delete;move 1;edit;name Outro;post;undo" << read << 3 << names << 3;
    QTest::newRow("edit-shows-the-buffer") << "move 2;edit;name Outro;ativo 0;price -"
                                           << "Item 1,-;Outro,-;Item 3,-" << 2 << names << 3;
    QTest::newRow("edit-cancelled") << "move 2;edit;name Outro;ativo 0;price -;cancel" << read << 3 << names << 3;
    // The edit leaves the mark alone, so Outro keeps the tick of Item 2.
    QTest::newRow("edit-posted-and-written") << "move 2;edit;name Outro;price -;post;apply"
                                             << "Item 1,-;Outro,x;Item 3,-" << 2 << "Item 1;Outro;Item 3" << 2;
    QTest::newRow("reload-while-editing") << "move 3;edit;name Outro;reload" << "Item 1,-;Item 2,x;Outro,-" << 3
                                          << names << 3;
    // Reading the columns again must keep the unposted row, its place and the name typed into it.
    QTest::newRow("reload-while-inserting") << "move 2;insert;name Novo;reload"
                                            << "Item 1,-;Novo,-;Item 2,x;Item 3,-" << 3 << names << 3;
    QTest::newRow("reload-while-inserting-cancelled") << "move 2;insert;name Novo;reload;cancel" << read << 3 << names
                                                      << 3;
    QTest::newRow("reload-while-inserting-written") << "move 1;insert;name Novo;reload;post;apply"
                                                    << "Novo,-;Item 1,-;Item 2,x;Item 3,-" << 3
                                                    << "Item 1;Item 2;Item 3;Novo" << 3;
    // The second click on row 2 takes back the first, so it ends ticked as it began.
    QTest::newRow("ticks") << "tick 1;tick 2;tick 2;tick 3" << "Item 1,x;Item 2,x;Item 3,x" << 3 << names << 3;
    // After the insert, row 2 is Novo and row 3 is Item 2. The clicks must reach the shifted rows:
    // Novo goes from 0 to ticked, Item 2 from 1 to not ticked.
    QTest::newRow("tick-after-insert") << "move 2;insert;name Novo;ativo 0;post;tick 2;tick 3"
                                       << "Item 1,-;Novo,x;Item 2,-;Item 3,-" << 3 << names << 3;
    // The click lands on another row during an edit: the new name in row 1 must survive, and row 3
    // still gets its tick.
    QTest::newRow("tick-while-editing-posts-first") << "move 1;edit;name Outro;tick 3" << "Outro,-;Item 2,x;Item 3,x"
                                                    << 3 << names << 3;
    QTest::newRow("ticks-undone") << "tick 1;tick 3;undo" << read << 3 << names << 3;
}

void QueryTableModelTest::gridShowsWhatTheQueryHolds()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    QFETCH(int, priced);
    QFETCH(QString, table);
    QFETCH(int, pricedInTable);
    fill(3);
    m_query->open();
    DbGrid grid;
    // Attached before the grid gets its columns and data, so the tester watches the model through
    // the setup as well as the steps.
    QAbstractItemModelTester tester(&grid.tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    showGrid(grid);
    for (const QString &step : steps.split(u';')) {
        run(grid, step);
        compareWithQuery(grid);
        // A failed QCOMPARE in a helper only leaves that helper. Without this check the script
        // would run on, and the report would not tell which step broke.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after ") + step));
    }
    QCOMPARE(shownRows(grid.tableModel()), shown);
    QCOMPARE(grid.footerText(2), QStringLiteral("Total:%1").arg(priced));
    // Read from the database and not through the query, so changes still waiting in the cache do
    // not show here.
    QCOMPARE(m_data->rows(QStringLiteral("select nome from produto order by id")), table);
    QCOMPARE(m_data->rows(QStringLiteral("select count(preco) from produto")).toInt(), pricedInTable);
    QVERIFY(m_ui->messages().shown().isEmpty());
}

void QueryTableModelTest::rowsKeepTheirPlacesUntilTheChangeIsAnnounced_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("before"); // the names read while the grid has not yet heard
    QTest::addColumn<QString>("after");
    // The query has four records when the other observer reads, but the grid still shows its three
    // old ones in their places. The new row, with an empty name, appears only afterwards.
    QTest::newRow("insert") << "move 2;insert" << "Item 1;Item 2;Item 3" << "Item 1;;Item 2;Item 3";
    QTest::newRow("insert-first") << "move 1;insert" << "Item 1;Item 2;Item 3" << ";Item 1;Item 2;Item 3";
    QTest::newRow("append") << "append" << "Item 1;Item 2;Item 3" << "Item 1;Item 2;Item 3;";
    // The query has one row less already: the row past its end reads as empty.
    QTest::newRow("delete-last") << "move 3;delete" << "Item 1;Item 2;" << "Item 1;Item 2";
    // The model still counts three rows, but the values have already moved up: rows 0 and 1 read
    // Item 2 and Item 3, and row 2 reads as empty.
    QTest::newRow("delete-first") << "move 1;delete" << "Item 2;Item 3;" << "Item 2;Item 3";
    // The reading taken at the cancel is the one compared. The grid still counts four rows from
    // the insert while the query is back to three, so the last name is empty.
    QTest::newRow("insert-cancelled") << "move 2;insert;cancel" << "Item 1;Item 2;Item 3;" << "Item 1;Item 2;Item 3";
}

// Another observer of the query hears of a change before the grid does and reads the
// grid's rows meanwhile.
void QueryTableModelTest::rowsKeepTheirPlacesUntilTheChangeIsAnnounced()
{
    QFETCH(QString, steps);
    QFETCH(QString, before);
    QFETCH(QString, after);
    fill(3);
    m_query->open();
    // Attached before the grid's own source so that it is notified first. The shared m_source
    // would not do for the grid, as init() attached it to the query earlier still.
    db::DataSource first;
    first.setDataSet(m_query.get());
    DbGrid grid;
    QueryTableModel &model = grid.tableModel();
    db::DataSource second;
    second.setDataSet(m_query.get());
    grid.setColumns({column(QStringLiteral("NOME"), QStringLiteral("Nome"))});
    grid.setDataSource(&second);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList seen;
    // Asks the model for its count at this moment, which is the count from before the change.
    connect(&first, &db::DataSource::layoutChanged, this, [&] { seen << shownNames(model, model.rowCount()); });
    for (const QString &step : steps.split(u';'))
        run(grid, step);
    // last() must not be called on an empty list, and an empty list would mean that the observer
    // was never notified.
    QVERIFY(!seen.isEmpty());
    // Earlier steps may have been recorded too; only the state during the last change matters.
    QCOMPARE(seen.last(), before);
    QCOMPARE(shownNames(model, model.rowCount()), after);
}

void QueryTableModelTest::aValueChangeRepaintsOnlyItsRow()
{
    fill(4);
    m_query->open();
    DbGrid grid;
    showGrid(grid);
    QueryTableModel &model = grid.tableModel();
    // The spies start after the grid is set up, so the signals of loading are not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy footer(&model, &QueryTableModel::footerChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    m_query->moveTo(3);
    m_query->edit();
    m_query->fieldByName(QStringLiteral("preco")).setValue(QVariant());
    // One signal for three calls: moving to the record and starting the edit must not announce
    // changed data, only setting the value does.
    QCOMPARE(changed.count(), 1);
    // Record 3 is model row 2. The range runs from its first to its last column although a single
    // field changed.
    QCOMPARE(changed[0][0].value<QModelIndex>(), model.index(2, 0));
    QCOMPARE(changed[0][1].value<QModelIndex>(), model.index(2, model.columnCount() - 1));
    QCOMPARE(footer.count(), 1);
    // Four rows had a price and one has just lost it.
    QCOMPARE(grid.footerText(2), QStringLiteral("Total:3"));
    QCOMPARE(model.data(model.index(2, 2)).toString(), QString());
    m_query->cancel(); // the whole row comes back
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed[1][0].value<QModelIndex>(), model.index(2, 0));
    QCOMPARE(grid.footerText(2), QStringLiteral("Total:4"));
    // Row 3 was filled with 3 + 0.5, shown with the decimal comma of the default locale.
    QCOMPARE(model.data(model.index(2, 2), Qt::EditRole).toString(), QStringLiteral("3,5"));
    // A reset would make the view drop its selection and reread all rows, which a change within
    // one row must not cause.
    QCOMPARE(reset.count(), 0);
}

void QueryTableModelTest::closedQueryAndRowsBeyondShowNothing()
{
    fill(2);
    m_query->open();
    DbGrid grid;
    showGrid(grid);
    const QueryTableModel &model = grid.tableModel();
    QCOMPARE(model.value(1, QStringLiteral("nome")).toString(), QStringLiteral("Item 2"));
    QVERIFY(model.isChecked(1, 1));
    // Covers a row before the first, the first one past the end of two rows, and one far beyond.
    for (int row : {-1, 2, 100}) {
        QVERIFY(!model.value(row, QStringLiteral("nome")).isValid());
        QVERIFY(!model.isChecked(row, 1));
    }
    QVERIFY(!model.value(0, QStringLiteral("absent")).isValid());

    m_query->close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 3); // the configured columns stay
    QVERIFY(!model.value(0, QStringLiteral("nome")).isValid());
    // This same cell was ticked before the close, so a value left over in the model would show up
    // here.
    QVERIFY(!model.isChecked(1, 1));
    QCOMPARE(grid.footerText(2), QStringLiteral("Total:0"));
    QCOMPARE(model.currentRow(), -1);

    // Opened again over fewer fields: the column without one shows nothing.
    m_query->setSql({QStringLiteral("select p.nome, p.ativo from produto p order by p.id")});
    // The grid keeps its data source and columns through the close, so reopening alone has to
    // bring the rows back.
    m_query->open();
    QCOMPARE(shownRows(model), QStringLiteral("Item 1,-;Item 2,x"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString());
    // Both rows are back, but without a price field the footer has nothing to count.
    QCOMPARE(grid.footerText(2), QStringLiteral("Total:0"));
}

// The class is declared in a source file, so the moc output must be included here, after the
// declaration it refers to.
QTEST_MAIN(QueryTableModelTest)
#include "tst_querytablemodel.moc"
