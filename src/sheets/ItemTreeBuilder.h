#pragma once

#include "ItemExplosion.h"
#include "ItemNodes.h"
#include "ItemTreeOutcome.h"

namespace korva::db {
class Database;
class Query;
} // namespace korva::db

namespace korva::sheets {

// Fills the item tree of a sheet (a ColumnTree set up with setUpItemTree): the sheet's
// own items from its item view, then every component expanded into the items of its
// sheet, recursively. The sheet editor keeps one for its tree and the sheet report
// one for each sheet it prints.
//
// Guards: a component whose sheet is already among the sheets above it (the edited
// sheet included) is not expanded but marked as a cut cycle (TOption::cicloCortado,
// and " (ciclo)" after its item text); an expansion that would take the tree past
// maxNodes() nodes is not made, and the outcome carries a message for the user.
// Component sheets are read once per call.
class ItemTreeBuilder {
public:
    static constexpr int DefaultMaxNodes = ItemExplosion::DefaultMaxNodes;

    ItemTreeBuilder(korva::ui::ColumnTree &tree, korva::db::Database &database);

    // KORVA_MAX_TREE_NODES when it holds a positive whole number, else DefaultMaxNodes.
    static int defaultMaxNodes();
    int maxNodes() const { return m_maxNodes; }
    void setMaxNodes(int maxNodes) { m_maxNodes = maxNodes; }

    // The sheet whose tree this is (set by create_menu).
    double idFichaTecnica() const { return m_idFichaTecnica; }

    // Clears the tree and builds it from the rows of Q_Item, the open item view of
    // sheet idFichaTecnica, in their order (a row whose parent has no node is left
    // out); then expands the components. Q_Item's current row does not move.
    [[nodiscard]] ItemTreeOutcome create_menu(const korva::db::Query &Q_Item, double idFichaTecnica);

    // Expands every component node of the tree that has no children.
    [[nodiscard]] ItemTreeOutcome GeraSubComponentes();

    // Expands one childless component node (one just added or changed); does nothing
    // to a node with children or of another kind.
    [[nodiscard]] ItemTreeOutcome expandComponent(ItemNode *node);

private:
    korva::ui::ColumnTree &m_tree;
    korva::db::Database &m_database;
    double m_idFichaTecnica = 0;
    int m_maxNodes = defaultMaxNodes();
};

} // namespace korva::sheets
