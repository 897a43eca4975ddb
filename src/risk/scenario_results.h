#pragma once
// The results kept per scenario slot: the last completed run of each scenario, until the slot
// is run again or cleared. The analysis table, the chart, the reports and the command line read
// them from here.

#include "risk/simulation_result.h"

#include <vector>

namespace korva {

class ScenarioResults {
public:
    // Slots 1 .. scenarioCount (slot 0 exists and stays empty), all empty: zero means,
    // deviations and profile points.
    explicit ScenarioResults(int scenarioCount);

    int count() const { return static_cast<int>(slots_.size()) - 1; }
    // The result in `slot`; an empty result for a slot outside 0 .. count().
    const SimulationResult& slot(int slot) const;
    // Keeps `result` in `slot`; nothing happens for a slot outside 1 .. count().
    void store(int slot, SimulationResult result);
    // Empties one slot.
    void clear(int slot);

private:
    std::vector<SimulationResult> slots_;
};

} // namespace korva
