#pragma once

#include "ExplosionTarget.h"
#include "ItemTreeOutcome.h"

#include <memory>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// A sheet's item tree exploded into plain nodes, for work without a screen (where-used,
// requirements, export, comparison): the same nodes, in the same order, with the same
// cut marks as the editor's tree, from the same explosion.
class ExplodedTree : public ExplosionTarget {
public:
    struct Item {
        TOption option; // level: depth in the whole tree; cicloCortado: a cut cycle
        Item *up = nullptr;
        std::vector<std::unique_ptr<Item>> children;
    };

    // Reads the sheet's own items (the editor's item view) and explodes its components.
    static ExplodedTree build(korva::db::Database &database, double idFichaTecnica, int maxNodes);

    const std::vector<std::unique_ptr<Item>> &items() const { return m_top; }
    // Whether the size guard stopped the explosion, and its message.
    const ItemTreeOutcome &outcome() const { return m_outcome; }

    int topLevelCount() const override { return int(m_top.size()); }
    Node topLevel(int index) const override { return m_top[size_t(index)].get(); }
    int childCount(Node node) const override { return int(item(node)->children.size()); }
    Node child(Node node, int index) const override { return item(node)->children[size_t(index)].get(); }
    Node parent(Node node) const override { return item(node)->up; }
    int nodeCount() const override { return m_nodeCount; }
    TOption option(Node node) const override { return item(node)->option; }
    void setOption(Node node, const TOption &option) override { item(node)->option = option; }
    Node addChild(Node parent, const TOption &option) override;

private:
    static Item *item(Node node) { return static_cast<Item *>(node); }

    std::vector<std::unique_ptr<Item>> m_top;
    int m_nodeCount = 0;
    ItemTreeOutcome m_outcome;
};

} // namespace korva::sheets
