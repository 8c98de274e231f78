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
    // Writes the rows the scenario works on beside the data set when they are not there
    // yet. Every scenario prepares before any runs, whichever run: so every run, on a
    // fresh data set or on one used before, starts from the same data.
    virtual void prepare(BenchContext &) {}
    // Prints its figures through the context's report; throws when it cannot finish.
    virtual void run(BenchContext &context) = 0;
};

} // namespace korva::bench
