#pragma once

#include "ComponentSheetRows.h"
#include "ExplosionTarget.h"
#include "ItemTreeOutcome.h"
#include "SheetChains.h"

#include <cstddef>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// One expansion of component nodes into the items of their sheets. The nodes given
// are expanded in that order, each depth first: the components found inside one are
// expanded before the next given node, exactly the order in which a walk that starts
// again from the top after every expansion would take them. A component whose sheet
// is already in its chain is marked as a cut cycle instead. Every component sheet is
// read once; the size guard stops before an expansion would pass the limit.
class ComponentExpansion {
public:
    using Node = ExplosionTarget::Node;

    ComponentExpansion(ExplosionTarget &tree, korva::db::Database &database, int maxNodes);

    SheetChains &chains() { return m_chains; }
    // The nodes in the tree now, when the caller knows; else they are counted when the
    // first expansion needs the number.
    void setNodeCount(int nodeCount) { m_nodeCount = nodeCount; }
    // A childless component node and the chain of sheets above it; in display order.
    void add(Node component, int chain);
    ItemTreeOutcome run();

private:
    struct Pending {
        Node node = nullptr;
        int chain;
    };
    // False when the size guard stops the expansion.
    bool expand(const Pending &pending);
    bool isCut(Node node, const TOption &option, int chain);
    bool hasRoomFor(std::size_t rows);
    void addRows(Node component, const std::vector<ItemRow> &rows, int level);
    void pushComponentsBelow(Node node, int chain);

    ExplosionTarget &m_tree;
    ComponentSheetRows m_rows;
    SheetChains m_chains;
    std::vector<Pending> m_given;
    std::vector<Pending> m_stack;
    int m_nodeCount = -1; // not counted yet
    int m_maxNodes;
};

} // namespace korva::sheets
