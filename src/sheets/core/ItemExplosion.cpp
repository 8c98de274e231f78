/*
 * Finds component nodes without children, works out the sheets above each and leaves the expanding
 * to ComponentExpansion. For the whole tree a single walk collects the nodes, their chains and the
 * node count; for one node the chain is built from its ancestors. Chains have to come from the
 * expansion's own chains(), because their numbers are looked up there during the run.
 */
#include "ItemExplosion.h"

#include "ComponentExpansion.h"

#include <QtGlobal>

#include <vector>

namespace korva::sheets {

namespace {

using Node = ExplosionTarget::Node;

// Walks the whole tree in display order with the chain of sheets above each node and
// hands the childless components to the expansion; returns the number of nodes.
int addChildlessComponents(const ExplosionTarget &tree, ComponentExpansion &expansion, double idFichaTecnica)
{
    // Starting with the edited sheet means a component that leads back to it is cut as well.
    const int top = expansion.chains().start(idFichaTecnica);
    struct Visit {
        Node node;
        int chain;
    };
    std::vector<Visit> walk;
    int nodeCount = 0;
    // Pushed last to first, so the first node is popped first.
    for (int i = tree.topLevelCount() - 1; i >= 0; --i)
        walk.push_back({tree.topLevel(i), top});
    while (!walk.empty()) {
        const Visit visit = walk.back();
        walk.pop_back();
        ++nodeCount;
        const TOption option = tree.option(visit.node);
        const int children = tree.childCount(visit.node);
        int below = visit.chain;
        if (isComponent(option)) {
            if (children == 0) {
                // The chain leaves out the component's own sheet; with it included, the node would
                // be taken for a cycle at once.
                expansion.add(visit.node, visit.chain);
                continue;
            }
            // With sheet 10 edited and an expanded component of sheet 20, the nodes below get the
            // chain 10, 20. Nodes of other kinds pass their chain on unchanged.
            below = expansion.chains().extend(visit.chain, option.IdFichaTecnicaComponente);
        }
        for (int i = children - 1; i >= 0; --i)
            walk.push_back({tree.child(visit.node, i), below});
    }
    return nodeCount;
}

// The edited sheet, then the sheet of every component above the node, top down.
int chainAbove(const ExplosionTarget &tree, ComponentExpansion &expansion, double idFichaTecnica, Node node)
{
    std::vector<double> sheets;
    for (Node up = tree.parent(node); up; up = tree.parent(up)) {
        const TOption option = tree.option(up);
        if (isComponent(option))
            sheets.push_back(option.IdFichaTecnicaComponente);
    }
    int chain = expansion.chains().start(idFichaTecnica);
    // The sheets were collected from the node upwards, so they are read backwards to go top down.
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet)
        chain = expansion.chains().extend(chain, *sheet);
    return chain;
}

} // namespace

int ItemExplosion::defaultMaxNodes()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("KORVA_MAX_TREE_NODES", &ok);
    return ok && value > 0 ? value : DefaultMaxNodes;
}

ItemExplosion::ItemExplosion(ExplosionTarget &tree, korva::db::Database &database, double idFichaTecnica,
                             int maxNodes)
    : m_tree(tree), m_database(database), m_idFichaTecnica(idFichaTecnica), m_maxNodes(maxNodes)
{
}

ItemTreeOutcome ItemExplosion::expandChildless()
{
    ComponentExpansion expansion(m_tree, m_database, m_maxNodes);
    expansion.setNodeCount(addChildlessComponents(m_tree, expansion, m_idFichaTecnica));
    return expansion.run();
}

ItemTreeOutcome ItemExplosion::expandOne(Node node)
{
    ComponentExpansion expansion(m_tree, m_database, m_maxNodes);
    // A node that fails the test is not added, and run() then has nothing to expand.
    if (node && m_tree.childCount(node) == 0 && isComponent(m_tree.option(node)))
        expansion.add(node, chainAbove(m_tree, expansion, m_idFichaTecnica, node));
    return expansion.run();
}

} // namespace korva::sheets
