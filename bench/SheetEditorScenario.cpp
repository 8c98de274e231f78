/*
 * Times the sheet editor from the click on "Altera" to the first paint of its item tree, beside
 * the same item statement read through EngineBaseline. prepare and run both go through writeSheet,
 * which writes the sheet once and afterwards returns the stored key. showEditor queues a modal
 * answer, clicks, and collects laps that all count from one clock; run subtracts neighbouring laps
 * to split the total into phases. Every showing is checked for its item and node counts, so an
 * incomplete editor is never counted as a fast one.
 */
#include "SheetEditorScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "ModuleSessionScope.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "SheetRows.h"
#include "EngineBaseline.h"
#include "PaintCounter.h"
#include "Samples.h"

#include "ColumnTree.h"
#include "Database.h"
#include "OracleTranslator.h"
#include "Query.h"
#include "QueryObserver.h"
#include "ScriptedModalService.h"
#include "SheetStatements.h"
#include "Translation.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"

#include <QApplication>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <optional>

namespace korva::bench {

namespace {

constexpr int itemsPerGroup = 100; // the group and its materials

// Keep both numbers multiples of itemsPerGroup: writeSheet creates whole groups only, so 250 would
// give 200 items and fail the count checks in run.
int editorItems(const BenchOptions &options)
{
    return options.quick ? 200 : 2000;
}

// A sheet of `items` items: groups, each holding 99 materials; written once.
double writeSheet(SheetRows &rows, int items)
{
    if (rows.stored())
        return rows.stored()->value(QStringLiteral("sheet")).toDouble();
    // The same codes serve every group. If fewer than 99 come back, the modulo below starts again
    // from the first.
    const QList<QVariant> codes = rows.existingMaterials(itemsPerGroup - 1);
    const double sheet = rows.sheet(QStringLiteral("P"), QStringLiteral("Estante modular de %1 itens").arg(items),
                                    QStringLiteral("PC"));
    // 2000 items make 20 groups, each one group row plus 99 materials.
    for (int g = 0; g < items / itemsPerGroup; ++g) {
        const double group = rows.group(sheet, QStringLiteral("Módulo %1").arg(g + 1), g + 1);
        for (int m = 1; m < itemsPerGroup; ++m)
            rows.material(sheet, codes[(m - 1) % codes.size()], m, group);
    }
    // The key "sheet" is the one the stored branch above reads back.
    rows.write({{QStringLiteral("sheet"), sheet}});
    return sheet;
}

// When a query last told its observers that its rows changed (its open), on a clock.
class OpenedAt : private korva::db::QueryObserver {
public:
    // Keeps a reference to the clock, which must therefore outlive this object.
    OpenedAt(korva::db::Query &query, const Stopwatch &clock) : m_query(&query), m_clock(clock)
    {
        query.addObserver(this);
    }
    // The query may go first; queryDestroyed then clears the pointer and there is nothing left to
    // deregister from.
    ~OpenedAt() override
    {
        if (m_query)
            m_query->removeObserver(this);
    }
    // The query knows this object by its address, so a copy would never be notified.
    OpenedAt(const OpenedAt &) = delete;
    OpenedAt &operator=(const OpenedAt &) = delete;

    const Lap &at() const { return m_at; }

private:
    // Each call overwrites the last, so at() tells the latest opening.
    void queryLayoutChanged() override { m_at = m_clock.lap(); }
    void queryRecordChanged() override {}
    void queryStateChanged() override {}
    void queryDataChanged(int) override {}
    void queryValuesChanged() override {}
    void queryDestroyed() override { m_query = nullptr; }

