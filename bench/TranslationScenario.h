#pragma once

#include "Scenario.h"

namespace korva::bench {

struct ModuleStatement;
class SampleValues;

// Every statement of the module translated cold (a fresh translator) and from the
// translator's cache, beside executing it through the layer (rows read to the end,
// changes undone).
class TranslationScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("translation"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
