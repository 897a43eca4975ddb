#pragma once
// RunSimulation: checks the current scenario, simulates it and stores its results in the
// record, in the engine's slot and in the scenario's column of the analysis table.
//
// The run talks to the user only through interfaces:
//  - UserPrompts: the message boxes (title and text, one OK button) and the busy cursor;
//  - ProgressDisplay: the input window's status bar (progress value and panel 1 are written by
//    the engine, panel 0 counts completed runs, panel 2 gets the run time);
//  - SimulationOptions: the input window's iteration choice and, when set, an explicit seed.
// After a true return the caller redraws the analysis chart and shows the analysis window.

#include "evaluation/feedlot_model.h"
#include "evaluation/workspace.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"
#include "risk/risk_simulation.h"
#include "risk/simulation_result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korva {

struct SimulationOptions {
    // The number chosen in the input window's hidden "Iterations" choice; a positive multiple
    // of 1000.
    int iterations = kDefaultIterations;
    // Seeds the random stream with this value instead of the clock (repeatable runs).
    std::optional<std::uint32_t> seed;
    // Threads the run may use; 0 uses every processor. The results never depend on it.
    int threads = 0;
};

// Evaluates the current record of the workspace's Scenario table. Returns false when the
// scenario is refused (one message says why; nothing but the posting of a pending edit
// changes) and true after a completed run, whose result (with the seed it started from) is then
// in workspace.results().slot(scenario number).
bool RunSimulation(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
                   const SimulationOptions& options = {});

// RunSimulation in its three steps, for callers that simulate several scenarios side by side.
// PrepareRun and ApplyRun read and change the workspace and belong on its thread;
// SimulatePreparedRun touches nothing but its arguments, so several may run at once, each with
// its own engine.

// Everything a run needs, read from the scenario before anything changes.
struct PreparedRun {
    int record = 0;   // the scenario's record in the Scenario table
    int scenario = 0; // its number: its result slot and analysis column
    FeedlotModel model;
    SimulationRequest request; // with the seed the run starts from
};

// What the engine gave, or why it gave nothing.
struct SimulatedRun {
    std::optional<SimulationResult> result;
    std::string problemTitle;
    std::string problemText;
};

// The checks of the current scenario and its inputs. Shows the one message that says why and
// returns nothing when the scenario is refused.
std::optional<PreparedRun> PrepareRun(Workspace& workspace, UserPrompts& prompts,
                                      const SimulationOptions& options);

// The engine's run of a prepared scenario; never throws.
SimulatedRun SimulatePreparedRun(const PreparedRun& run, TRiskSimulation& engine);

// The result into the current record, the scenario's slot and its analysis column, and the
// status bar's last phase; or the message that says why there is none. True when applied.
bool ApplyRun(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
              TRiskSimulation& engine, const PreparedRun& run, SimulatedRun simulated);

} // namespace korva
