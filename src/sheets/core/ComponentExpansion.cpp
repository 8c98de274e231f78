/*
 * Works through a stack of component nodes: reads the rows of each one's sheet, adds them to the
 * tree and pushes the components found among them, until the stack is empty or the node limit
 * would be passed. Each pending node carries a chain, the sheets above it, which shows when a
 * sheet would contain itself. Nodes are handed over with add() before run(), which uses them up.
 */
#include "ComponentExpansion.h"

#include <QHash>
#include <QLocale>

namespace korva::sheets {

namespace {

QString limitMessage(int maxNodes)
{
    return QStringLiteral("A árvore de itens chegou ao limite de %1 nós. A expansão dos componentes foi "
                          "interrompida e há componentes mostrados sem os seus itens.")
        .arg(QLocale().toString(maxNodes));
}

} // namespace

ComponentExpansion::ComponentExpansion(ExplosionTarget &tree, korva::db::Database &database, int maxNodes)
    : m_tree(tree), m_rows(database), m_maxNodes(maxNodes)
{
}

void ComponentExpansion::add(Node component, int chain)
{
    m_given.push_back({component, chain});
}

ItemTreeOutcome ComponentExpansion::run()
{
    // Reversed so that the first node given is popped first: A, B, C are stacked as C, B, A.
    m_stack.assign(m_given.rbegin(), m_given.rend());
    m_given.clear();
    ItemTreeOutcome outcome;
    while (!m_stack.empty()) {
        const Pending next = m_stack.back();
        m_stack.pop_back();
        if (!expand(next)) {
            outcome.stopped = true;
            outcome.message = limitMessage(m_maxNodes);
            break;
        }
    }
    m_stack.clear();
    return outcome;
}

bool ComponentExpansion::expand(const Pending &pending)
{
    const TOption option = m_tree.option(pending.node);
    // True lets the run go on: a cut cycle or an empty sheet only ends this branch.
    if (isCut(pending.node, option, pending.chain))
        return true;
    const std::vector<ItemRow> &rows = m_rows.rowsOf(option.IdFichaTecnicaComponente);
    if (rows.empty())
        return true;
    // Checked before the first row is added, so a stop never leaves a sheet half expanded.
    if (!hasRoomFor(rows.size()))
        return false;
    addRows(pending.node, rows, option.level);
    pushComponentsBelow(pending.node, m_chains.extend(pending.chain, option.IdFichaTecnicaComponente));
    return true;
}

// Marks or unmarks the node: a record may have changed since it was last expanded.
bool ComponentExpansion::isCut(Node node, const TOption &option, int chain)
{
    const bool cut = m_chains.contains(chain, option.IdFichaTecnicaComponente);
    if (cut != option.cicloCortado) {
        TOption marked = option;
        marked.cicloCortado = cut;
        m_tree.setOption(node, marked);
    }
    return cut;
}

bool ComponentExpansion::hasRoomFor(std::size_t rows)
{
    if (m_nodeCount < 0)
        m_nodeCount = m_tree.nodeCount();
    // A sum equal to the limit still fits: with a limit of 100 and 95 nodes, 5 rows are added and
    // 6 are refused.
    return qint64(m_nodeCount) + qint64(rows) <= m_maxNodes;
}

// The rows come parents first; a row without parent goes under the component node.
void ComponentExpansion::addRows(Node component, const std::vector<ItemRow> &rows, int level)
{
    QHash<double, Node> added;
    added.reserve(qsizetype(rows.size()));
    for (const ItemRow &row : rows) {
        Node parent = component;
        if (row.hasParent) {
            parent = added.value(row.parent);
            // The skipped row never enters the map, so the rows below it are skipped too.
            if (!parent)
                continue;
        }
        TOption option = row.option;
        // A row at level 1 of its sheet, under a component at level 2, lands at level 3.
        option.level += level;
        added.insert(option.IdFichaTecnicaItem, m_tree.addChild(parent, option));
        ++m_nodeCount;
    }
}

// The components just added under node, to be expanded next in display order.
void ComponentExpansion::pushComponentsBelow(Node node, int chain)
{
    std::vector<Pending> found;
    std::vector<Node> walk(1, node);
    while (!walk.empty()) {
        Node current = walk.back();
        walk.pop_back();
        if (current != node && isComponent(m_tree.option(current)))
            found.push_back({current, chain});
        for (int i = m_tree.childCount(current) - 1; i >= 0; --i)
            walk.push_back(m_tree.child(current, i));
    }
    // Reversed on top of the older entries, so these components come before whatever was already
    // waiting.
    m_stack.insert(m_stack.end(), found.rbegin(), found.rend());
}

} // namespace korva::sheets
