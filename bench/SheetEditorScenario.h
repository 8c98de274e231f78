#pragma once

#include "Scenario.h"

namespace korva::bench {

// The sheet editor (TF_FichaTecnicaDetalhe) shown from the list's "Altera" for a sheet
// of 2 000 items (200 in a quick run), until its item tree is built, expanded and
// painted, beside the engine reading the same item rows with the editor's statement.
class SheetEditorScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("sheet-editor"); }
    void prepare(BenchContext &context) override;
    void run(BenchContext &context) override;
};

} // namespace korva::bench
