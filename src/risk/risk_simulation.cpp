#include "risk/risk_simulation.h"

#include "data/number_format.h"
#include "risk/batch_math.h"
#include "risk/cholesky.h"
#include "risk/key_buffer.h"
#include "risk/parallel_batches.h"
#include "risk/polar_normals.h"
#include "risk/radix_sort.h"
#include "risk/run_statistics.h"
#include "risk/triangle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva {

namespace {

// Starting estimates of each phase's share of a run (they add up to 1.000000001): 1 setup,
// 2 the batches (draws, mapping, model, statistics), 3 the profiles, 4 the caller's storing and
// display.
constexpr std::array<double, TRiskSimulation::PhaseCount + 1> InitialPhaseWeights{
    0.0, 0.019811691, 0.960572774, 0.017653982, 0.001961554};

void CheckRequest(const SimulationRequest& request) {
    const int n = static_cast<int>(request.variables.size());
    if (n < 2 || n > SimulationRequest::MaxVariables || n % 2 != 0) {
        throw std::invalid_argument("variable count must be an even number from 2 to " +
                                    std::to_string(SimulationRequest::MaxVariables) + ", not " +
                                    std::to_string(n));
    }
    if (!IsIterationCount(request.iterations)) {
        throw std::invalid_argument("iteration count must be a positive multiple of 1000, not " +
                                    std::to_string(request.iterations));
    }
    if (request.outputCount < 1 || request.outputCount > SimulationRequest::MaxOutputs) {
        throw std::invalid_argument("output count must be 1 to " +
                                    std::to_string(SimulationRequest::MaxOutputs) + ", not " +
                                    std::to_string(request.outputCount));
    }
    for (const int tracked : {request.trackedA, request.trackedB}) {
        if (tracked < 0 || tracked > request.outputCount) {
            throw std::invalid_argument("tracked output must be 0 to " +
                                        std::to_string(request.outputCount) + ", not " +
                                        std::to_string(tracked));
        }
    }
}

// The requested correlations, clamped to [-1, 1], with 1 on the diagonal.
TMatrix TargetCorrelation(const SimulationRequest& request) {
    const int n = static_cast<int>(request.variables.size());
    TMatrix target(n + 1, n + 1);
    for (int i = 1; i <= n; ++i) {
        target[i][i] = 1.0;
    }
    for (const RequestedCorrelation& c : request.correlations) {
        if (c.i < 1 || c.j < 1 || c.i > n || c.j > n) {
            continue;
        }
        const double r = std::clamp(c.r, -1.0, 1.0);
        target[c.i][c.j] = r;
        target[c.j][c.i] = r;
    }
    return target;
}

// Everything one thread needs for one batch, allocated before the batches start.
struct BatchScratch {
    BatchScratch(int variables, int outputs, int batchIterations)
        : size(static_cast<std::size_t>(batchIterations)),
          normals(static_cast<std::size_t>(variables + 1) * size), samples(normals.size()),
          outputs(static_cast<std::size_t>(outputs + 1) * size), pairs(2 * size), combined(size),
          probabilities(normals.size()) {}

    double* normal(int v) { return normals.data() + Offset(v); }
    double* sample(int v) { return samples.data() + Offset(v); }
    double* output(int o) { return outputs.data() + Offset(o); }
    double* probability(int v) { return probabilities.data() + Offset(v); }
    std::size_t Offset(int row) const { return static_cast<std::size_t>(row) * size; }

