#include "evaluation/run_side_by_side.h"

#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "ports/clock.h"
#include "risk/parallel_batches.h"
#include "risk/risk_simulation.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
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

} // namespace

struct SideBySideRuns::Run {
    std::size_t entry = 0; // its place in the caller's list
    PreparedRun prepared;
    SimulatedRun simulated;
    SteadyClock clock; // read by the engine on whichever thread runs it
    std::unique_ptr<TRiskSimulation> engine;
};

std::vector<int> ScenariosWithPurchaseDate(const RecordSet& scenarios) {
    std::vector<int> numbers;
    const int count = std::min(scenarios.recordCount(), AnalysisTable::ScenarioColumns);
    for (int n = 1; n <= count; ++n) {
        if (!scenarios.fieldAt(n, scenario::InDate).isNull()) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

SideBySideRuns::SideBySideRuns(Workspace& workspace, std::vector<ScenarioToRun> scenarios,
                               const SimulationOptions& options)
    : workspace_(workspace), scenarios_(std::move(scenarios)), options_(options) {
    for (std::size_t e = 0; e < scenarios_.size(); ++e) {
        UserPrompts& prompts = *scenarios_[e].prompts;
        std::optional<PreparedRun> prepared;
        try {
            workspace_.scenarios().setRecNo(scenarios_[e].record);
            prepared = PrepareRun(workspace_, prompts, options_);
        } catch (const std::exception& error) {
            prompts.showMessage("Error", error.what());
        }
        if (!prepared) {
            continue;
        }
        auto run = std::make_unique<Run>();
        run->entry = e;
        run->prepared = std::move(*prepared);
        run->engine = std::make_unique<TRiskSimulation>(run->clock);
        run->engine->Format = workspace_.engine().Format;
        run->engine->StatusBar = scenarios_[e].progress;
        runs_.push_back(std::move(run));
    }
}

SideBySideRuns::~SideBySideRuns() = default;

int SideBySideRuns::accepted() const {
    return static_cast<int>(runs_.size());
}

void SideBySideRuns::simulate(const std::function<void(int done, int total)>& finished) {
    const Sharing sharing = ShareThreads(accepted(), options_);
    const int total = accepted();
    std::atomic<int> done{0};
    // Each run catches its own failure, so every run is tried and counted.
    RunParallel(total, sharing.runsAtOnce, [&](int task, int) {
        Run& run = *runs_[static_cast<std::size_t>(task)];
        run.prepared.request.threads = sharing.threadsPerRun;
        run.simulated = SimulatePreparedRun(run.prepared, *run.engine);
        const int now = done.fetch_add(1) + 1;
        if (finished) {
            finished(now, total);
        }
    });
}

std::vector<bool> SideBySideRuns::apply(ProgressDisplay& statusBar) {
    std::vector<bool> ran(scenarios_.size(), false);
    for (const std::unique_ptr<Run>& run : runs_) {
        UserPrompts& prompts = *scenarios_[run->entry].prompts;
        try {
            workspace_.scenarios().setRecNo(run->prepared.record);
            ran[run->entry] = ApplyRun(workspace_, prompts, statusBar, *run->engine, run->prepared,
                                       std::move(run->simulated));
        } catch (const std::exception& error) {
            prompts.showMessage("Error", error.what());
        }
    }
    return ran;
}

std::vector<bool> RunSimulationsSideBySide(Workspace& workspace,
                                           const std::vector<ScenarioToRun>& scenarios,
                                           ProgressDisplay& statusBar,
                                           const SimulationOptions& options) {
    SideBySideRuns runs(workspace, scenarios, options);
    // The status bar belongs to this thread: only the runs finished here move it.
    const std::thread::id caller = std::this_thread::get_id();
    runs.simulate([&](int done, int total) {
        if (std::this_thread::get_id() == caller) {
            statusBar.setProgressValue(done * 100 / total);
            statusBar.repaint();
        }
    });
    return runs.apply(statusBar);
}

} // namespace korva
