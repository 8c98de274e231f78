#pragma once

#include "ColumnTree.h"
#include "TOption.h"

namespace korva::sheets {

using ItemNode = korva::ui::ColumnTree::Node;

inline bool isComponent(const TOption &option)
{
    return option.Tipo == QLatin1String("C");
}

// Adds a node as the last child of parent (at the top level when parent is null), with
// the text and image that go with its record.
ItemNode *create_node(korva::ui::ColumnTree &tree, ItemNode *parent, const TOption &option);

// Gives a node another record, and the text and image that go with it.
void setOption(korva::ui::ColumnTree &tree, ItemNode *node, const TOption &option);

// The record of a node (an empty one for a node without a record).
TOption optionOf(const korva::ui::ColumnTree &tree, const ItemNode *node);

} // namespace korva::sheets
