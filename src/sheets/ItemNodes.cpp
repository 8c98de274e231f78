#include "ItemNodes.h"

#include "ItemNodeText.h"
#include "ItemTreeLayout.h"

namespace korva::sheets {

ItemNode *create_node(korva::ui::ColumnTree &tree, ItemNode *parent, const TOption &option)
{
    return tree.addNode(parent, itemNodeText(option), imageOfTipo(option.Tipo), QVariant::fromValue(option));
}

void useItemNodeText(korva::ui::ColumnTree &tree)
{
    tree.setRecordText([](const QVariant &record) { return itemNodeText(record.value<TOption>()); });
}

ItemNode *makeNode(const korva::ui::ColumnTree &tree, const TOption &option)
{
    return tree.makeRecordNode(imageOfTipo(option.Tipo), QVariant::fromValue(option));
}

void setOption(korva::ui::ColumnTree &tree, ItemNode *node, const TOption &option)
{
    tree.setRecord(node, QVariant::fromValue(option));
    tree.setNodeText(node, itemNodeText(option));
    tree.setImage(node, imageOfTipo(option.Tipo));
}

TOption optionOf(const korva::ui::ColumnTree &tree, const ItemNode *node)
{
    return tree.record(node).value<TOption>();
}

} // namespace korva::sheets
