#pragma once

#include "Scenario.h"

namespace korva::bench {

// 10 000 modified rows of the sheet list's query written by applyUpdates through
// its update object inside one transaction, beside a plain prepared UPDATE loop
// with the same values. Both transactions are rolled back, so the data stays.
class ApplyUpdatesScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("apply-updates"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
