#pragma once

#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <gtest/gtest.h>
#include <string>

namespace korva::test {

// Rows 13 and 15 of one scenario column as the analysis window shows them after running
// `scenario` of the default scenarios in this process with `seed`, with the two questions typed
// into column 0 as the user types them: what the command line must print for the same run.
struct QuestionCells {
    std::string level;  // row 13: the ROE level at the probability
    std::string chance; // row 15: the chance of an ROE below the level
};

inline QuestionCells AnswerQuestionsInProcess(int scenario, unsigned seed, const char* probability,
                                              const char* below) {
    SteadyClock clock;
    Workspace workspace(clock);
    workspace.analysis().setCell(0, 13, probability);
    workspace.analysis().setCell(0, 15, below);
    SimulationOptions options;
    options.seed = seed;
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    workspace.scenarios().setRecNo(scenario);
    EXPECT_TRUE(RunSimulation(workspace, prompts, bar, options));
    return {workspace.analysis().cell(scenario, 13), workspace.analysis().cell(scenario, 15)};
}

} // namespace korva::test
