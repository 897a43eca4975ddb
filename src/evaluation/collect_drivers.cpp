// The drivers and their affordable prices read from the workspace's runs; the texts of
// drivers_view.cpp need none.
#include "data/scenario_table.h"
#include "evaluation/drivers_view.h"

#include <utility>

namespace korva {

std::vector<ScenarioDriversView> CollectDrivers(const Workspace& workspace) {
    std::vector<ScenarioDriversView> views;
    for (int scenario = 1; scenario <= kScenarioCount; ++scenario) {
        // Scenarios without drivers are skipped, so a view's index is not its scenario number:
        // with runs in 1 and 3 only, views[1] is scenario 3.
        if (std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, scenario)) {
            views.push_back({std::move(*drivers), std::nullopt, {}});
        }
    }
    return views;
}

void FindAffordablePrices(const Workspace& workspace, std::vector<ScenarioDriversView>& views,
                          double chancePercent, const std::function<void(std::size_t)>& before) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (before)
            before(i);
        // The scenario number comes from the view, as the index may differ from it.
        AffordableAnswer answer =
            AffordablePriceOfScenario(workspace, views[i].drivers.scenario, chancePercent);
        // Price and problem are both overwritten, so nothing from an earlier chance remains beside
        // the new answer.
        views[i].affordable = answer.price;
        views[i].affordableProblem = std::move(answer.problem);
    }
}

} // namespace korva
