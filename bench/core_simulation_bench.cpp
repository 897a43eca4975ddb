// Speed and memory of a simulation run against the floor of its per-iteration work.
//
// RunSimulation/<M>/<threads>: one complete run of default scenario 1 (futures mode: 4 price
// variables) with M iterations, as the input window or korva-cli makes it: checks, model build,
// engine, record, analysis column. threads 0 means every processor.
// Batches/<M>/<threads>: the engine alone on the same four triangles with the feedlot model:
// the counted random stream, draws, mapping, model, statistics and profiles.
// ScalarFloor/<M>: the work no scalar loop can avoid for every iteration, one value at a time:
// the uniforms and the polar normals, the distribution function and Quantile of the four
// variables, with the C library's one-value logarithm and exponential.
//
// Counters: time_per_iteration (seconds, so "25n" is 25 ns); peak_rss_MB, the process's peak
// resident size so far (the benchmarks run from small to large, so each row shows the peak of
// the largest run yet); threads, the threads the run used.

#include "evaluation/feedlot_batch_model.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"
#include "risk/normal_cdf.h"
#include "risk/parallel_batches.h"
#include "risk/random_stream.h"
#include "risk/triangle.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>

namespace {

using namespace korva;

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // ru_maxrss is in kilobytes on Linux
}

// "time_per_iteration": seconds per simulation iteration (shown with an SI prefix, n = ns).
void SetCounters(benchmark::State& state, int iterations, int threads) {
    state.counters["time_per_iteration"] = benchmark::Counter(
        static_cast<double>(iterations) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    state.counters["threads"] = threads;
}

int ThreadsOf(benchmark::State& state) {
    const int asked = static_cast<int>(state.range(1));
    return asked > 0 ? asked : ProcessorCount();
}

void BM_RunSimulation(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    SteadyClock clock;
    Workspace workspace(clock);
    workspace.scenarios().setRecNo(1);
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    options.iterations = iterations;
    options.seed = 12345u;
    options.threads = ThreadsOf(state);
    for (auto _ : state) {
        if (!RunSimulation(workspace, prompts, bar, options)) {
            state.SkipWithError("the run was refused");
            return;
        }
        benchmark::DoNotOptimize(workspace.results().slot(1).outputMean[3]);
    }
    SetCounters(state, iterations, options.threads);
}

const TriangleCorners Corners[4] = {
    {2.0, 2.65, 4.0}, {0.94, 1.09, 1.15}, {0.05, 0.15, 0.25}, {0.85, 0.9, 0.95}};

void BM_Batches(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    SteadyClock clock;
    Workspace workspace(clock);
    workspace.scenarios().setRecNo(1);
    const FeedlotBatchModel model(
        *BuildFeedlotModel(workspace.scenarios(), workspace.rations()).model);
    SimulationRequest request;
    request.variables.assign(std::begin(Corners), std::end(Corners));
    request.correlations = {{1, 2, -0.064}, {3, 4, 0.156}};
    request.iterations = iterations;
    request.seed = 12345u;
    request.threads = ThreadsOf(state);
    TRiskSimulation engine(clock);
    for (auto _ : state) {
        const SimulationResult result = engine.Simulate(request, model);
        benchmark::DoNotOptimize(result.outputMean[3]);
    }
    SetCounters(state, iterations, request.threads);
}

// The polar method and the distribution function one value at a time with the C library's
// logarithm and exponential, the fastest for one value: the engine's own functions give the
// vector functions' bits, which cost more for one value than for an array.
double OneValueNormal(RandomStream& random) {
    double u1 = 0.0;
    double s = 0.0;
    do {
        u1 = 2.0 * random.UniformRandom() - 1.0;
        const double u2 = 2.0 * random.UniformRandom() - 1.0;
        s = u1 * u1 + u2 * u2;
    } while (!(s > 0.0 && s < 1.0));
    return u1 * std::sqrt(-2.0 * std::log(s) / s);
}

double OneValueCdf(double x) {
    const double p = NormalCdfOfMagnitude(x, std::exp(-x * x / 2.0));
    return x > 60.0 ? 1.0 : x < -60.0 ? 0.0 : x >= 0.0 ? p : 1.0 - p;
}

void BM_ScalarFloor(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    TTriangle triangles[4];
    for (int v = 0; v < 4; ++v) {
        triangles[v].SetParams(Corners[v].low, Corners[v].mostLikely, Corners[v].high);
    }
    RandomStream random;
    random.Seed(12345u);
    for (auto _ : state) {
        double sink = 0.0;
        for (int k = 0; k < iterations; ++k) {
            for (int v = 0; v < 4; ++v) {
                sink += triangles[v].Quantile(OneValueCdf(OneValueNormal(random)));
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state, iterations, 1);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int threads : {1, 0}) {
        for (const int m : {10000, 100000, 1000000, 10000000}) {
            b->Args({m, threads});
        }
    }
    b->ArgNames({"M", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ScalarFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->ArgName("M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batches)->Apply(Sizes);
BENCHMARK(BM_RunSimulation)->Apply(Sizes);

} // namespace
