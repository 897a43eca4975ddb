#pragma once
// Several scenarios simulated at once. The checks and inputs of every scenario are read one after
// the other on the workspace's thread, since the Scenario table and the prompts belong to it; the
// engine runs of the accepted scenarios go side by side; their results reach the records, the
// result slots and the analysis table in the order given. Every number equals what RunSimulation
// gives scenario by scenario with the same options, and every scenario's prompts get the same
// messages in the same order.

#include "data/record_set.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <functional>
#include <memory>
#include <vector>

namespace korva {

struct ScenarioToRun {
    int record = 0;                 // the scenario's record in the Scenario table
    UserPrompts* prompts = nullptr; // its messages; must not be null
    // Where its engine shows how far the run is, from whichever thread runs it, and 100 % when
    // the result is applied; may be null. Must outlive the runs.
    ProgressDisplay* progress = nullptr;
};

// The records 1 .. 6 of the Scenario table that have a purchase date (`InDate` not null): the
// scenarios whose analysis column a run fills and whose questions it answers.
std::vector<int> ScenariosWithPurchaseDate(const RecordSet& scenarios);

// Runs the scenarios; true for each that ran, false for each refused. `options.threads` bounds
// the threads of all runs together (0: one per processor). The status bar gets the share of
// finished runs and, per applied run, what RunSimulation writes into its panels. Holds the
// calling thread until every result is applied (see SideBySideRuns for a caller that must not).
std::vector<bool> RunSimulationsSideBySide(Workspace& workspace,
                                           const std::vector<ScenarioToRun>& scenarios,
                                           ProgressDisplay& statusBar,
                                           const SimulationOptions& options);

// RunSimulationsSideBySide in its three steps, for a caller that keeps its own thread free while
// the engines run (a window that must go on painting): prepare and apply on the workspace's
// thread, simulate on any other one, in between.
class SideBySideRuns {
public:
    // Step 1, on the workspace's thread: the checks and inputs of every scenario, in the order
    // given; a refused scenario's message goes to its prompts at once. Leaves the Scenario
    // table's current record on the last scenario read.
    SideBySideRuns(Workspace& workspace, std::vector<ScenarioToRun> scenarios,
                   const SimulationOptions& options);
    ~SideBySideRuns();
    SideBySideRuns(const SideBySideRuns&) = delete;
    SideBySideRuns& operator=(const SideBySideRuns&) = delete;

    // The scenarios that passed their checks and will run.
    int accepted() const;

    // Step 2: the engine runs. Reads nothing of the workspace, so it may run on another thread
    // while the workspace's thread waits (without changing the workspace) for it to return.
    // `finished(done, total)` is called after every run, on whichever thread ran it.
    void simulate(const std::function<void(int done, int total)>& finished = {});

    // Step 3, on the workspace's thread, after simulate: the results in the order given, and
    // each scenario's messages. True for each scenario that ran.
    std::vector<bool> apply(ProgressDisplay& statusBar);

private:
    struct Run;
    Workspace& workspace_;
    std::vector<ScenarioToRun> scenarios_;
    SimulationOptions options_;
    std::vector<std::unique_ptr<Run>> runs_;
};

} // namespace korva
