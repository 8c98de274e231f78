#pragma once

#include "ColumnTree.h"
#include "ExplosionTarget.h"
#include "TOption.h"

namespace korva::sheets {

using ItemNode = korva::ui::ColumnTree::Node;

// The tree writes the text of a node made by makeNode from its record when the text
// is first asked for.
void useItemNodeText(korva::ui::ColumnTree &tree);

// A node with the image of its record, and its text once asked for (the tree must use
// the item node text), in no tree yet: nodes added below it join the tree with it
// (ColumnTree::makeRecordNode).
ItemNode *makeNode(const korva::ui::ColumnTree &tree, const TOption &option);

// A node made by makeNode added as the last child of parent (at the top level when
// parent is null).
ItemNode *addItemNode(korva::ui::ColumnTree &tree, ItemNode *parent, const TOption &option);

// Gives a node another record, and the text and image that go with it.
void setOption(korva::ui::ColumnTree &tree, ItemNode *node, const TOption &option);

// The record of a node (an empty one for a node without a record).
TOption optionOf(const korva::ui::ColumnTree &tree, const ItemNode *node);

} // namespace korva::sheets
