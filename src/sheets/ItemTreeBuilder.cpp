#include "ItemTreeBuilder.h"

#include "BusyCursor.h"
#include "ComponentExpansion.h"
#include "ItemRowReader.h"
#include "Query.h"

#include <QHash>
#include <memory>
#include <vector>

namespace korva::sheets {

ItemTreeBuilder::ItemTreeBuilder(korva::ui::ColumnTree &tree, korva::db::Database &database)
    : m_tree(tree), m_database(database)
{
    useItemNodeText(m_tree);
}

int ItemTreeBuilder::defaultMaxNodes()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("KORVA_MAX_TREE_NODES", &ok);
    return ok && value > 0 ? value : DefaultMaxNodes;
}

ItemTreeOutcome ItemTreeBuilder::create_menu(const korva::db::Query &Q_Item, double idFichaTecnica)
{
    const korva::ui::BusyCursor busy;
    m_tree.clear();
    m_idFichaTecnica = idFichaTecnica;
    const ItemRowReader reader(Q_Item, QStringLiteral("LEVEL"));
    QHash<double, ItemNode *> nodes;
    nodes.reserve(reader.rowCount());
    // The sheet's nodes are built outside the tree and join it at once; each writes its
    // text when it is first shown.
    std::vector<std::unique_ptr<ItemNode>> topLevel;
    for (int row = 0; row < reader.rowCount(); ++row) {
        const ItemRow item = reader.read(row);
        ItemNode *parent = nullptr;
        if (item.hasParent) {
            parent = nodes.value(item.parent);
            if (!parent)
                continue;
        }
        ItemNode *node = makeNode(m_tree, item.option);
        if (parent)
            parent->addChild(node);
        else
            topLevel.emplace_back(node);
        nodes.insert(item.option.IdFichaTecnicaItem, node);
    }
    QList<ItemNode *> joining;
    joining.reserve(qsizetype(topLevel.size()));
    for (std::unique_ptr<ItemNode> &node : topLevel)
        joining << node.release();
    m_tree.addTopLevelNodes(joining);
    return GeraSubComponentes();
}

ItemTreeOutcome ItemTreeBuilder::GeraSubComponentes()
{
    const korva::ui::BusyCursor busy;
    ComponentExpansion expansion(m_tree, m_database, m_maxNodes);
    expansion.setNodeCount(addChildlessComponents(expansion));
    return expansion.run();
}

// Walks the whole tree in display order with the chain of sheets above each node;
// returns the number of nodes.
int ItemTreeBuilder::addChildlessComponents(ComponentExpansion &expansion) const
{
    const int top = expansion.chains().start(m_idFichaTecnica);
    struct Visit {
        ItemNode *node;
        int chain;
    };
    std::vector<Visit> walk;
    int nodeCount = 0;
    for (int i = m_tree.topLevelItemCount() - 1; i >= 0; --i)
        walk.push_back({m_tree.topLevelItem(i), top});
    while (!walk.empty()) {
        const Visit visit = walk.back();
        walk.pop_back();
        ++nodeCount;
        const TOption option = optionOf(m_tree, visit.node);
        int below = visit.chain;
        if (isComponent(option)) {
            if (visit.node->childCount() == 0) {
                expansion.add(visit.node, visit.chain);
                continue;
            }
            below = expansion.chains().extend(visit.chain, option.IdFichaTecnicaComponente);
        }
        for (int i = visit.node->childCount() - 1; i >= 0; --i)
            walk.push_back({visit.node->child(i), below});
    }
    return nodeCount;
}

ItemTreeOutcome ItemTreeBuilder::expandComponent(ItemNode *node)
{
    const korva::ui::BusyCursor busy;
    ComponentExpansion expansion(m_tree, m_database, m_maxNodes);
    if (node && node->childCount() == 0 && isComponent(optionOf(m_tree, node)))
        expansion.add(node, chainAbove(expansion, node));
    return expansion.run();
}

// The edited sheet, then the sheet of every component above the node, top down.
int ItemTreeBuilder::chainAbove(ComponentExpansion &expansion, const ItemNode *node) const
{
    std::vector<double> sheets;
    for (const ItemNode *up = node->parent(); up; up = up->parent()) {
        const TOption option = optionOf(m_tree, up);
        if (isComponent(option))
            sheets.push_back(option.IdFichaTecnicaComponente);
    }
    int chain = expansion.chains().start(m_idFichaTecnica);
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet)
        chain = expansion.chains().extend(chain, *sheet);
    return chain;
}

} // namespace korva::sheets
