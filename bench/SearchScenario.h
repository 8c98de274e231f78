#pragma once

#include "Scenario.h"

namespace korva::bench {

// The material search dialog's work on 200 000 materials: "Open" (the caller's
// statement as an inline view between the two markers, every row read) and a
// "Contendo" search in upper case (the condition below the WHERE marker with the
// pattern bound as WordSearch), beside the plain LIKE query through the engine's
// own API. The materials are added inside a transaction that is rolled back.
class SearchScenario : public Scenario {
public:
    QString name() const override { return QStringLiteral("search"); }
    void run(BenchContext &context) override;
};

} // namespace korva::bench
