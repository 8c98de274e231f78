/*
 * Builds a sheet's item tree in two stages: create_menu links the rows into nodes by parent id,
 * then an ItemExplosion expands the components through an ItemTreeTarget. The expansions use the
 * sheet id stored by create_menu, so that has to run before expandComponent.
 */
#include "ItemTreeBuilder.h"

#include "BusyCursor.h"
#include "ItemExplosion.h"
#include "ItemRowReader.h"
#include "ItemTreeTarget.h"
#include "Query.h"

#include <QHash>
#include <memory>
#include <vector>

namespace korva::sheets {

ItemTreeBuilder::ItemTreeBuilder(korva::ui::ColumnTree &tree, korva::db::Database &database)
    : m_tree(tree), m_database(database)
{
    // makeNode gives a node only its record and image, so the tree must know how to write the
    // text.
    useItemNodeText(m_tree);
}

int ItemTreeBuilder::defaultMaxNodes()
{
    return ItemExplosion::defaultMaxNodes();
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
            // Only rows already read are found, so a child listed before its parent is left out,
            // and its own children with it.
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
    // Until this point the unique_ptrs own the top-level nodes, so an exception while reading
    // frees them; release hands them over.
    for (std::unique_ptr<ItemNode> &node : topLevel)
        joining << node.release();
    m_tree.addTopLevelNodes(joining);
    return GeraSubComponentes();
}

ItemTreeOutcome ItemTreeBuilder::GeraSubComponentes()
{
    const korva::ui::BusyCursor busy;
    ItemTreeTarget target(m_tree);
    return ItemExplosion(target, m_database, m_idFichaTecnica, m_maxNodes).expandChildless();
}

ItemTreeOutcome ItemTreeBuilder::expandComponent(ItemNode *node)
{
    const korva::ui::BusyCursor busy;
    ItemTreeTarget target(m_tree);
    return ItemExplosion(target, m_database, m_idFichaTecnica, m_maxNodes).expandOne(node);
}

} // namespace korva::sheets
