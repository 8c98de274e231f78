/*
 * Ties a column tree to a sheet id; the tree is held by reference and must outlive the object.
 */
#pragma once
// Temporary until the tree builder lands.
#include "ColumnTree.h"
namespace korva::db { class Query; }
namespace korva::sheets {
class ItemTree {
public:
    ItemTree(korva::ui::ColumnTree &tree, double sheetId) : m_tree(tree), m_sheetId(sheetId) {}
    static void setUp(korva::ui::ColumnTree &tree);
    void create_menu(korva::db::Query &items);
private:
    korva::ui::ColumnTree &m_tree;
    double m_sheetId;
};
}
