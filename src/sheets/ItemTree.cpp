/*
 * Empties the tree's columns and nodes without reading any items.
 */
#include "ItemTree.h"
#include "Query.h"
namespace korva::sheets {
void ItemTree::setUp(korva::ui::ColumnTree &tree) { tree.setColumns({}); }
void ItemTree::create_menu(korva::db::Query &items) { (void)items; (void)m_sheetId; m_tree.clear(); }
}
