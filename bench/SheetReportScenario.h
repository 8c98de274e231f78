#pragma once

#include "Scenario.h"

namespace korva::bench {

// The technical-sheet report of the sheet list, from "Imprime" (B_PrintClick) to the
// last page of the PDF that the preview's "Salvar PDF" writes: 100 marked sheets of
// 200 exploded lines each, and one sheet of 10 000 exploded nodes (10 and 2 000 in a
// quick run), each beside the same text lines written with QPdfWriter alone.
class SheetReportScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("sheet-report"); }
    void prepare(BenchContext &context) override;
    void run(BenchContext &context) override;
};

} // namespace korva::bench