    korva::db::Query *m_query;
    const Stopwatch &m_clock;
    Lap m_at;
};

// The laps are cumulative, each counted from the click, and not the lengths of the phases.
struct EditorRun {
    Lap total;         // "Altera" to the tree's first paint
    Lap processes;     // until the processes were read: the window shown, header, units
    Lap items;         // until the items were read
    Lap shown;         // until the show handler ended: the tree built and expanded
    int itemRows = 0;  // in the editor's Q_Item
    int nodes = 0;     // in its tree
};

int nodeCount(korva::ui::ColumnTree &tree)
{
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++nodes;
    return nodes;
}

// "Altera" on the list's current sheet; the editor is left by "Sair" once its tree is painted.
EditorRun showEditor(ModuleSessionScope &module, korva::sheets::TF_FichaTecnica &list)
{
    korva::sheets::TF_FichaTecnicaDetalhe &editor = *list.F_FichaTecnicaDetalhe;
    // The counter and both observers are in place before the click, or they could miss what it
    // sets off.
    PaintCounter paints(*editor.TreeList1->viewport());
    std::optional<EditorRun> run;
    const Stopwatch clock;
    const OpenedAt processes(editor.Q_Processo, clock);
    const OpenedAt items(editor.Q_Item, clock);
    // Queued before the click, because the checks after the click already expect the editor to
    // have been shown and closed. The handler captures locals by reference, so it must run before
    // this function returns.
    module.ui().modal().respond(QDialog::Rejected, [&](QDialog &) {
        const Lap shown = clock.lap();
        paints.waitForPaint();
        // Braces evaluate from left to right: the total lap is taken first, which keeps the record
        // count and the walk over the tree out of the measured time.
        run = EditorRun{clock.lap(), processes.at(), items.at(), shown, editor.Q_Item.recordCount(),
                        nodeCount(*editor.TreeList1)};
        editor.B_Sair->click();
    });
    list.B_Altera->click();
    module.expectNoMessages(QStringLiteral("the sheet editor"));
    // Catches an answer that was not used, a handler that did not reach its end, and an editor
    // still open.
    if (module.ui().modal().pendingSteps() != 0 || !run || editor.isVisible())
        throw BenchError(QStringLiteral("the sheet editor did not show and close"));
    return *run;
}

// Group rows count as items and as nodes: 20 groups and 1980 materials make 2000 of each.
void expectItems(const EditorRun &run, int items)
{
    if (run.itemRows != items || run.nodes != items)
        throw BenchError(QStringLiteral("the editor read %1 items and its tree has %2 nodes, not %3")
                             .arg(run.itemRows)
                             .arg(run.nodes)
                             .arg(items));
}

} // namespace

// The name given to SheetRows must be the same here and in run, so that run finds the stored
// sheet. It holds the item count, which keeps the quick and the full sheet apart.
void SheetEditorScenario::prepare(BenchContext &c)
{
    const int items = editorItems(c.options);
    SheetRows rows(c.database.db(), QStringLiteral("sheet editor of %1 items").arg(items));
    writeSheet(rows, items);
}

void SheetEditorScenario::run(BenchContext &c)
{
    // Qt aborts the process when a widget is created without a QApplication, so this is checked
    // before the list is built.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the sheet editor scenario needs a QApplication (its windows)"));
    korva::db::Database &db = c.database.db();
    const int items = editorItems(c.options);
    SheetRows rows(db, QStringLiteral("sheet editor of %1 items").arg(items));
    const double sheet = writeSheet(rows, items);

    // Declared before the list, so the list's windows are destroyed while the session still
    // exists.
    ModuleSessionScope module(db);
    auto list = std::make_unique<korva::sheets::TF_FichaTecnica>();
    list->created();
    korva::db::Query &table = list->MainTable;
    // Narrows the list to the one sheet, which makes it the current record that "Altera" opens.
    table.setSql(korva::sheets::MainTableSql() << QStringLiteral(" where v.id_ficha_tecnica = :id"));
    table.paramByName(QStringLiteral("id")).value = sheet;
    table.open();

    const korva::db::EngineSql plain = db.translator().translate(korva::sheets::QItemSql().join(u'\n'))->sql;
    PlainRow binds;
    // Every bind variable of the item statement receives the sheet's key, which is right only
    // while the statement has no other kind of parameter.
    for (int i = 0; i < plain.paramNames.size(); ++i)
        binds.push_back(PlainValue::from(sheet));
    c.report.title(QStringLiteral("sheet editor: TF_FichaTecnicaDetalhe shown for a sheet of %1 items (%2 groups) until its "
                                  "tree is painted, %3 runs of each side")
                       .arg(items)
                       .arg(items / itemsPerGroup)
                       .arg(c.options.repetitions));

    // Warm-up, and proof that both sides have the sheet's items.
    const RowTotals raw = c.baseline.readAll(plain.text, binds);
    if (raw.rows != items)
        throw BenchError(QStringLiteral("the plain query read %1 items, not %2").arg(raw.rows).arg(items));
    expectItems(showEditor(module, *list), items);

    Samples bound, shown, processes, itemRows, built, painted;
    const Clock clock = c.report.clock();
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        c.baseline.readAll(plain.text, binds);
        bound.add(plainClock.lap());
        const EditorRun run = showEditor(module, *list);
        expectItems(run, items);
        shown.add(run.total);
        processes.add(run.processes);
        // With laps of 40, 100, 180 and 200 ms the phases are 40 for the processes, 60 for the
        // items, 80 for building and 20 for painting.
        itemRows.add(run.items.less(run.processes));
        built.add(run.shown.less(run.items));
        painted.add(run.total.less(run.shown));
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", the item statement as translated"), bound);
    const double ratio = c.report.timing(QStringLiteral("Altera to the editor's tree painted"), shown, bound);
    // Each phase has its own median, so the four figures need not add up to the median of the
    // total.
    c.report.note(QStringLiteral("of which: window shown, header, units and processes read %1; items read %2; "
                                 "tree built and expanded %3; tree painted %4")
                      .arg(BenchReport::duration(processes.median(clock)), BenchReport::duration(itemRows.median(clock)),
                           BenchReport::duration(built.median(clock)), BenchReport::duration(painted.median(clock))));
    c.report.goal(QStringLiteral("sheet editor <= 2x the lower bound"), ratio, 2.0, BenchReport::ratio(ratio));
}

} // namespace korva::bench
