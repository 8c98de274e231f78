/*
 * Times the sheet editor's show on a deep tree against one recursive query over the same rows, and
 * reports the ratio against a goal. prepare and run both construct DeepTreeData with the same node
 * count; run takes the product and the SQL from it and does its timing inside the callback that
 * receives the open editor. Tree and query are counted before and after the loop, so a ratio is
 * reported only when both sides covered the expected number of rows.
 */
#include "ItemTreeScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "DeepTreeData.h"
#include "EngineBaseline.h"
#include "PlainSheetSql.h"
#include "Samples.h"
#include "SheetListWorld.h"

#include "ColumnTree.h"
#include "U_FichaTecnicaDetalhe.h"

#include <QApplication>
#include <algorithm>

namespace korva::bench {

namespace {

// Climbs from each node to its root, so a root alone counts as level 1 and an empty tree gives 0.
// The work grows with nodes times depth; it is called only for the note, after the timed loop.
int deepestLevel(const korva::ui::ColumnTree &tree)
{
    int deepest = 0;
    for (const korva::ui::ColumnTree::Node *node : tree.nodes()) {
        int depth = 0;
        for (const auto *up = node; up; up = up->parent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// The tree must hold one node per row the plain query reads, down to the deepest level.
void checkTree(const korva::ui::ColumnTree &tree, const RowTotals &plain, int expected)
{
    if (tree.nodeCount() != expected || plain.rows != expected)
        throw BenchError(QStringLiteral("the tree holds %1 nodes and the plain query reads %2 rows, not %3")
                             .arg(tree.nodeCount())
                             .arg(plain.rows)
                             .arg(expected));
}

} // namespace

void ItemTreeScenario::prepare(BenchContext &c)
{
    const DeepTreeData data(c.database.db(), DeepTreeData::nodesFor(c.options.quick));
}

void ItemTreeScenario::run(BenchContext &c)
{
    // With a plain QCoreApplication, or none, the cast gives null and the run stops before any
    // window is created.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the item tree scenario needs a QApplication (its windows)"));
    const int nodes = DeepTreeData::nodesFor(c.options.quick);
    const DeepTreeData data(c.database.db(), nodes);
    SheetListWorld world(c.database.db());
    const QString plain = PlainSheetSql::explodedItems(c.database.dialect(), data.product());
    c.report.title(QStringLiteral("item tree: the sheet editor's tree of %1 nodes through four levels of components, "
                                  "%2 runs of each side")
                       .arg(nodes)
                       .arg(c.options.repetitions));

    world.edit(data.product(), [&](korva::sheets::TF_FichaTecnicaDetalhe &editor) {
        // The editor's show built the tree once already: that was the warm-up.
        korva::ui::ColumnTree &tree = *editor.TreeList1;
        checkTree(tree, c.baseline.readAll(plain), nodes);
        Samples bound, built;
        // The two sides alternate, so a slow spell of the machine falls on both instead of on one
        // block of runs.
        for (int i = 0; i < c.options.repetitions; ++i) {
            const Stopwatch plainClock;
            c.baseline.readAll(plain);
            bound.add(plainClock.lap());
            const Stopwatch treeClock;
            editor.FormShow(nullptr);
            built.add(treeClock.lap());
        }
        // A show that raised a message box did not take its normal course, so this throws before
        // its times are reported.
        world.session().expectNoMessages(QStringLiteral("the editor's show"));
        checkTree(tree, c.baseline.readAll(plain), nodes);
        c.report.bound(c.baseline.apiName() + QStringLiteral(", one recursive query"), bound);
        const double ratio =
            c.report.timing(QStringLiteral("the editor's show: item view, tree, expanded"), built, bound);
        c.report.note(QStringLiteral("%1 nodes, %2 levels deep").arg(tree.nodeCount()).arg(deepestLevel(tree)));
        c.report.goal(QStringLiteral("item tree <= 2x the lower bound"), ratio, 2.0, BenchReport::ratio(ratio));
    });
}

} // namespace korva::bench
