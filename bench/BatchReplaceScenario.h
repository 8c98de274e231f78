#pragma once

#include "Scenario.h"

namespace korva::bench {

// The batch replacement window (TF_FichaTecnicaManutencao) on a material used by one
// item in each of 10 000 sheets (500 in a quick run): listing the sheets that use it
// ("Localizar", filling Q_Fichas and its grid) beside the plain query of the same rows,
// and replacing it in every sheet, marked all, from "Confirmar" to the list searched
// again, beside the plain UPDATE of the same items (by their keys) in one transaction.
// The block's own UPDATE as translated, run straight through the engine's API, shows
// how much of that time is the engine's work on the module's statement.
class BatchReplaceScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("batch-replace"); }
    void prepare(BenchContext &context) override;
    void run(BenchContext &context) override;
};

} // namespace korva::bench
