// Scenarios simulated side by side: the same numbers and messages as running them one by one with
// the same seed, whether the engines run on the calling thread or on another one.

#include "data/scenario_table.h"
#include "evaluation/run_side_by_side.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

// A workspace with the example scenarios of the initial content; scenario 2 loses its purchase
// date so that it is not among those to run.
struct Session {
    // The date is cleared and posted before a test sees the workspace, so both sessions of a
    // comparison start from the same inputs. The clock is declared first because the workspace is
    // built on it.
    Session() : workspace(clock) {
        RecordSet& scenarios = workspace.scenarios();
        scenarios.setRecNo(2);
        scenarios.field(scenario::InDate).clear();
        scenarios.post();
    }
    testing::FakeClock clock;
    Workspace workspace;
};

// Everything a run leaves behind for scenario n: its record's results, its slot and its column.
void ExpectSameResults(const Workspace& got, const Workspace& want, int n) {
    // Names the scenario in every failure below, as the same checks run for several of them.
    SCOPED_TRACE("scenario " + std::to_string(n));
    for (const char* field : test::kRunResultFields) {
        // Values are compared exactly, without a tolerance: running side by side may not change
        // even the last digit.
        EXPECT_EQ(got.scenarios().fieldAt(n, field).asDouble(),
                  want.scenarios().fieldAt(n, field).asDouble())
            << field;
    }
    const SimulationResult& a = got.results().slot(n);
    const SimulationResult& b = want.results().slot(n);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.iterations, b.iterations);
    EXPECT_EQ(a.profileA, b.profileA);
    EXPECT_EQ(a.profileB, b.profileB);
    EXPECT_EQ(a.sdB, b.sdB);
    for (int row = 0; row < AnalysisTable::RowCount; ++row) {
        EXPECT_EQ(got.analysis().cell(n, row), want.analysis().cell(n, row)) << "row " << row;
    }
}

// The blocking way makes one call for everything. The other takes the phases apart, so that the
// engines can run away from the thread that owns the workspace.
enum class Way { Blocking, PhasesOnAnotherThread };

TEST(RunSideBySideTest, SameResultsAsOneByOneWithTheSameSeed) {
    SimulationOptions options;
    options.seed = 4242u;

    Session oneByOne;
    CollectingPrompts onePrompts;
    PlainProgressDisplay oneBar;
    const std::vector<int> numbers = ScenariosWithPurchaseDate(oneByOne.workspace.scenarios());
    // Scenario 2 has lost its date and 5 and 6 have none, so three numbers remain. The later
    // checks for three runs rest on this list.
    ASSERT_EQ(numbers, (std::vector<int>{1, 3, 4}));
    for (const int n : numbers) {
        oneByOne.workspace.scenarios().setRecNo(n);
        ASSERT_TRUE(RunSimulation(oneByOne.workspace, onePrompts, oneBar, options)) << n;
    }

    for (const Way way : {Way::Blocking, Way::PhasesOnAnotherThread}) {
        SCOPED_TRACE(way == Way::Blocking ? "blocking" : "phases");
        Session sideBySide;
        // The vector gets its full size before addresses are taken from it; growing it later would
        // leave the pointers in toRun dangling.
        std::vector<CollectingPrompts> prompts(numbers.size());
        std::vector<ScenarioToRun> toRun;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            toRun.push_back({numbers[i], &prompts[i]});
        }
        PlainProgressDisplay bar;
        std::vector<bool> ran;
        if (way == Way::Blocking) {
            ran = RunSimulationsSideBySide(sideBySide.workspace, toRun, bar, options);
        } else {
            // The work is split in three: the constructor checks and prepares on this thread,
            // simulate computes on the worker, and apply writes the results into the workspace
            // back on this thread.
            SideBySideRuns runs(sideBySide.workspace, toRun, options);
            EXPECT_EQ(runs.accepted(), 3);
            std::multiset<int> reported;
            std::mutex lock;
            std::thread worker([&] {
                runs.simulate([&](int done, int total) {
                    // The lock guards the set in case progress is reported from more than one
                    // thread. A multiset is used because the order does not matter but a number
                    // reported twice has to show.
                    const std::lock_guard<std::mutex> hold(lock);
                    EXPECT_EQ(total, 3);
                    reported.insert(done);
                });
            });
            // The join makes the reported numbers complete and visible here, and it has to come
            // before apply, which needs finished results.
            worker.join();
            EXPECT_EQ(reported, (std::multiset<int>{1, 2, 3}));
            ran = runs.apply(bar);
        }
        EXPECT_EQ(ran, (std::vector<bool>{true, true, true}));
        for (const int n : numbers) {
            ExpectSameResults(sideBySide.workspace, oneByOne.workspace, n);
        }
        // Scenario 2 was left alone.
        EXPECT_EQ(sideBySide.workspace.results().slot(2).iterations, 0);
        EXPECT_EQ(bar.panelText(0), "3"); // three completed runs, as one by one
    }
}

TEST(RunSideBySideTest, ARefusedScenarioGetsItsMessageAndTheOthersStillRun) {
    Session session;
    RecordSet& scenarios = session.workspace.scenarios();
    scenarios.setRecNo(3);
    // A missing corner of the barley price makes scenario 3 fail the checks, while 1 and 4 stay
    // valid.
    scenarios.field(scenario::BPriceH).clear();
    scenarios.post();
    std::vector<CollectingPrompts> prompts(3);
    SimulationOptions options;
    options.seed = 7u;
    SideBySideRuns runs(session.workspace, {{1, &prompts[0]}, {3, &prompts[1]}, {4, &prompts[2]}},
                        options);
    // Said at once, before anything runs, and only to its own prompts.
    ASSERT_FALSE(prompts[1].messages.empty());
    EXPECT_EQ(prompts[1].messages.back().text, "Blank value: Barley Price High");
    EXPECT_EQ(runs.accepted(), 2);
    runs.simulate();
    PlainProgressDisplay bar;
    // The answers keep the positions of the request, so the refused scenario holds its place as
    // false in the middle instead of being dropped.
    EXPECT_EQ(runs.apply(bar), (std::vector<bool>{true, false, true}));
    // The other two may have messages of their own, but not the one about the blank value.
    for (const CollectingPrompts* other : {&prompts[0], &prompts[2]}) {
        for (const CollectingPrompts::Message& message : other->messages) {
            EXPECT_EQ(message.text.find("Blank value"), std::string::npos);
        }
    }
    // A refused scenario leaves its column empty, and the one after it is still filled.
    EXPECT_FALSE(session.workspace.analysis().isFilled(3));
    EXPECT_TRUE(session.workspace.analysis().isFilled(4));
}

TEST(RunSideBySideTest, ScenariosWithAPurchaseDateAreTheFirstSixThatHaveOne) {
    testing::FakeClock clock;
    Workspace workspace(clock);
    RecordSet& scenarios = workspace.scenarios();
    ClearAllScenarios(scenarios);
    EXPECT_TRUE(ScenariosWithPurchaseDate(scenarios).empty());
    // The gaps before 2 and between 2 and 6 show that record numbers are returned, not positions
    // among the dated scenarios, and that the search does not stop at the first record without a
    // date.
    for (const int n : {2, 6}) {
        scenarios.setRecNo(n);
        scenarios.field(scenario::InDate).setDate(732453);
        scenarios.post();
    }
    EXPECT_EQ(ScenariosWithPurchaseDate(scenarios), (std::vector<int>{2, 6}));
}

} // namespace
} // namespace korva
