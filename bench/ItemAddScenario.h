#pragma once

#include "Scenario.h"

namespace korva::bench {

// Adding a material to the top of a sheet whose tree shows 10 000 nodes (2 000 in a
// quick run), beside re-reading the one item with a plain query: the sheet editor's
// "Adiciona Item" from its button to the item view read again, less the item editor's
// own save (scripted here as the item editor saves), and the part of it that refreshes
// the tree, IncluiItemTreeView (the saved item read and its node added), which the goal
// holds. The tree must gain one node per item and keep every other.
class ItemAddScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("item-add"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
