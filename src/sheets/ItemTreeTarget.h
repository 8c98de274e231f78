#pragma once

#include "ExplosionTarget.h"
#include "ItemNodes.h"

namespace korva::sheets {

// The editor's item tree as the explosion fills it: nodes of the ColumnTree, each
// writing its text when it is first shown.
class ItemTreeTarget : public ExplosionTarget {
public:
    explicit ItemTreeTarget(korva::ui::ColumnTree &tree) : m_tree(tree) {}

    static ItemNode *node(Node handle) { return static_cast<ItemNode *>(handle); }

    int topLevelCount() const override { return m_tree.topLevelItemCount(); }
    Node topLevel(int index) const override { return m_tree.topLevelItem(index); }
    int childCount(Node handle) const override { return node(handle)->childCount(); }
    Node child(Node handle, int index) const override { return node(handle)->child(index); }
    Node parent(Node handle) const override { return node(handle)->parent(); }
    int nodeCount() const override { return m_tree.nodeCount(); }
    TOption option(Node handle) const override { return optionOf(m_tree, node(handle)); }
    void setOption(Node handle, const TOption &option) override { sheets::setOption(m_tree, node(handle), option); }
    Node addChild(Node parent, const TOption &option) override { return addItemNode(m_tree, node(parent), option); }

private:
    korva::ui::ColumnTree &m_tree;
};

} // namespace korva::sheets