    std::size_t size;
    std::vector<double> normals, samples, outputs, pairs;
    std::vector<double> combined; // one variable's correlated draws
    // Every variable's probability levels, kept until the model's outputs can be sorted into
    // each variable's lowest and highest tenth.
    std::vector<double> probabilities;
};

// What stays fixed through all batches of a run.
struct RunPlan {
    int variables = 0;
    int outputs = 0;
    int iterations = 0;
    int batchIterations = 0;
    std::vector<TTriangle> triangles; // 1-based
    TMatrix factor;                   // lower-triangular factor of the two diagonal blocks
    PolarNormalStream normals;
    const BatchModel* model = nullptr;
    int trackedA = 0, trackedB = 0;
    std::uint64_t* keysA = nullptr; // the tracked outputs as sort keys, per iteration
    std::uint64_t* keysB = nullptr;
};

// One batch: the normal draws of every variable, the correlation within each half of the
// variables and the mapping onto the triangles, the model, the batch's moments and the tracked
// outputs' sort keys. Every number depends only on the batch's position in the run.
void RunBatch(const RunPlan& plan, int batch, BatchScratch& scratch, BatchMoments& moments) {
    const int n = plan.variables;
    const int h = n / 2;
    const int first = batch * plan.batchIterations;
    const int count = std::min(plan.batchIterations, plan.iterations - first);
    for (int v = 1; v <= n; ++v) {
        const std::uint64_t index =
            static_cast<std::uint64_t>(v - 1) * static_cast<std::uint64_t>(plan.iterations) +
            static_cast<std::uint64_t>(first);
        plan.normals.Draw(index, count, scratch.normal(v), scratch.pairs.data());
    }
    std::array<const double*, SimulationRequest::MaxVariables + 1> rows{};
    for (int v = 1; v <= n; ++v) {
        rows[static_cast<std::size_t>(v)] = scratch.normal(v);
    }
    double* combined = scratch.combined.data();
    for (const auto& [lo, hi] : {std::pair{1, h}, std::pair{h + 1, n}}) {
        for (int j = lo; j <= hi; ++j) {
            double* probability = scratch.probability(j);
            CombineRows(plan.factor[j], rows.data(), lo, j, combined, count);
            NormalCdfBatch(combined, probability, scratch.sample(j), count);
            QuantileBatch(plan.triangles[static_cast<std::size_t>(j)], probability,
                          scratch.sample(j), count);
        }
    }
    IterationBatch view;
    view.count = count;
    for (int v = 1; v <= n; ++v) {
        view.samples[static_cast<std::size_t>(v)] = scratch.sample(v);
    }
    for (int o = 1; o <= plan.outputs; ++o) {
        view.outputs[static_cast<std::size_t>(o)] = scratch.output(o);
    }
    plan.model->Evaluate(view);
    MeasureBatch(view, n, plan.outputs, moments);
    std::array<const double*, SimulationRequest::MaxVariables + 1> probabilities{};
    for (int v = 1; v <= n; ++v) {
        probabilities[static_cast<std::size_t>(v)] = scratch.probability(v);
    }
    MeasureTenths(probabilities.data(),
                  plan.trackedB != 0 ? scratch.output(plan.trackedB) : nullptr,
                  plan.trackedA != 0 ? scratch.output(plan.trackedA) : nullptr, count, n, moments);
    for (const auto& [tracked, keys] :
         {std::pair{plan.trackedA, plan.keysA}, std::pair{plan.trackedB, plan.keysB}}) {
        if (tracked == 0 || keys == nullptr) {
            continue;
        }
        const double* values = scratch.output(tracked);
        for (int k = 0; k < count; ++k) {
            keys[first + k] = OrderedKey(values[k]);
        }
    }
}

// Point q of a profile is the mean of the q-th thousandth of the sorted outcomes, summed in
// ascending order. Four points are summed side by side, each in its own order, so that their
// additions overlap instead of each waiting on the one before.
void FillProfile(const std::uint64_t* sortedKeys, int iterations, Profile& profile) {
    constexpr int Together = 4;
    static_assert(ProfilePointCount % Together == 0);
    const auto perPoint = static_cast<std::size_t>(iterations / ProfilePointCount);
    profile[0] = 0.0;
    for (std::size_t q = 1; q <= ProfilePointCount; q += Together) {
        std::array<const std::uint64_t*, Together> group{};
        std::array<double, Together> sum{};
        for (std::size_t g = 0; g < Together; ++g) {
            group[g] = sortedKeys + (q - 1 + g) * perPoint;
        }
        for (std::size_t k = 0; k < perPoint; ++k) {
#pragma GCC unroll 4
            for (std::size_t g = 0; g < Together; ++g) {
                sum[g] += ValueOfKey(group[g][k]);
            }
        }
        for (std::size_t g = 0; g < Together; ++g) {
            profile[q + g] = sum[g] / static_cast<double>(perPoint);
        }
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fixed part of a run: sizes, triangles and the factors of the two correlation blocks.
RunPlan MakePlan(const SimulationRequest& request, const BatchModel& model) {
    RunPlan plan;
    plan.variables = static_cast<int>(request.variables.size());
    plan.outputs = request.outputCount;
    plan.iterations = request.iterations;
    plan.model = &model;
    plan.trackedA = request.trackedA;
    plan.trackedB = request.trackedB;
    const int n = plan.variables;
    plan.triangles.resize(static_cast<std::size_t>(n) + 1);
    for (int v = 1; v <= n; ++v) {
        const TriangleCorners& c = request.variables[static_cast<std::size_t>(v - 1)];
        plan.triangles[static_cast<std::size_t>(v)] = TTriangle(v);
        plan.triangles[static_cast<std::size_t>(v)].SetParams(c.low, c.mostLikely, c.high);
    }
    const TMatrix target = TargetCorrelation(request);
    plan.factor = TMatrix(n + 1, n + 1);
    FactorBlock(target, 1, n / 2, plan.factor);
    FactorBlock(target, n / 2 + 1, n, plan.factor);

    return plan;
}

// Counts the accepted pairs of the stream from `seed` until `needed` normals are covered: a
// little more than a run needs at once, over the threads, then more if that fell short.
void CountStream(PolarNormalStream& normals, std::uint32_t seed, std::uint64_t needed,
                 int threads) {
    constexpr std::size_t BlocksPerTask = 256;
    // The polar method keeps a pair with probability pi/4 (0.785...): just under it, the estimate
    // covers the run at once in all but the rarest streams.
    constexpr double kAcceptedShare = 0.78;
    const std::size_t expectedBlocks =
        static_cast<std::size_t>(static_cast<double>(needed) /
                                 (PolarNormalStream::PairsPerBlock * kAcceptedShare)) +
        1;
    std::vector<std::uint32_t> blockCounts((expectedBlocks + BlocksPerTask - 1) / BlocksPerTask *
                                           BlocksPerTask);
    RunParallel(static_cast<int>(blockCounts.size() / BlocksPerTask), threads, [&](int task, int) {
        const std::size_t first = static_cast<std::size_t>(task) * BlocksPerTask;
        PolarNormalStream::CountAccepted(seed, first, BlocksPerTask, blockCounts.data() + first);
    });
    normals.Prepare(seed, blockCounts);
    while (normals.Covered() < needed) {
        const std::size_t first = blockCounts.size();
        blockCounts.resize(first + BlocksPerTask);
        PolarNormalStream::CountAccepted(seed, first, BlocksPerTask, blockCounts.data() + first);
        normals.Prepare(seed, blockCounts);
    }
}

// Means, deviations, ranges, covariances and correlations from the merged moments.
void StoreStatistics(const BatchMoments& total, const RunPlan& plan, SimulationResult& result) {
    const int n = plan.variables;
    const int m = plan.iterations;
    result.finite = total.finite;
    result.outputMean.resize(plan.outputs + 1);
    result.outputSD.resize(plan.outputs + 1);
    for (int o = 1; o <= plan.outputs; ++o) {
        const auto oo = static_cast<std::size_t>(o);
        result.outputMean[o] = static_cast<double>(total.outputMean[oo]);
        result.outputSD[o] = std::sqrt(static_cast<double>(total.outputM2[oo] / (m - 1)));
    }
    for (TVector* v : {&result.inputMin, &result.inputMax, &result.inputMean, &result.inputSD,
                       &result.theoreticalMean, &result.theoreticalSD}) {
        v->resize(n + 1);
    }
    result.inputCovariance.resize(n + 1, n + 1);
    result.inputCorrelation.resize(n + 1, n + 1);
    for (int i = 1; i <= n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        result.inputMin[i] = total.min[ii];
        result.inputMax[i] = total.max[ii];
        result.inputMean[i] = static_cast<double>(total.mean[ii]);
        result.theoreticalMean[i] = plan.triangles[ii].Mean;
        result.theoreticalSD[i] = plan.triangles[ii].StdDev;
        for (int j = i; j <= n; ++j) {
            const double covariance =
                static_cast<double>(total.comoment[ii][static_cast<std::size_t>(j)] / (m - 1));
            result.inputCovariance[i][j] = covariance;
            result.inputCovariance[j][i] = covariance;
        }
    }
    for (int i = 1; i <= n; ++i) {
        result.inputSD[i] = std::sqrt(result.inputCovariance[i][i]);
        result.inputCorrelation[i][i] = 1.0;
        for (int j = 1; j < i; ++j) {
            double d = std::sqrt(result.inputCovariance[i][i] * result.inputCovariance[j][j]);
            if (d == 0.0) {
                d = 1e-11; // inputs without spread are uncorrelated, not a division by zero
            }
            result.inputCorrelation[i][j] = result.inputCovariance[i][j] / d;
            result.inputCorrelation[j][i] = result.inputCorrelation[i][j];
        }
    }
}

// Room for `count` sort keys, left unset: the batches write every one, and pages that nobody
// clears first are mapped in by the thread that writes them.
KeyBuffer KeySpace(std::size_t count) {
    return AllocateKeys(count);
}

// The tracked outputs over each variable's lowest and highest tenth, and the count of losses.
void StoreTenths(const BatchMoments& total, const RunPlan& plan, SimulationResult& result) {
    result.negativeCountA = plan.trackedA != 0 ? total.negativeCountA : 0;
    result.tenths.clear();
    if (plan.trackedB == 0) {
        return;
    }
    result.tenths.resize(static_cast<std::size_t>(plan.variables) + 1);
    for (int v = 1; v <= plan.variables; ++v) {
        const auto vv = static_cast<std::size_t>(v);
        TenthMeans& tenth = result.tenths[vv];
        tenth.lowCount = total.lowCount[vv];
        tenth.highCount = total.highCount[vv];
        if (tenth.lowCount > 0) {
            tenth.lowMeanB = static_cast<double>(total.lowSumB[vv] / tenth.lowCount);
        }
        if (tenth.highCount > 0) {
            tenth.highMeanB = static_cast<double>(total.highSumB[vv] / tenth.highCount);
        }
    }
}

struct TrackedOutput {
    int output;
    KeyBuffer* keys;
    Profile* profile;
    double* mean;
    double* sd;
};

// The profiles of the tracked outputs from their keys, which are freed on the way; the two
// sorts are independent, one thread each when there are two.
void MakeProfiles(const std::array<TrackedOutput, 2>& tracked, const SimulationResult& statistics,
                  int iterations, int threads) {
    for (const TrackedOutput& t : tracked) {
        if (t.output != 0) {
            *t.mean = statistics.outputMean[t.output];
            *t.sd = statistics.outputSD[t.output];
        }
    }
    RunParallel(2, std::min(threads, 2), [&](int task, int) {
        const TrackedOutput& t = tracked[static_cast<std::size_t>(task)];
        if (t.output == 0 || *t.keys == nullptr) {
            return;
        }
        const auto count = static_cast<std::size_t>(iterations);
        const KeyBuffer sorted = KeySpace(count);
        SortKeysInto(t.keys->get(), count, sorted.get());
        t.keys->reset();
        FillProfile(sorted.get(), iterations, *t.profile);
    });
}

} // namespace

int TRiskSimulation::BatchIterations(int iterations) {
    constexpr int Step = 256;
    return std::clamp(iterations / 40 / Step * Step, Step, 2048);
}

TRiskSimulation::TRiskSimulation(Clock& clock) : PhaseWeights(InitialPhaseWeights), clock_(clock) {}

void TRiskSimulation::StartRun() {
    Progress = 0.0;
    if (StatusBar != nullptr) {
        StatusBar->setProgressValue(0);
        StatusBar->repaint();
    }
    RunStart = clock_.tickCount();
    MarkCount = 0;
    MarkTime();
}

SimulationResult TRiskSimulation::Simulate(const SimulationRequest& request,
                                           const BatchModel& model) {
    CheckRequest(request);
    StartRun();
    const auto setupStart = std::chrono::steady_clock::now();

    // Setup: the plan of the run and the working space of every thread.
    RunPlan plan = MakePlan(request, model);
    const int n = plan.variables;
    const int m = plan.iterations;
    const int threads = request.threads > 0 ? request.threads : ProcessorCount();
    plan.batchIterations = BatchIterations(m);
    const int batches = (m + plan.batchIterations - 1) / plan.batchIterations;
    const auto keyCount = [&](int tracked) {
        return tracked != 0 && request.profiles ? static_cast<std::size_t>(m) : 0;
    };
    KeyBuffer keysA = KeySpace(keyCount(request.trackedA));
    KeyBuffer keysB = KeySpace(keyCount(request.trackedB));
    plan.keysA = keysA.get();
    plan.keysB = keysB.get();
    // Each batch's moments and each thread's working space are made by the thread that first
    // uses them, so that their pages are cleared side by side rather than all by this thread
    // before the others can start.
    std::vector<std::unique_ptr<BatchMoments>> moments(static_cast<std::size_t>(batches));
    std::vector<std::optional<BatchScratch>> scratch(static_cast<std::size_t>(threads));

    SimulationResult result;
    result.seed = request.seed;
    result.iterations = m;
    result.threads = threads;
    result.timings.setupSeconds = SecondsSince(setupStart);
    Progress += PhaseWeight();
    ShowProgress();
    MarkTime(); // mark 1

    // The batches: the counted stream, then every batch on whichever thread takes it.
    const auto simulateStart = std::chrono::steady_clock::now();
    CountStream(plan.normals, request.seed,
                static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(m), threads);

    const double progressStart = Progress;
    const double phaseWeight = PhaseWeight();
    RunParallel(
        batches, threads,
        [&](int batch, int worker) {
            std::optional<BatchScratch>& space = scratch[static_cast<std::size_t>(worker)];
            if (!space) {
                space.emplace(n, plan.outputs, plan.batchIterations);
            }
            auto& measured = moments[static_cast<std::size_t>(batch)];
            measured = std::make_unique<BatchMoments>();
            RunBatch(plan, batch, *space, *measured);
        },
        [&](int done) {
            Progress = progressStart + phaseWeight * done / batches;
            ShowProgress();
        });
    std::vector<std::optional<BatchScratch>>().swap(scratch);

    BatchMoments total;
    for (const std::unique_ptr<BatchMoments>& batch : moments) {
        MergeMoments(total, *batch, n, plan.outputs);
    }
    StoreStatistics(total, plan, result);
    StoreTenths(total, plan, result);
    result.variables = request.variables;
    result.timings.simulateSeconds = SecondsSince(simulateStart);
    Progress = progressStart + phaseWeight;
    ShowProgress();
    MarkTime(); // mark 2

    // The profiles of the tracked outputs.
    const auto profileStart = std::chrono::steady_clock::now();
    result.trackedA = request.trackedA;
    result.trackedB = request.trackedB;
    MakeProfiles(
        {TrackedOutput{request.trackedA, &keysA, &result.profileA, &result.meanA, &result.sdA},
         TrackedOutput{request.trackedB, &keysB, &result.profileB, &result.meanB, &result.sdB}},
        result, m, threads);
    Progress += PhaseWeight();
    ShowProgress();
    result.timings.profileSeconds = SecondsSince(profileStart);
    MarkTime(); // mark 3
    return result;
}

void TRiskSimulation::FinishRun() {
    Progress = 1.0;
    ShowProgress();
    MarkTime(); // the last mark
    UpdatePhaseWeights();
}

void TRiskSimulation::MarkTime() {
    if (MarkCount < 0 || MarkCount >= static_cast<int>(TickMarks.size())) {
        return;
    }
    TickMarks[static_cast<std::size_t>(MarkCount)] = clock_.tickCount();
    ++MarkCount;
}

double TRiskSimulation::PhaseWeight() const {
    if (MarkCount < 0 || MarkCount >= static_cast<int>(PhaseWeights.size())) {
        return 0.0;
    }
    return PhaseWeights[static_cast<std::size_t>(MarkCount)];
}

void TRiskSimulation::ShowProgress() {
    if (Progress > 1.0) {
        Progress = 1.0;
    }
    if (StatusBar == nullptr) {
        return;
    }
    const int percent = static_cast<int>(Progress * 100.0);
    if (StatusBar->progressValue() < percent) {
        const std::uint32_t elapsed = clock_.tickCount() - TickMarks[0];
        StatusBar->setPanelText(
            1, FormatFloat("#,###", elapsed, Format.decimalSeparator, Format.thousandSeparator));
        StatusBar->setProgressValue(percent);
        StatusBar->repaint();
    }
}

void TRiskSimulation::UpdatePhaseWeights() {
    if (MarkCount <= 0) {
        return;
    }
    --MarkCount;
    const std::size_t last = static_cast<std::size_t>(MarkCount);
    const std::uint32_t total = TickMarks[last] - TickMarks[0];
    if (total == 0) {
        return;
    }
    for (std::size_t k = 1; k <= last && k < PhaseWeights.size(); ++k) {
        const std::uint32_t phase = TickMarks[k] - TickMarks[k - 1];
        PhaseWeights[k] = (PhaseWeights[k] + static_cast<double>(phase) / total) / 2.0;
    }
}

std::string TRiskSimulation::ElapsedText(const std::string& label) const {
    const std::uint32_t elapsed = clock_.tickCount() - RunStart;
    // "%6.3f" without the C locale, which the toolkit may have changed.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, elapsed / 1000.0,
                                       std::chars_format::fixed, 3);
    std::string seconds(buffer, written.ptr);
    std::replace(seconds.begin(), seconds.end(), '.', Format.decimalSeparator);
    if (seconds.size() < 6) {
        seconds.insert(0, 6 - seconds.size(), ' ');
    }
    return label + ": " + seconds + " seconds";
}

} // namespace korva
