#include "evaluation/run_side_by_side.h"

#include "data/clock.h"
#include "risk/parallel_batches.h"
#include "risk/risk_simulation.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace korva {

namespace {

// The tracked outputs' sort keys and their sorted copies take up to 32 bytes per iteration
// while a run makes its profiles; runs go side by side only while their sum stays below this.
// Long runs keep every processor busy on their own anyway.
constexpr double SideBySideKeyBytes = 256.0 * 1024 * 1024;
constexpr double KeyBytesPerIteration = 32.0;

// How many runs go at once and how many threads each may use.
struct Sharing {
    int runsAtOnce = 1;
    int threadsPerRun = 1;
};

Sharing ShareThreads(int runs, const SimulationOptions& options) {
    const int threads = options.threads > 0 ? options.threads : ProcessorCount();
    const int byMemory = static_cast<int>(
        std::max(1.0, SideBySideKeyBytes / (KeyBytesPerIteration * options.iterations)));
    Sharing sharing;
    sharing.runsAtOnce = std::max(1, std::min({runs, threads, byMemory}));
    sharing.threadsPerRun = std::max(1, threads / sharing.runsAtOnce);
    return sharing;
}

struct SideRun {
    std::size_t entry = 0; // its place in the caller's list
    PreparedRun prepared;
    SimulatedRun simulated;
    SteadyClock clock; // read by the engine on whichever thread runs it
    std::unique_ptr<TRiskSimulation> engine;
};

} // namespace

std::vector<bool> RunSimulationsSideBySide(Workspace& workspace,
                                           const std::vector<ScenarioToRun>& scenarios,
                                           ProgressDisplay& statusBar,
                                           const SimulationOptions& options) {
    std::vector<bool> ran(scenarios.size(), false);

    // The checks and inputs, one scenario after the other.
    std::vector<std::unique_ptr<SideRun>> runs;
    for (std::size_t e = 0; e < scenarios.size(); ++e) {
        UserPrompts& prompts = *scenarios[e].prompts;
        std::optional<PreparedRun> prepared;
        try {
            workspace.scenarios().setRecNo(scenarios[e].record);
            prepared = PrepareRun(workspace, prompts, options);
        } catch (const std::exception& error) {
            prompts.showMessage("Error", error.what());
        }
        if (!prepared) {
            continue;
        }
        auto run = std::make_unique<SideRun>();
        run->entry = e;
        run->prepared = std::move(*prepared);
        run->engine = std::make_unique<TRiskSimulation>(run->clock);
        run->engine->Format = workspace.engine().Format;
        runs.push_back(std::move(run));
    }

    // The engine runs side by side; each catches its own failure.
    const Sharing sharing = ShareThreads(static_cast<int>(runs.size()), options);
    const int total = static_cast<int>(runs.size());
    RunParallel(
        total, sharing.runsAtOnce,
        [&](int task, int) {
            SideRun& run = *runs[static_cast<std::size_t>(task)];
            run.prepared.request.threads = sharing.threadsPerRun;
            run.simulated = SimulatePreparedRun(run.prepared, *run.engine);
        },
        [&](int done) {
            statusBar.setProgressValue(done * 100 / total);
            statusBar.repaint();
        });

    // The results, in the order given.
    for (const std::unique_ptr<SideRun>& run : runs) {
        UserPrompts& prompts = *scenarios[run->entry].prompts;
        try {
            workspace.scenarios().setRecNo(run->prepared.record);
            ran[run->entry] = ApplyRun(workspace, prompts, statusBar, *run->engine, run->prepared,
                                       std::move(run->simulated));
        } catch (const std::exception& error) {
            prompts.showMessage("Error", error.what());
        }
    }
    return ran;
}

} // namespace korva
