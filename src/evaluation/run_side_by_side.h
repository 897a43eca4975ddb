#pragma once
// Several scenarios simulated at once, for callers without a window (the command line). The
// checks and inputs of every scenario are read one after the other on the calling thread, since
// the Scenario table and the prompts belong to it; the engine runs of the accepted scenarios go
// side by side; their results reach the records, the result slots and the analysis table in the
// order given. Every number equals what RunSimulation gives scenario by scenario with the same
// options, and every scenario's prompts get the same messages in the same order.

#include "data/user_prompts.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "risk/progress_display.h"

#include <vector>

namespace korva {

struct ScenarioToRun {
    int record = 0;                 // the scenario's record in the Scenario table
    UserPrompts* prompts = nullptr; // its messages; must not be null
};

// Runs the scenarios; true for each that ran, false for each refused. `options.threads` bounds
// the threads of all runs together (0: one per processor). The status bar gets the share of
// finished runs and, per applied run, what RunSimulation writes into its panels.
std::vector<bool> RunSimulationsSideBySide(Workspace& workspace,
                                           const std::vector<ScenarioToRun>& scenarios,
                                           ProgressDisplay& statusBar,
                                           const SimulationOptions& options);

} // namespace korva
