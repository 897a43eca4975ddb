#pragma once
// Runs of the initial scenarios on fixed seeds (1000 + the scenario's number), as the window
// tests need them: each selected in the Scenario table and run as the input window runs it.

#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>

namespace korva::test {

// The Scenario table's fields a run writes, in the order of the run's outputs.
inline constexpr const char* kRunResultFields[] = {"BreakEven", "COG", "Profit",
                                                   "ROI",       "ROE", "SDROE"};

// Runs each of `scenarios`; a refused run fails the test. Messages the runs showed are kept in
// `prompts`.
inline void RunOnFixedSeeds(Workspace& workspace, UserPrompts& prompts,
                            std::initializer_list<int> scenarios, int iterations) {
    PlainProgressDisplay bar;
    for (const int scenario : scenarios) {
        SimulationOptions options;
        options.seed = 1000u + static_cast<std::uint32_t>(scenario);
        options.iterations = iterations;
        workspace.scenarios().setRecNo(scenario);
        ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options)) << "scenario " << scenario;
    }
}

} // namespace korva::test
