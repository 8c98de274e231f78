#pragma once

#include "PlainValue.h"

#include <QString>
#include <memory>
#include <vector>

namespace korva::bench {

class BenchDatabase;

// The lower bound of a scenario: the engine's own API on the same connection,
// with nothing of the layer in between.
class EngineBaseline {
public:
    virtual ~EngineBaseline() = default;

    virtual QString apiName() const = 0;
    // Runs a statement of the engine's dialect and reads every value of every row;
    // binds go to its numbered parameters in order.
    virtual RowTotals readAll(const QString &engineSql, const PlainRow &binds) = 0;
    RowTotals readAll(const QString &engineSql) { return readAll(engineSql, PlainRow()); }
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // One prepared statement executed once per row of binds (in the statement's
    // parameter order); throws BenchError when an execution does not change one row.
    virtual void updateEach(const QString &engineSql, const std::vector<PlainRow> &rows) = 0;

    // The baseline for the engine behind the data set's connection.
    static std::unique_ptr<EngineBaseline> create(BenchDatabase &database);
};

} // namespace korva::bench
