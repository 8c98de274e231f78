#pragma once

#include "ExplosionTarget.h"
#include "ItemTreeOutcome.h"

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The one explosion of a sheet's item tree: every component expanded into the items of
// its sheet, recursively, whatever tree holds the nodes (the editor's, the report's,
// plain nodes). A component whose sheet is already among the sheets above it is not
// expanded but marked as a cut cycle; an expansion that would take the tree past
// maxNodes is not made, and the outcome carries a message for the user. Component
// sheets are read once per call.
class ItemExplosion {
public:
    static constexpr int DefaultMaxNodes = 200000;
    // KORVA_MAX_TREE_NODES when it holds a positive whole number, else DefaultMaxNodes.
    static int defaultMaxNodes();

    ItemExplosion(ExplosionTarget &tree, korva::db::Database &database, double idFichaTecnica, int maxNodes);

    // Expands every component node of the tree that has no children.
    [[nodiscard]] ItemTreeOutcome expandChildless();
    // Expands one childless component node; does nothing to a node with children or
    // of another kind.
    [[nodiscard]] ItemTreeOutcome expandOne(ExplosionTarget::Node node);

private:
    ExplosionTarget &m_tree;
    korva::db::Database &m_database;
    double m_idFichaTecnica;
    int m_maxNodes;
};

} // namespace korva::sheets
