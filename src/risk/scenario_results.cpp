/*
 * Keeps results in a vector sized once at construction, so a reference from slot() survives store
 * and clear but then shows the new contents.
 */
#include "risk/scenario_results.h"

#include <algorithm>
#include <utility>

namespace korva {

namespace {

const SimulationResult& EmptyResult() {
    // Static, so the reference handed out outlives the call.
    static const SimulationResult empty;
    return empty;
}

} // namespace

// A negative count is raised to 0: -3 gives one element, slot 0, and count() 0.
ScenarioResults::ScenarioResults(int scenarioCount)
    : slots_(static_cast<std::size_t>(std::max(scenarioCount, 0) + 1)) {}

const SimulationResult& ScenarioResults::slot(int slot) const {
    if (slot < 0 || slot > count()) {
        return EmptyResult();
    }
    return slots_[static_cast<std::size_t>(slot)];
}

void ScenarioResults::store(int slot, SimulationResult result) {
    if (slot < 1 || slot > count()) {
        return;
    }
    slots_[static_cast<std::size_t>(slot)] = std::move(result);
}

void ScenarioResults::clear(int slot) {
    if (slot < 0 || slot > count()) {
        return;
    }
    slots_[static_cast<std::size_t>(slot)] = SimulationResult{};
}

} // namespace korva
