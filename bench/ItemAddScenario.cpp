#include "ItemAddScenario.h"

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
#include "ItemEditorSession.h"
#include "ItemNodes.h"
#include "Query.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_KORVA.h"

#include <QApplication>
#include <QPushButton>

namespace korva::bench {

namespace {

using korva::sheets::TF_FichaTecnicaDetalhe;

// Stands in for the item editor: a new material row in Q_Item, saved as the item editor
// saves it; records how long that took and the item's key.
class ScriptedItemEditor {
public:
    ScriptedItemEditor(TF_FichaTecnicaDetalhe &editor, double material) : m_editor(editor), m_material(material)
    {
        // The hook captures this, so the object must stay where it is and must clear the hook
        // before it dies; that is why copying is disabled.
        editor.openItemEditor = [this](korva::sheets::ItemEditorSession &session) { save(session); };
    }
    ~ScriptedItemEditor() { m_editor.openItemEditor = nullptr; }
    ScriptedItemEditor(const ScriptedItemEditor &) = delete;
    ScriptedItemEditor &operator=(const ScriptedItemEditor &) = delete;

    // What the item editor does for "Adiciona Item" with nothing selected.
    void saveNew()
    {
        // "N" is the one operation that save() accepts.
        korva::sheets::ItemEditorSession session{QStringLiteral("N"), nullptr, true};
        save(session);
    }
    const Lap &lastSave() const { return m_lastSave; }
    double lastItem() const { return m_lastItem; }
    int saves() const { return m_saves; }

private:
    void save(korva::sheets::ItemEditorSession &session)
    {
        // The lap spans the key, the row and its transaction, so that run() can take the save out
        // of the time of a click.
        const Stopwatch clock;
        if (session.operacao != QLatin1String("N"))
            throw BenchError(QStringLiteral("the item editor was opened to change an item, not to add one"));
        korva::db::Query &item = m_editor.Q_Item;
        const auto set = [&item](const char *field, const QVariant &value) {
            item.fieldByName(QString::fromLatin1(field)).setValue(value);
        };
        // The sequence numbers run 101, 102 and so on, above those of the product's own uses,
        // which end at 5 at most. checkAdded() expects the newest item last.
        item.append();
        m_lastItem = korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item"));
        set("ID_FICHA_TECNICA_ITEM", m_lastItem);
        set("ID_FICHA_TECNICA", m_editor.idFichaTecnica());
        set("TIPO", QStringLiteral("M"));
        set("CODIGO_MATERIAL", m_material);
        set("QUANTIDADE", 1.5);
        set("TIPO_CONSUMO_PREVISTO", QStringLiteral("F"));
        set("CONSUMO_REAL", 1.65);
        set("TIPO_CONSUMO_REAL", QStringLiteral("F"));
        set("CODIGO_UNIDADE_MEDIDA", QStringLiteral("UN"));
        set("SEQUENCIA", 100 + ++m_saves);
        item.post();
        // The pending row is written inside a transaction. commitUpdates() and the flag below are
        // reached only when that succeeded, so a failed save leaves both undone.
        korva::EmTransacao(*item.database(), [&item] { item.applyUpdates(); });
        item.commitUpdates();
        m_editor.gravou = true;
        m_lastSave = clock.lap();
    }

