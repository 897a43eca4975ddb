#pragma once
// What a simulation run is asked to do and what it gives back. The request names the price
// triangles, the correlations between them, the iteration count and the seed; the model turns a
// batch of sampled prices into outputs; the result is a plain value that the record, the
// analysis table, the chart, the reports and the command line read.
//
// TVector and TMatrix are 1-based like the engine's other containers: element 0 is present and
// zero. The lists of triangles (`variables`) are plain 0-based vectors: variable v at index v - 1.
//
// A run tracks two of its outputs, A and B: it keeps their mean, deviation and profile of
// thousandths, B's means over each variable's lowest and highest tenth, and how often A fell
// below 0. The feedlot model tracks profit per head as A (output 3) and the annualized ROE as B
// (output 5), the defaults below.

#include "risk/vector_matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korva {

inline constexpr int ProfilePointCount = 1000;
// The iterations of a run unless the user chooses otherwise.
inline constexpr int kDefaultIterations = 10000;
// The one rule for an iteration count: a positive multiple of 1000, so that each of the
// profile's thousandths holds the same whole number of outcomes.
constexpr bool IsIterationCount(long long iterations) {
    return iterations > 0 && iterations % ProfilePointCount == 0;
}

// Point q (1 .. 1000) is the mean of the q-th thousandth of the sorted outcomes; point 0 is 0.
using Profile = std::array<double, ProfilePointCount + 1>;

struct TriangleCorners {
    double low = 0.0;
    double mostLikely = 0.0;
    double high = 0.0;
};

struct RequestedCorrelation {
    int i = 0; // 1-based variables
    int j = 0;
    double r = 0.0;
};

struct SimulationRequest {
    static constexpr int MaxVariables = 8;
    static constexpr int MaxOutputs = 16;

    // An even number of variables: the first half and the second half are correlated within
    // themselves only.
    std::vector<TriangleCorners> variables;
    std::vector<RequestedCorrelation> correlations;
    int iterations = kDefaultIterations; // IsIterationCount
    int outputCount = 5;
    int trackedA = 3; // the outputs sorted into profileA and profileB: profit per head
    int trackedB = 5; // and ROE in the feedlot model
    // False leaves the profiles of the tracked outputs at 0 and spares sorting them, for runs that
    // need only the means and counts.
    bool profiles = true;
    std::uint32_t seed = 0;
    int threads = 0; // 0: one per processor
};

// One batch of consecutive iterations: samples[v][k] of variable v = 1 .. variable count and
// outputs[o][k] of output o = 1 .. output count, for k = 0 .. count - 1.
struct IterationBatch {
    int count = 0;
    std::array<const double*, SimulationRequest::MaxVariables + 1> samples{};
    std::array<double*, SimulationRequest::MaxOutputs + 1> outputs{};
};

// The caller's model. Evaluate is called from several threads at once, each with its own batch,
// so it must not change shared state.
class BatchModel {
public:
    virtual ~BatchModel() = default;
    virtual void Evaluate(const IterationBatch& batch) const = 0;
};

struct SimulationTimings {
    double setupSeconds = 0.0;    // triangles, factors, the count of the random stream
    double simulateSeconds = 0.0; // draws, mapping, model and statistics over all batches
    double profileSeconds = 0.0;  // sorting the tracked outputs
};

// What tracked output B did while one input variable sat at either end of its range: the
// iterations whose probability level (the value fed to the variable's triangle quantile) was
// below 0.1, the lowest tenth, and those where it was 0.9 or more, the highest tenth.
struct TenthMeans {
    std::int64_t lowCount = 0;
    double lowMeanB = 0.0; // 0 when lowCount is 0
    std::int64_t highCount = 0;
    double highMeanB = 0.0; // 0 when highCount is 0
};

struct SimulationResult {
    std::uint32_t seed = 0; // seeding the stream with it repeats the run
    int iterations = 0;
    int threads = 0;
    // False when some iteration gave an output that is not a finite number; the statistics are
    // then meaningless.
    bool finite = true;

    TVector outputMean, outputSD; // per output
    int trackedA = 0, trackedB = 0;
    double meanA = 0.0, sdA = 0.0, meanB = 0.0, sdB = 0.0;
    Profile profileA{}, profileB{};

    // Per input variable: the sample range, mean and deviation, the triangle's own moments, and
    // the sample covariance and correlation matrices.
    TVector inputMin, inputMax, inputMean, inputSD, theoreticalMean, theoreticalSD;
    TMatrix inputCovariance, inputCorrelation;

    // The triangles the run drew from, as requested (variable v at index v - 1).
    std::vector<TriangleCorners> variables;
    // Per input variable (1-based, element 0 empty): tracked output B over the variable's lowest
    // and highest tenth; empty when no output is tracked as B.
    std::vector<TenthMeans> tenths;
    // The iterations whose tracked output A was below 0 (0 when no output is tracked as A).
    std::int64_t negativeCountA = 0;

    SimulationTimings timings;
};

} // namespace korva
