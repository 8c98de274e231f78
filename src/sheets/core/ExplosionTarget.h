#pragma once

#include "TOption.h"

namespace korva::sheets {

inline bool isComponent(const TOption &option)
{
    return option.Tipo == QLatin1String("C");
}

// The tree an explosion of components fills: the editor's item tree on screen, or plain
// nodes for tools without a screen. Nodes are opaque handles of the target; null is the
// top of the tree.
class ExplosionTarget {
public:
    using Node = void *;

    virtual ~ExplosionTarget() = default;

    virtual int topLevelCount() const = 0;
    virtual Node topLevel(int index) const = 0;
    virtual int childCount(Node node) const = 0;
    virtual Node child(Node node, int index) const = 0;
    virtual Node parent(Node node) const = 0;
    virtual int nodeCount() const = 0;

    virtual TOption option(Node node) const = 0;
    virtual void setOption(Node node, const TOption &option) = 0;
    // A new last child of parent (at the top when parent is null).
    virtual Node addChild(Node parent, const TOption &option) = 0;
};

} // namespace korva::sheets
