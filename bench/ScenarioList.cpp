#include "ScenarioList.h"

#include "ApplyUpdatesScenario.h"
#include "ListOpenScenario.h"
#include "TranslationScenario.h"

namespace korva::bench {

std::vector<std::unique_ptr<Scenario>> ScenarioList::all()
{
    std::vector<std::unique_ptr<Scenario>> list;
    list.push_back(std::make_unique<ListOpenScenario>());
    list.push_back(std::make_unique<TranslationScenario>());
    list.push_back(std::make_unique<ApplyUpdatesScenario>());
    // Still to come, once their windows exist: the search dialog ("Open" and a
    // "Contendo" search over 200 000 materials against the plain LIKE query), and
    // the check listing and the technical-sheet report to PDF (500 pages each)
    // against the PDF writer alone.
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
