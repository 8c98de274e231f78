#pragma once

#include "Scenario.h"

namespace korva::bench {

// The sheet list (TF_FichaTecnica) opened on the whole data set until its grid shows
// the first rows: the window made, shown (its MainTable read) and painted, beside the
// engine reading the same rows with a hand-written statement.
class SheetListScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("sheet-list"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
