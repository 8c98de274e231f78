/*
 * Builds the fixed set of benchmark scenarios. Each call to all creates new objects and passes
 * their ownership to the caller, so no state carries over from one call to the next. A new
 * scenario joins the run and the list of names by being added in all.
 */
#include "ScenarioList.h"

#include "ApplyUpdatesScenario.h"
#include "BatchReplaceScenario.h"
#include "ItemAddScenario.h"
#include "ItemTreeScenario.h"
#include "ListOpenScenario.h"
#include "ReportScenario.h"
#include "SearchScenario.h"
#include "SheetEditorScenario.h"
#include "SheetListScenario.h"
#include "SheetMarksScenario.h"
#include "SheetReportScenario.h"
#include "TranslationScenario.h"

namespace korva::bench {

std::vector<std::unique_ptr<Scenario>> ScenarioList::all()
{
    std::vector<std::unique_ptr<Scenario>> list;
    list.push_back(std::make_unique<ListOpenScenario>());
    list.push_back(std::make_unique<TranslationScenario>());
    list.push_back(std::make_unique<ApplyUpdatesScenario>());
    list.push_back(std::make_unique<SearchScenario>());
    list.push_back(std::make_unique<ReportScenario>());
    list.push_back(std::make_unique<SheetReportScenario>());
    list.push_back(std::make_unique<ItemTreeScenario>());
    list.push_back(std::make_unique<ItemAddScenario>());
    list.push_back(std::make_unique<BatchReplaceScenario>());
    list.push_back(std::make_unique<SheetListScenario>());
    list.push_back(std::make_unique<SheetMarksScenario>());
    list.push_back(std::make_unique<SheetEditorScenario>());
    return list;
}

// Constructs a whole set just to read the names and then drops it, so scenario constructors should
// stay light and leave their work to prepare and run.
QStringList ScenarioList::names()
{
    QStringList result;
    for (const auto &scenario : all())
        result << scenario->name();
    return result;
}

} // namespace korva::bench