    TF_FichaTecnicaDetalhe &m_editor;
    double m_material;
    Lap m_lastSave;
    double m_lastItem = 0;
    int m_saves = 0;
};

// A mark on every node there is now: a node made again (a rebuilt tree) has none.
constexpr int markRole = Qt::UserRole + 100;

void markNodes(korva::ui::ColumnTree &tree)
{
    for (korva::ui::ColumnTree::Node *node : tree.nodes())
        node->setData(0, markRole, true);
}

int markedNodes(const korva::ui::ColumnTree &tree)
{
    // A node without the mark returns an invalid value, which reads as false and adds nothing.
    int marked = 0;
    for (const korva::ui::ColumnTree::Node *node : tree.nodes())
        marked += node->data(0, markRole).toBool() ? 1 : 0;
    return marked;
}

// The new item's node: the last at the top level, carrying the item just saved.
void checkAdded(const korva::ui::ColumnTree &tree, double item)
{
    // An empty tree counts as item 0, which differs from the key of a saved item and so raises the
    // error too.
    const int top = tree.topLevelItemCount();
    const double shown = top > 0 ? korva::sheets::optionOf(tree, tree.topLevelItem(top - 1)).IdFichaTecnicaItem : 0;
    if (shown != item)
        throw BenchError(QStringLiteral("the last node at the top shows item %1, not the item added (%2)")
                             .arg(shown, 0, 'f', 0)
                             .arg(item, 0, 'f', 0));
}

} // namespace

void ItemAddScenario::run(BenchContext &c)
{
    // The cast is null both without an application object and with a plain QCoreApplication,
    // neither of which can show widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the item add scenario needs a QApplication (its windows)"));
    const int nodes = DeepTreeData::nodesFor(c.options.quick);
    // Declared before the world, so it is destroyed after it: the windows are gone before the
    // added items are cleared away.
    const DeepTreeData data(c.database.db(), nodes);
    SheetListWorld world(c.database.db());
    c.report.title(QStringLiteral("item add: a material added to the top of a tree of %1 nodes, %2 runs of each side")
                       .arg(nodes)
                       .arg(c.options.repetitions));

    world.edit(data.product(), [&](TF_FichaTecnicaDetalhe &editor) {
        korva::ui::ColumnTree &tree = *editor.TreeList1;
        const int before = tree.nodeCount();
        // Marking must come before the first item is added, so that the marks stand for exactly
        // the nodes counted in before.
        markNodes(tree);
        ScriptedItemEditor itemEditor(editor, data.someMaterial());
        // Nothing selected, then the button; the checks come after the lap.
        const auto add = [&] {
            // With nothing selected, the item goes to the top level, where checkAdded() looks for
            // it. Clearing the selection is not timed.
            tree.setSelectedNode(nullptr);
            const Stopwatch clock;
            editor.b_AdicionaItem->click();
            const Lap lap = clock.lap();
            world.session().expectNoMessages(QStringLiteral("Adiciona Item"));
            checkAdded(tree, itemEditor.lastItem());
            return lap;
        };
        // The node alone: the item saved as the item editor saves it, then the call with
        // which the command refreshes the tree after a save, then the item view read again.
        const auto addNode = [&] {
            // The save happens before the clock starts and the view is read again after it stops,
            // so the lap holds the tree call alone.
            itemEditor.saveNew();
            const Stopwatch clock;
            editor.IncluiItemTreeView(nullptr);
            const Lap lap = clock.lap();
            editor.LocalizaRegistro();
            checkAdded(tree, itemEditor.lastItem());
            return lap;
        };
        // Besides warming up, these two give lastItem() a real key; the first plain query would
        // otherwise ask for item 0.
        add(); // warm-up
        addNode();
        Samples bound, command, whole, node;
        for (int i = 0; i < c.options.repetitions; ++i) {
            // Reads the item that the previous step saved, so the row exists. The statement's text
            // is built before the clock starts.
            const QString plain = PlainSheetSql::oneItem(c.database.dialect(), itemEditor.lastItem());
            const Stopwatch plainClock;
            c.baseline.readAll(plain);
            bound.add(plainClock.lap());
            const Lap lap = add();
            whole.add(lap);
            // The save timed inside this same click is subtracted: a 12 ms click with a 5 ms save
            // counts as 7 ms.
            command.add(lap.less(itemEditor.lastSave()));
            node.add(addNode());
        }
        const int after = tree.nodeCount();
        const int marked = markedNodes(tree);
        // Each step saves one item, so 5 repetitions and the warm-up add 12: a tree of 2000 nodes
        // must end at 2012 with 2000 still marked. A lower mark count means nodes were made again;
        // another total means items were lost or shown twice.
        if (marked != before || after != before + itemEditor.saves())
            throw BenchError(QStringLiteral("the tree went from %1 to %2 nodes with %3 items added, and keeps %4 "
                                            "of its nodes from before")
                                 .arg(before)
                                 .arg(after)
                                 .arg(itemEditor.saves())
                                 .arg(marked));
        c.report.bound(c.baseline.apiName() + QStringLiteral(", the one item read again"), bound);
        c.report.timing(QStringLiteral("Adiciona Item, with the item editor's save"), whole, bound);
        c.report.timing(QStringLiteral("Adiciona Item, less the item editor's save"), command, bound);
        // All three timings share one bound, but only this ratio is held to the goal, since the
        // other two also include the command around the tree call.
        const double ratio = c.report.timing(QStringLiteral("IncluiItemTreeView: the saved item's node"), node, bound);
        c.report.note(QStringLiteral("the tree went from %1 to %2 nodes with %3 items added; no other node was made again")
                          .arg(before)
                          .arg(after)
                          .arg(itemEditor.saves()));
        // A ratio of 1.8 meets the limit and 2.1 misses it, as long as the goal scale is 1.
        c.report.goal(QStringLiteral("item add <= 2x the lower bound"), ratio, 2.0, BenchReport::ratio(ratio));
    });
}

} // namespace korva::bench
