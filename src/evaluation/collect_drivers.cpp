// The drivers read from the workspace's runs; the texts of drivers_view.cpp need none.
#include "data/scenario_table.h"
#include "evaluation/drivers_view.h"

namespace korva {

std::vector<ScenarioDriversView> CollectDrivers(const Workspace& workspace) {
    std::vector<ScenarioDriversView> views;
    for (int scenario = 1; scenario <= kScenarioCount; ++scenario) {
        if (std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, scenario)) {
            views.push_back({std::move(*drivers), std::nullopt, {}});
        }
    }
    return views;
}

} // namespace korva
