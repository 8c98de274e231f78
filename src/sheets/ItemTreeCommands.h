#pragma once

#include "ItemNodes.h"
#include "ItemTreeOutcome.h"
#include "SheetEditorData.h"

#include <QString>
#include <functional>
#include <optional>

namespace korva::db {
class Database;
}

namespace korva::sheets {

class ItemTreeBuilder;

// Why an item command was refused, as the user is told.
struct ItemCommandRefusal {
    enum class Kind { Error, Warning };
    Kind kind;
    QString message;
};

// The item tree's commands on the sheet's rows and the tree's nodes, kept in line: a
// saved item added or changed, an item deleted, an item moved into a group. No
// widget of its own: the editor asks and tells the user, this does the work.
class ItemTreeCommands {
public:
    // sheetId: the edited sheet.
    ItemTreeCommands(korva::ui::ColumnTree &tree, ItemTreeBuilder &builder, korva::db::Database &database,
                     std::function<double()> sheetId);

    // Only the sheet's own items can be changed; the items shown inside a component
    // belong to the component's sheet.
    bool owns(const ItemNode *node) const;

    // Adds the node of the saved item as the last child of parent (top level: null).
    ItemNode *add(ItemNode *parent, double item);
    // Gives the node the saved item's record; a component that changed loses its
    // expansion. The whole record is read back, so that the node shows what a rebuilt
    // tree would.
    void change(ItemNode *node, double item);
    // Expands the node when it is a childless component (one just added or changed).
    ItemTreeOutcome expand(ItemNode *node);

    std::optional<ItemCommandRefusal> deleteRefusal(const ItemNode *node) const;
    // Deletes the item's row and its node.
    void remove(ItemNode *node);

    std::optional<ItemCommandRefusal> moveRefusal(const ItemNode *origin, const ItemNode *destination) const;
    // Moves the origin item into the destination group in one transaction, in which
    // refreshView re-reads the item view; the node follows only once the move is
    // committed, so that the tree never shows a move the database does not hold.
    // False when the move was rolled back (the view is re-read again).
    bool move(ItemNode *origin, ItemNode *destination, const std::function<void()> &refreshView);

private:
    TOption savedItem(double item) const;

    korva::ui::ColumnTree &m_tree;
    ItemTreeBuilder &m_builder;
    korva::db::Database &m_database;
    SheetEditorData m_data;
    std::function<double()> m_sheetId;
};

} // namespace korva::sheets
