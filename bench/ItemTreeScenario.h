#pragma once

#include "Scenario.h"

namespace korva::bench {

// The sheet editor's item tree of a sheet that explodes into 10 000 nodes through four
// levels of components (2 000 in a quick run): the editor's show (FormShow: the item
// view read again, the tree built with every component expanded, then expanded on
// screen), beside one recursive query that reads the same rows.
class ItemTreeScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("item-tree"); }
    void prepare(BenchContext &context) override;
    void run(BenchContext &context) override;
};

} // namespace korva::bench
