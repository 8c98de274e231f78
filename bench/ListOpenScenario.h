#pragma once

#include "Scenario.h"

namespace korva::bench {

// The sheet list's MainTable opened with our Query and walked field by field,
// beside one plain engine query reading the same rows; and the memory the open
// Query holds per row beside the bytes of the values themselves.
class ListOpenScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("list-open"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
