#pragma once

#include "Scenario.h"

namespace korva::bench {

// The print marks of the sheet list on every row of the whole data set: "Selecionar
// Todos" and "Inverter Seleção" clicked on the shown list, each beside the same mark
// set on every row of a query of the same statement directly. Checks that the
// progress bar under the grid follows a walk at most a few dozen times a second.
class SheetMarksScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("sheet-marks"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
