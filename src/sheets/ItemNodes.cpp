/*
 * Stores a TOption in a tree node as a QVariant record and derives the node's image and text from
 * it, so that the other item code can read and replace records without touching QVariant.
 */
#include "ItemNodes.h"

#include "ItemNodeText.h"
#include "ItemTreeLayout.h"

namespace korva::sheets {

void useItemNodeText(korva::ui::ColumnTree &tree)
{
    tree.setRecordText([](const QVariant &record) { return itemNodeText(record.value<TOption>()); });
}

ItemNode *makeNode(const korva::ui::ColumnTree &tree, const TOption &option)
{
    return tree.makeRecordNode(imageOfTipo(option.Tipo), QVariant::fromValue(option));
}

ItemNode *addItemNode(korva::ui::ColumnTree &tree, ItemNode *parent, const TOption &option)
{
    ItemNode *node = makeNode(tree, option);
    if (parent)
        parent->addChild(node);
    else
        tree.addTopLevelItem(node);
    return node;
}

void setOption(korva::ui::ColumnTree &tree, ItemNode *node, const TOption &option)
{
    // Record, text and image change together, or the node would show values its record no longer
    // holds.
    tree.setRecord(node, QVariant::fromValue(option));
    tree.setNodeText(node, itemNodeText(option));
    tree.setImage(node, imageOfTipo(option.Tipo));
}

TOption optionOf(const korva::ui::ColumnTree &tree, const ItemNode *node)
{
    // A QVariant without a TOption converts to a default-constructed one.
    return tree.record(node).value<TOption>();
}

} // namespace korva::sheets
