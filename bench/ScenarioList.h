#pragma once

#include "Scenario.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace korva::bench {

// The scenarios of korva-bench, in the order a run takes them.
class ScenarioList {
public:
    static std::vector<std::unique_ptr<Scenario>> all();
    static QStringList names();
};

} // namespace korva::bench
