#include "ScenarioList.h"

#include "ApplyUpdatesScenario.h"
#include "ListOpenScenario.h"
#include "ReportScenario.h"
#include "TranslationScenario.h"

namespace korva::bench {

std::vector<std::unique_ptr<Scenario>> ScenarioList::all()
{
    std::vector<std::unique_ptr<Scenario>> list;
    list.push_back(std::make_unique<ListOpenScenario>());
    list.push_back(std::make_unique<TranslationScenario>());
    list.push_back(std::make_unique<ApplyUpdatesScenario>());
    list.push_back(std::make_unique<ReportScenario>());
    // Still to come, once its window exists: the search dialog ("Open" and a
    // "Contendo" search over 200 000 materials against the plain LIKE query).
    return list;
}

QStringList ScenarioList::names()
{
    QStringList result;
    for (const auto &scenario : all())
        result << scenario->name();
    return result;
}

} // namespace korva::bench
