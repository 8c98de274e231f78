/*
 * Builds the tree in two steps: the sheet's own rows are linked to their parents through a map
 * from item key to node, then ItemExplosion adds the component items through the same addChild().
 * Every node is owned by its parent's list or by the top list, and a handle is a plain pointer to
 * it.
 */
#include "ExplodedTree.h"

#include "ItemExplosion.h"
#include "ItemRowReader.h"
#include "OpenedQuery.h"
#include "SheetStatements.h"

#include <QHash>

namespace korva::sheets {

ExplodedTree ExplodedTree::build(korva::db::Database &database, double idFichaTecnica, int maxNodes)
{
    ExplodedTree tree;
    {
        // The inner block ends the query and its reader before the explosion reads component
        // sheets.
        const OpenedQuery view(database, QItemSql(), {{"id_ficha_tecnica", idFichaTecnica}});
        const ItemRowReader reader(view.query(), QStringLiteral("LEVEL"));
        // The view gives parents first; a row whose parent has no node is left out.
        QHash<double, Node> nodes;
        nodes.reserve(reader.rowCount());
        for (int row = 0; row < reader.rowCount(); ++row) {
            const ItemRow item = reader.read(row);
            Node parent = nullptr;
            if (item.hasParent) {
                parent = nodes.value(item.parent);
                if (!parent)
                    continue;
            }
            nodes.insert(item.option.IdFichaTecnicaItem, tree.addChild(parent, item.option));
        }
    }
    tree.m_outcome = ItemExplosion(tree, database, idFichaTecnica, maxNodes).expandChildless();
    return tree;
}

ExplosionTarget::Node ExplodedTree::addChild(Node parent, const TOption &option)
{
    auto made = std::make_unique<Item>();
    made->option = option;
    made->up = item(parent);
    // Taken before the move, which leaves the unique_ptr empty.
    Item *added = made.get();
    (parent ? item(parent)->children : m_top).push_back(std::move(made));
    ++m_nodeCount;
    return added;
}

} // namespace korva::sheets
