// Speed of a whole simulation run against the floor of its per-iteration work.
//
// RunSimulation/<mode>/<M>: one complete run of default scenario 1 (futures mode: 4 price
// variables) or of the same scenario in Canadian-price mode (2 variables) with M iterations.
// Floor/<variables>/<M>: only the work no run can avoid for every iteration: the uniforms and
// the polar normals, NormalCdf and Quantile of each variable.
//
// Counters: time_per_iteration (seconds, so "250n" is 250 ns); run_bytes, the memory the engine
// holds for the run's samples, outputs and sort buffer; peak_rss_MB, the process's peak resident
// size so far; and allocations_per_run, counted by the operator new below, which stays the same for
// every M because nothing is allocated per iteration.

#include "data/user_prompts.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "risk/normal_cdf.h"
#include "risk/random_stream.h"
#include "risk/triangle.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

// The replacement operator new and delete below pair malloc with free; GCC cannot see that
// through inlining and warns about a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> allocationCount{0};

} // namespace

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace korva;

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // ru_maxrss is in kilobytes on Linux
}

double RunBytes(const TRiskSimulation& engine) {
    const double m = engine.IterationCount + 1.0;
    return 8.0 * m * (engine.Samples.rows() + engine.Outputs.rows() + 1);
}

// "time_per_iteration": seconds per simulation iteration (shown with an SI prefix, n = ns).
void SetTimePerIteration(benchmark::State& state, int iterations) {
    state.counters["time_per_iteration"] = benchmark::Counter(
        static_cast<double>(iterations) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunSimulationBench(benchmark::State& state, bool canadian) {
    const int iterations = static_cast<int>(state.range(0));
    SteadyClock clock;
    Workspace workspace(clock);
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(1);
    if (canadian) {
        scenarios.field("CanadianPrice").setString("2");
        scenarios.post();
    }
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    options.iterations = iterations;
    options.seed = 12345u;

    long long allocations = 0;
    for (auto _ : state) {
        const long long before = allocationCount.load();
        const bool ran = RunSimulation(workspace, prompts, bar, options);
        allocations = allocationCount.load() - before;
        if (!ran) {
            state.SkipWithError("the run was refused");
            return;
        }
        benchmark::DoNotOptimize(workspace.engine().OutputMean[3]);
    }
    SetTimePerIteration(state, iterations);
    state.counters["run_bytes"] = RunBytes(workspace.engine());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    state.counters["allocations_per_run"] = static_cast<double>(allocations);
}

void BM_RunSimulationFutures(benchmark::State& state) {
    RunSimulationBench(state, false);
}
void BM_RunSimulationCanadian(benchmark::State& state) {
    RunSimulationBench(state, true);
}

// The irreducible work of `variables` price variables for M iterations.
void BM_Floor(benchmark::State& state) {
    const int variables = static_cast<int>(state.range(0));
    const int iterations = static_cast<int>(state.range(1));
    const double corners[4][3] = {
        {2.0, 2.65, 4.0}, {0.94, 1.09, 1.15}, {0.05, 0.15, 0.25}, {0.85, 0.9, 0.95}};
    TTriangle triangles[4] = {{nullptr, -1}, {nullptr, -1}, {nullptr, -1}, {nullptr, -1}};
    for (int v = 0; v < 4; ++v) {
        triangles[v].SetParams(corners[v][0], corners[v][1], corners[v][2]);
    }
    RandomStream random;
    random.Seed(12345u);
    for (auto _ : state) {
        double sink = 0.0;
        for (int k = 0; k < iterations; ++k) {
            for (int v = 0; v < variables; ++v) {
                sink += triangles[v].Quantile(NormalCdf(random.StandardNormal()));
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    SetTimePerIteration(state, iterations);
}

BENCHMARK(BM_RunSimulationFutures)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSimulationCanadian)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)
    ->Args({4, 10000})
    ->Args({4, 100000})
    ->Args({4, 1000000})
    ->Args({2, 10000})
    ->Args({2, 100000})
    ->Args({2, 1000000})
    ->Unit(benchmark::kMillisecond);

} // namespace
