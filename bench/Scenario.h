#pragma once

#include <QString>

namespace korva::bench {

class BenchDatabase;
class BenchReport;
class EngineBaseline;
struct BenchOptions;

// What every scenario works with during one run.
struct BenchContext {
    const BenchOptions &options;
    BenchDatabase &database;
    EngineBaseline &baseline;
    BenchReport &report;
};

// One measurement: the layer's way of doing something beside the engine's own
// way of doing the same, in the same process and run.
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual QString name() const = 0; // as --scenario takes it
    // Prints its figures through the context's report; throws when it cannot finish.
    virtual void run(BenchContext &context) = 0;
};

} // namespace korva::bench
