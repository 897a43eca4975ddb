#pragma once
// "Run All" of the main window: every scenario with a purchase date simulated side by side on
// the machine's processors, with one progress dialog, each scenario's messages shown once at the
// end.
//
// The checks and the results belong to the user-interface thread, which owns the Scenario table;
// the engines run on a worker thread meanwhile. The user-interface thread waits in an event loop
// that paints the windows and the progress dialog but holds back the user's input until the runs
// are done, so the windows never freeze and nothing can change the scenarios under the runs.

#include "evaluation/run_simulation.h"

#include <string>
#include <vector>

class QWidget;

namespace korva {

class UserPrompts;
class Workspace;

struct RunAllOutcome {
    std::vector<int> scenarios; // those with a purchase date, in order
    std::vector<bool> ran;      // for each of them: whether it ran
    // Each scenario's messages in one text (see RunAllReport); empty when none had any.
    std::string report;
    bool anyRan() const;
};

// One text with what each scenario's run had to say, scenario by scenario, each message once:
// "Scenario 3: Out Weight less than 1,000 lbs", or for a scenario that did not run "Scenario 4
// was not simulated: Blank value: Basis Low". Empty when there is nothing to say.
std::string RunAllReport(const std::vector<int>& scenarios,
                         const std::vector<std::vector<std::string>>& messages,
                         const std::vector<bool>& ran);

// Runs the scenarios with a purchase date (none: a warning and nothing runs). Shows the report
// through `prompts` as one "Warning" and keeps the Scenario table's current record. The progress
// dialog is modal over `parent`.
RunAllOutcome RunAllScenarios(Workspace& workspace, UserPrompts& prompts, QWidget* parent,
                              const SimulationOptions& options);

} // namespace korva
