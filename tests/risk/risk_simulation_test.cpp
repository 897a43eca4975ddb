/*
 * Runs whole simulations on a fake clock and compares them with a scalar reference, with runs on
 * other thread counts and with values worked out by hand. Request builds the input, Simulate hands
 * it to a fresh engine together with SampleModel, and Reference sends the same input through the
 * scalar code with the same arithmetic; many tests then change single fields of the request.
 * Variables, outputs and profile points are counted from 1. The later tests work on the engine's
 * public progress state, where time marks must be set before the display or the phase weights can
 * be derived from them.
 */
#include "risk/cholesky.h"
#include "risk/normal_cdf.h"
#include "risk/risk_simulation.h"
#include "support/fake_clock.h"
#include "support/scalar_reference.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::CloseRelative;
using testing::FakeClock;

// Output v is variable v's sample (v = 1 .. variables), then their sum and product, so the
// results show the samples themselves, their profiles and a little arithmetic on them.
class SampleModel : public BatchModel {
public:
    explicit SampleModel(int variables) : variables_(variables) {}
    int outputCount() const { return variables_ + 2; }

    // Arrays are indexed by variable or output from 1, then by iteration from 0 within the batch.
    // The method writes only through the batch and keeps nothing between iterations, so several
    // threads can share one model.
    void Evaluate(const IterationBatch& batch) const override {
        for (int k = 0; k < batch.count; ++k) {
            double sum = 0.0;
            double product = 1.0;
            for (int v = 1; v <= variables_; ++v) {
                const double s = batch.samples[static_cast<std::size_t>(v)][k];
                batch.outputs[static_cast<std::size_t>(v)][k] = s;
                sum += s;
                product *= s;
            }
            batch.outputs[static_cast<std::size_t>(variables_ + 1)][k] = sum;
            batch.outputs[static_cast<std::size_t>(variables_ + 2)][k] = product;
        }
    }

    // Must do the same operations in the same order as Evaluate: the profiles of tracked outputs
    // are compared for exact equality, and multiplying in another order could change the last bit
    // of the product. Both arrays start at index 1.
    void Reference(const double* s, double* out) const {
        double sum = 0.0;
        double product = 1.0;
        for (int v = 1; v <= variables_; ++v) {
            out[v] = s[v];
            sum += s[v];
            product *= s[v];
        }
        out[variables_ + 1] = sum;
        out[variables_ + 2] = product;
    }

private:
    int variables_;
};

const std::vector<TriangleCorners> FuturesTriangles = {
    {2.0, 2.65, 4.0}, {0.94, 1.09, 1.15}, {0.05, 0.15, 0.25}, {0.85, 0.9, 0.95}};
// With four variables the halves are 1 and 2, then 3 and 4, so only the first and last of these
// six pairs affect the samples.
const std::vector<RequestedCorrelation> FuturesCorrelations = {
    {1, 2, -0.064}, {1, 3, 0.007}, {1, 4, -0.183}, {2, 3, -0.194}, {2, 4, 0.043}, {3, 4, 0.156}};

// The output count must match what SampleModel writes, one output per variable plus sum and
// product. Tracked output A is the first variable's sample and B the product, which for four
// variables is output 6. Tests that use another model or fewer outputs have to set these fields
// again.
SimulationRequest Request(const std::vector<TriangleCorners>& triangles,
                          const std::vector<RequestedCorrelation>& correlations, int iterations,
                          std::uint32_t seed, int threads = 1) {
    SimulationRequest request;
    request.variables = triangles;
    request.correlations = correlations;
    request.iterations = iterations;
    request.outputCount = static_cast<int>(triangles.size()) + 2;
    request.trackedA = 1;
    request.trackedB = request.outputCount;
    request.seed = seed;
    request.threads = threads;
    return request;
}

// Each run gets its own clock and engine, so no state such as adapted phase weights passes from
// one run to the next, and two runs can differ only through their requests.
SimulationResult Simulate(const SimulationRequest& request) {
    FakeClock clock;
    TRiskSimulation engine(clock);
    return engine.Simulate(request, SampleModel(static_cast<int>(request.variables.size())));
}

// The scalar reference's request for the same triangles, correlations, iterations, seed and
// outputs.
testing::ReferenceRequest ReferenceRequestOf(const SimulationRequest& request) {
    testing::ReferenceRequest reference;
    for (const TriangleCorners& c : request.variables) {
        reference.triangles.push_back({c.low, c.mostLikely, c.high});
    }
    for (const RequestedCorrelation& c : request.correlations) {
        reference.correlations.push_back({c.i, c.j, c.r});
    }
    reference.iterations = request.iterations;
    reference.seed = request.seed;
    reference.outputCount = request.outputCount;
    return reference;
}

// Adds the tracked outputs, which the reference needs for its two profiles. DirectComputation
// receives their numbers itself and therefore works from the plain converted request.
testing::ReferenceResult Reference(const SimulationRequest& request) {
    testing::ReferenceRequest reference = ReferenceRequestOf(request);
    reference.trackedA = request.trackedA;
    reference.trackedB = request.trackedB;
    const SampleModel model(static_cast<int>(request.variables.size()));
    return testing::RunScalarReference(
        reference, [&](const double* s, double* out) { model.Reference(s, out); });
}

// Compares raw bytes, so 0.0 and -0.0 count as different and a NaN matches an identical NaN. The
// size comparison stands first because && then skips the memcmp calls when the output counts
// differ. The correlations are represented by the first variable's row.
bool SameBits(const SimulationResult& a, const SimulationResult& b) {
    auto same = [](const double* x, const double* y, int count) {
        return std::memcmp(x, y, sizeof(double) * static_cast<std::size_t>(count)) == 0;
    };
    return a.outputMean.size() == b.outputMean.size() &&
           same(a.outputMean.data(), b.outputMean.data(), a.outputMean.size()) &&
           same(a.outputSD.data(), b.outputSD.data(), a.outputSD.size()) &&
           same(a.profileA.data(), b.profileA.data(), 1001) &&
           same(a.profileB.data(), b.profileB.data(), 1001) &&
           same(a.inputMean.data(), b.inputMean.data(), a.inputMean.size()) &&
           same(a.inputMin.data(), b.inputMin.data(), a.inputMin.size()) &&
           same(a.inputCorrelation[1], b.inputCorrelation[1], a.inputMean.size());
}

struct ExactCase {
    const char* name;
    std::vector<TriangleCorners> triangles;
    std::vector<RequestedCorrelation> correlations;
    int iterations;
    std::uint32_t seed;
};

// Two grades of agreement are asked for. Runs on different thread counts must match bit for bit.
// Against the reference, minima, maxima and profile points must be equal, while means, deviations
// and correlations come from long sums whose rounding depends on how they are added up, and may
// differ by 1e-12.
TEST(RiskSimulation, BatchesEqualTheScalarReferenceForEveryThreadCount) {
    // The cases include the smallest and the largest 32-bit seed, a run long enough for several
    // batches per thread, and the smallest and largest numbers of variables. The eight-variable
    // case mixes in a flat triangle and some with the mode at an end, and its correlations stay
    // within variables 1 to 4 or 5 to 8.
    const ExactCase cases[] = {
        {"futures", FuturesTriangles, FuturesCorrelations, 10000, 1u},
        {"futures, other seed", FuturesTriangles, FuturesCorrelations, 2000, 4294967295u},
        {"more than one batch per thread", FuturesTriangles, FuturesCorrelations, 53000, 77u},
        {"two variables", {{2.0, 2.65, 4.0}, {0.95, 0.98, 1.02}}, {{1, 2, -0.044}}, 9000, 0u},
        {"eight variables, blocks of four",
         {{1, 2, 3},
          {0, 5, 6},
          {-4, -1, 0},
          {10, 10, 12},
          {1, 1, 1},
          {2, 3, 3},
          {0.5, 0.6, 0.9},
          {-1, 0, 1}},
         {{1, 2, 0.3}, {1, 3, -0.2}, {2, 4, 0.5}, {3, 4, 0.1}, {5, 6, 0.4}, {7, 8, -0.6}},
         4000,
         31337u},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ReferenceResult expected =
            Reference(Request(c.triangles, c.correlations, c.iterations, c.seed));
        const SimulationResult single =
            Simulate(Request(c.triangles, c.correlations, c.iterations, c.seed, 1));
        for (const int threads : {2, 3}) {
            const SimulationResult result =
                Simulate(Request(c.triangles, c.correlations, c.iterations, c.seed, threads));
            EXPECT_TRUE(SameBits(result, single)) << threads << " threads";
        }
        const int outputs = static_cast<int>(c.triangles.size()) + 2;
        for (int o = 1; o <= outputs; ++o) {
            // The deviation is part of the scale because a mean can be almost 0: the triangle from
            // -1 to 1 around 0 has mean 0, and a tolerance relative to that alone would ask for
            // digits that cancel in the sum.
            const double scale = expected.outputSD[o] + std::fabs(expected.outputMean[o]);
            EXPECT_TRUE(CloseRelative(single.outputMean[o], expected.outputMean[o], 1e-12, scale))
                << o << ": " << single.outputMean[o] << " vs " << expected.outputMean[o];
            EXPECT_TRUE(CloseRelative(single.outputSD[o], expected.outputSD[o], 1e-12, scale))
                << o << ": " << single.outputSD[o] << " vs " << expected.outputSD[o];
        }
        for (std::size_t q = 1; q <= 1000; ++q) {
            ASSERT_EQ(single.profileA[q], expected.profileA[q]) << q;
            ASSERT_EQ(single.profileB[q], expected.profileB[q]) << q;
        }
        for (int i = 1; i <= static_cast<int>(c.triangles.size()); ++i) {
            EXPECT_EQ(single.inputMin[i], expected.inputMin[i]);
            EXPECT_EQ(single.inputMax[i], expected.inputMax[i]);
            EXPECT_TRUE(CloseRelative(single.inputMean[i], expected.inputMean[i], 1e-12));
            // The mean sets the scale here, since the flat triangle at 1 has a deviation of 0 and
            // leaves nothing else to measure a rounding error against.
            EXPECT_TRUE(CloseRelative(single.inputSD[i], expected.inputSD[i], 1e-12,
                                      std::fabs(expected.inputMean[i])));
            for (int j = 1; j <= static_cast<int>(c.triangles.size()); ++j) {
                // A correlation is at most 1 in size and often close to 0, so the scale is 1
                // rather than the value itself.
                EXPECT_TRUE(CloseRelative(single.inputCorrelation[i][j],
                                          expected.inputCorrelation[i][j], 1e-12, 1.0))
                    << i << ',' << j;
            }
        }
    }
}

// Tracked output B over the iterations whose probability level of variable v lies in its lowest
// (below 0.1) or highest (0.9 or more) tenth, and the iterations with a negative tracked output A,
// straight from every iteration of the scalar reference.
struct DirectTenths {
    std::vector<TenthMeans> tenths; // 1-based
    std::int64_t negativeA = 0;
};

// Makes one pass over the iterations for each variable, sorting the same output B by that
// variable's probability level, and a last pass for the negative values of A. Iterations start at
// 1 in the reference's arrays.
DirectTenths DirectComputation(const testing::ReferenceResult& reference, int variables,
                               int iterations, int trackedA, int trackedB) {
    DirectTenths direct;
    direct.tenths.resize(static_cast<std::size_t>(variables + 1));
    const std::vector<double>& b = reference.outputs[static_cast<std::size_t>(trackedB)];
    for (int v = 1; v <= variables; ++v) {
        const std::vector<double>& p = reference.probability[static_cast<std::size_t>(v)];
        // Where long double is wider than double, this keeps the rounding of the comparison value
        // itself well below the 1e-12 the test allows.
        long double low = 0.0L;
        long double high = 0.0L;
        TenthMeans& tenth = direct.tenths[static_cast<std::size_t>(v)];
        for (int k = 1; k <= iterations; ++k) {
            // A level of exactly 0.1 belongs to neither tenth, while exactly 0.9 counts as high.
            // No iteration can meet both conditions.
            if (p[k] < 0.1) {
                ++tenth.lowCount;
                low += b[k];
            }
            if (p[k] >= 0.9) {
                ++tenth.highCount;
                high += b[k];
            }
        }
        // The division needs at least one iteration in each tenth, as an empty one would give 0 /
        // 0. The shortest case has 3000 iterations, so about 300 fall into each.
        tenth.lowMeanB = static_cast<double>(low / tenth.lowCount);
        tenth.highMeanB = static_cast<double>(high / tenth.highCount);
    }
    for (int k = 1; k <= iterations; ++k) {
        direct.negativeA += reference.outputs[static_cast<std::size_t>(trackedA)][k] < 0.0 ? 1 : 0;
    }
    return direct;
}

TEST(RiskSimulation, TenthMeansEqualADirectComputationOverTheIterations) {
    struct Case {
        const char* name;
        std::vector<TriangleCorners> triangles;
        std::vector<RequestedCorrelation> correlations;
        int iterations;
        std::uint32_t seed;
        int trackedA; // an output that is negative in some iterations
    };
    // Output A must take both signs. The triangle from -0.1 over 0.05 to 0.25 lies below 0 with
    // probability 0.1 * 0.1 / (0.35 * 0.15), about 19 %, and the first triangle of the last case
    // with 1 / (5 * 1.5), about 13 %.
    const Case cases[] = {
        {"futures, basis around 0",
         {{2.0, 2.65, 4.0}, {0.94, 1.09, 1.15}, {-0.1, 0.05, 0.25}, {0.85, 0.9, 0.95}},
         FuturesCorrelations,
         10000,
         1u,
         3},
        {"more than one batch per thread",
         {{2.0, 2.65, 4.0}, {0.94, 1.09, 1.15}, {-0.1, 0.05, 0.25}, {0.85, 0.9, 0.95}},
         FuturesCorrelations,
         53000,
         77u,
         3},
        {"two variables", {{-1.0, 0.5, 4.0}, {0.95, 0.98, 1.02}}, {{1, 2, -0.044}}, 3000, 9u, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.triangles.size());
        SimulationRequest request = Request(c.triangles, c.correlations, c.iterations, c.seed);
        request.trackedA = c.trackedA;
        const testing::ReferenceRequest reference = ReferenceRequestOf(request);
        const SampleModel model(n);
        const DirectTenths expected = DirectComputation(
            testing::RunScalarReference(
                reference, [&](const double* s, double* out) { model.Reference(s, out); }),
            n, c.iterations, request.trackedA, request.trackedB);
        // Without these two checks, a case in which A is never or always negative would pass even
        // if the count ignored the sign.
        ASSERT_GT(expected.negativeA, 0);
        ASSERT_LT(expected.negativeA, c.iterations);

        std::vector<SimulationResult> results;
        for (const int threads : {1, 2}) {
            request.threads = threads;
            results.push_back(Simulate(request));
            // This reference must not outlive the loop body, because the next push_back may move
            // the results to new storage.
            const SimulationResult& result = results.back();
            SCOPED_TRACE(std::to_string(threads) + " threads");
            EXPECT_EQ(result.negativeCountA, expected.negativeA);
            ASSERT_EQ(result.tenths.size(), static_cast<std::size_t>(n + 1));
            // The tenths have an unused entry 0 and so n + 1 entries, while the variables in the
            // result are stored from 0; hence v - 1 below.
            ASSERT_EQ(result.variables.size(), c.triangles.size());
            for (int v = 1; v <= n; ++v) {
                const TenthMeans& got = result.tenths[static_cast<std::size_t>(v)];
                const TenthMeans& want = expected.tenths[static_cast<std::size_t>(v)];
                EXPECT_EQ(got.lowCount, want.lowCount) << v;
                EXPECT_EQ(got.highCount, want.highCount) << v;
                EXPECT_TRUE(CloseRelative(got.lowMeanB, want.lowMeanB, 1e-12))
                    << v << ": " << got.lowMeanB << " vs " << want.lowMeanB;
                EXPECT_TRUE(CloseRelative(got.highMeanB, want.highMeanB, 1e-12))
                    << v << ": " << got.highMeanB << " vs " << want.highMeanB;
                EXPECT_EQ(result.variables[static_cast<std::size_t>(v - 1)].high,
                          c.triangles[static_cast<std::size_t>(v - 1)].high);
            }
        }
        // The means may differ from the direct sum by rounding, but not between one thread and
        // two, where their bits have to agree.
        for (int v = 1; v <= n; ++v) {
            const auto vv = static_cast<std::size_t>(v);
            EXPECT_EQ(std::memcmp(&results[0].tenths[vv].lowMeanB, &results[1].tenths[vv].lowMeanB,
                                  sizeof(double)),
                      0);
            EXPECT_EQ(std::memcmp(&results[0].tenths[vv].highMeanB,
                                  &results[1].tenths[vv].highMeanB, sizeof(double)),
                      0);
        }
    }
}

TEST(RiskSimulation, RunWithoutProfilesGivesTheSameMeansAndCounts) {
    SimulationRequest request = Request(FuturesTriangles, FuturesCorrelations, 6000, 12u, 2);
    request.trackedA = 3;
    const SimulationResult full = Simulate(request);
    request.profiles = false;
    const SimulationResult lean = Simulate(request);
    EXPECT_EQ(lean.outputMean[3], full.outputMean[3]);
    EXPECT_EQ(lean.meanB, full.meanB);
    EXPECT_EQ(lean.sdA, full.sdA);
    EXPECT_EQ(lean.negativeCountA, full.negativeCountA);
    ASSERT_EQ(lean.tenths.size(), full.tenths.size());
    for (std::size_t v = 1; v < full.tenths.size(); ++v) {
        EXPECT_EQ(lean.tenths[v].lowMeanB, full.tenths[v].lowMeanB);
        EXPECT_EQ(lean.tenths[v].highCount, full.tenths[v].highCount);
    }
    // The product of these positive triangles cannot be 0, so a non-zero last point proves that
    // the full run filled its profile and that the zeros below come from leaving profiles out.
    EXPECT_NE(full.profileB[1000], 0.0);
    for (std::size_t q = 0; q <= 1000; ++q) {
        ASSERT_EQ(lean.profileA[q], 0.0) << q;
        ASSERT_EQ(lean.profileB[q], 0.0) << q;
    }
}

// Output number 0 stands for no tracked output. The list of tenths is then empty instead of
// holding entries with zero counts, so a reader has to check its size before indexing it.
TEST(RiskSimulation, RunWithoutTrackedOutputsGathersNoTenths) {
    SimulationRequest request = Request(FuturesTriangles, FuturesCorrelations, 1000, 5u);
    request.trackedA = 0;
    request.trackedB = 0;
    const SimulationResult result = Simulate(request);
    EXPECT_TRUE(result.tenths.empty());
    EXPECT_EQ(result.negativeCountA, 0);
}

TEST(RiskSimulation, FixedSeedRepeatsBitForBitAndOtherSeedsDiffer) {
    const SimulationRequest request =
        Request(FuturesTriangles, FuturesCorrelations, 10000, 424242u, 0);
    const SimulationResult a = Simulate(request);
    const SimulationResult b = Simulate(request);
    EXPECT_EQ(a.seed, 424242u);
    EXPECT_TRUE(SameBits(a, b));
    SimulationRequest other = request;
    other.seed = 424243u;
    // A neighbouring seed must change the mean of the first variable, which shows that the seed
    // really reaches the draws and that the equality above is not trivial.
    EXPECT_NE(Simulate(other).outputMean[1], a.outputMean[1]);
}

// Each case spoils one field of a request that is otherwise valid. The lambdas capture nothing,
// which is what lets them convert to the plain function pointer in Case.
TEST(RiskSimulation, RequestsItCannotRunAreRefusedNamingTheValue) {
    struct Case {
        const char* name;
        void (*spoil)(SimulationRequest&);
        const char* message;
    } cases[] = {
        {"odd variable count", [](SimulationRequest& r) { r.variables.pop_back(); },
         "variable count must be an even number from 2 to 8, not 3"},
        {"no variables", [](SimulationRequest& r) { r.variables.clear(); },
         "variable count must be an even number from 2 to 8, not 0"},
        {"iterations", [](SimulationRequest& r) { r.iterations = 1500; },
         "iteration count must be a positive multiple of 1000, not 1500"},
        {"no iterations", [](SimulationRequest& r) { r.iterations = 0; },
         "iteration count must be a positive multiple of 1000, not 0"},
        {"outputs", [](SimulationRequest& r) { r.outputCount = 17; },
         "output count must be 1 to 16, not 17"},
        {"tracked output", [](SimulationRequest& r) { r.trackedB = 7; },
         "tracked output must be 0 to 6, not 7"},
        {"triangle",
         [](SimulationRequest& r) {
             // Index 1 of the request is the second triangle, and the message counts from 1, so it
             // names Triangle 2.
             r.variables[1] = {1.0, 0.5, 2.0};
         },
         "Triangle 2: the most likely value 0.5 is below the lowest value 1."},
    };
    for (const Case& c : cases) {
        SimulationRequest request = Request(FuturesTriangles, FuturesCorrelations, 1000, 1u);
        c.spoil(request);
        // The exception is caught by hand because its text is compared too. An exception of
        // another type passes this handler and fails the test.
        try {
            Simulate(request);
            ADD_FAILURE() << c.name << " was run";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
}

TEST(RiskSimulation, SamplesFollowTheirTrianglesAndOnlyPairsWithinAHalfCorrelate) {
    const SimulationResult r =
        Simulate(Request(FuturesTriangles, FuturesCorrelations, 100000, 77u, 0));
    // The standard error of a correlation over 100000 draws is about 1 / sqrt(100000) = 0.0032, so
    // 0.02 allows roughly six of them.
    EXPECT_NEAR(r.inputCorrelation[1][4], 0.0, 0.02); // across the halves: -0.183 has no effect
    EXPECT_NEAR(r.inputCorrelation[3][4], 0.156, 0.02);
    EXPECT_NEAR(r.inputCorrelation[1][2], -0.064, 0.02);
    EXPECT_EQ(r.inputCorrelation[1][4], r.inputCorrelation[4][1]);
    EXPECT_EQ(r.inputCovariance[4][1], r.inputCovariance[1][4]);
    for (int i = 1; i <= 4; ++i) {
        const TriangleCorners& t = FuturesTriangles[static_cast<std::size_t>(i - 1)];
        EXPECT_GE(r.inputMin[i], t.low);
        EXPECT_LE(r.inputMax[i], t.high);
        // Allows four standard errors of the mean. For the first triangle the deviation is about
        // 0.4165, so the sampled mean may be off by 4 * 0.4165 / 316.2, about 0.0053.
        EXPECT_NEAR(r.inputMean[i], r.theoreticalMean[i], 4 * r.theoreticalSD[i] / std::sqrt(1e5));
        EXPECT_NEAR(r.inputSD[i], r.theoreticalSD[i], 0.02 * r.theoreticalSD[i]);
        EXPECT_EQ(r.inputCorrelation[i][i], 1.0);
        // Output i is a plain copy of variable i, so the statistics of inputs and outputs must
        // agree exactly, not just closely.
        EXPECT_EQ(r.outputMean[i], r.inputMean[i]);
    }
    // The profile of variable 1 runs from its lowest to its highest thousandth.
    EXPECT_GT(r.profileA[1], 2.0);
    EXPECT_LT(r.profileA[1000], 4.0);
    // Point q of a profile stands for probability q / 1000, and (2.65 - 2) / (4 - 2) = 0.325 gives
    // point 325.
    EXPECT_NEAR(r.profileA[325], 2.65, 0.01); // the mode lies at probability 0.325
    EXPECT_EQ(r.meanA, r.outputMean[1]);
    EXPECT_EQ(r.sdB, r.outputSD[6]);
}

// With two variables each half holds just one, so no pair lies within a half and even a requested
// 0.9 must leave every compared bit alone.
TEST(RiskSimulation, TwoVariablesAreDrawnIndependentlyWhateverIsRequested) {
    const std::vector<TriangleCorners> two = {{2.0, 2.65, 4.0}, {0.95, 0.98, 1.02}};
    const SimulationResult plain = Simulate(Request(two, {}, 5000, 5u));
    const SimulationResult correlated = Simulate(Request(two, {{1, 2, 0.9}}, 5000, 5u));
    EXPECT_TRUE(SameBits(plain, correlated));
}

TEST(RiskSimulation, FlatTriangleGivesItsValueEveryTime) {
    const std::vector<TriangleCorners> flat = {{2.65, 2.65, 2.65}, {0.97, 0.97, 0.97}};
    const SimulationResult r = Simulate(Request(flat, {{1, 2, 0.5}}, 3000, 8u, 2));
    EXPECT_EQ(r.inputMin[1], 2.65);
    EXPECT_EQ(r.inputMax[1], 2.65);
    EXPECT_EQ(r.profileA[1], 2.65);
    EXPECT_EQ(r.profileA[1000], 2.65);
    // The deviation has to be exactly 0: a tiny remainder from rounding would turn the correlation
    // below into a quotient of two rounding errors.
    EXPECT_EQ(r.inputSD[1], 0.0);
    EXPECT_EQ(r.outputSD[2], 0.0);
    // No spread at all: correlation 0, not a division by zero.
    EXPECT_EQ(r.inputCorrelation[1][2], 0.0);
    EXPECT_EQ(r.inputCorrelation[2][1], 0.0);
}

TEST(RiskSimulation, CorrelationOfOneMakesTheSecondVariableFollowTheFirst) {
    // The pivot of the second variable is exactly 0: its factor row is (1, 0), so it takes the
    // first variable's normal score.
    const std::vector<TriangleCorners> same = {
        {1.0, 2.0, 4.0}, {1.0, 2.0, 4.0}, {0, 1, 2}, {0, 1, 2}};
    // The requested 1.7 acts as 1. Taken literally it would make the second pivot 1 - 1.7 * 1.7 =
    // -1.89, whereas 1 - 1 * 1 gives the 0 described above. Both variables have the same triangle,
    // so equal scores mean equal samples.
    SimulationRequest request = Request(same, {{1, 2, 1.7}}, 2000, 3u);
    const SimulationResult r = Simulate(request);
    EXPECT_EQ(r.inputMean[1], r.inputMean[2]);
    EXPECT_EQ(r.inputCorrelation[1][2], 1.0);
    EXPECT_NEAR(r.inputCorrelation[3][4], 0.0, 0.1);
}

TEST(RiskSimulation, CorrelationsThatAreNotPositiveDefiniteLeaveAPartialFactor) {
    // Three variables with pairwise correlations 0.9, 0.9 and -0.9 cannot exist.
    TMatrix a(4, 4);
    // Row and column 0 are padding, which keeps the matrix indices equal to the variable numbers.
    const double r[4][4] = {{0, 0, 0, 0}, {0, 1, 0.9, 0.9}, {0, 0.9, 1, -0.9}, {0, 0.9, -0.9, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = r[i][j];
        }
    }
    TMatrix l(4, 4);
    EXPECT_FALSE(FactorBlock(a, 1, 3, l));
    EXPECT_EQ(l[1][1], 1.0);
    // The second pivot is 1 - 0.9 * 0.9 = 0.19, with root 0.436. The entry below it is -1.71 /
    // 0.436 = -3.92, so the third pivot would be 1 - 0.81 - 15.39 = -15.2, which has no real root.
    EXPECT_DOUBLE_EQ(l[2][2], std::sqrt(0.19));
    EXPECT_DOUBLE_EQ(l[3][2], (-0.9 - 0.81) / std::sqrt(0.19));
    EXPECT_EQ(l[3][3], 0.0); // the factorisation stopped here

    // The run goes on. Variable 3's normal score is 0.9 z1 - 3.92 z2 with a variance of about
    // 16 instead of 1, so its samples crowd at both ends of the triangle: about 37 % fall below
    // the triangle's 10 % quantile and 37 % above its 90 % quantile.
    const std::vector<TriangleCorners> six = {{0, 0.5, 1}, {0, 0.5, 1}, {0, 0.5, 1},
                                              {0, 0.5, 1}, {0, 0.5, 1}, {0, 0.5, 1}};
    // Six variables form two blocks of three. All three requested pairs lie in the first block, so
    // the second one factors without trouble.
    SimulationRequest request =
        Request(six, {{1, 2, 0.9}, {1, 3, 0.9}, {2, 3, -0.9}}, 20000, 12u, 2);
    request.trackedA = 3;
    const SimulationResult result = Simulate(request);
    EXPECT_TRUE(result.finite);
    // On the lower half of this triangle the probability below x is x * x / 0.5, so the 10 %
    // quantile is sqrt(0.05), about 0.224; by symmetry the 90 % quantile is 0.776.
    const double tenPercent = std::sqrt(0.1 * 0.5);
    // With about 37 % of the samples below the 10 % quantile, the 30 % point must lie there too.
    // Properly distributed samples would put it at sqrt(0.15), about 0.387, and the test would
    // fail.
    EXPECT_LT(result.profileA[300], tenPercent);
    EXPECT_GT(result.profileA[700], 1.0 - tenPercent);
    // A block that factors fully keeps its draws proper: variable 4 is untouched.
    EXPECT_NEAR(result.inputSD[4], std::sqrt(1.0 / 24.0), 0.01);
}

TEST(RiskSimulation, OutputsThatAreNotFiniteMarkTheResult) {
    class Dividing : public BatchModel {
    public:
        void Evaluate(const IterationBatch& batch) const override {
            for (int k = 0; k < batch.count; ++k) {
                // The first triangle is flat at 2, so every sample gives 1 / 0, which is infinity
                // in IEEE arithmetic and raises no exception.
                batch.outputs[1][k] = 1.0 / (batch.samples[1][k] - 2.0);
            }
        }
    };
    FakeClock clock;
    TRiskSimulation engine(clock);
    SimulationRequest request = Request({{2, 2, 2}, {1, 2, 3}}, {}, 1000, 1u);
    request.outputCount = 1;
    request.trackedA = 1;
    // Request had set B to output 4, which is out of range once there is only one output, and the
    // run would be refused.
    request.trackedB = 0;
    EXPECT_FALSE(engine.Simulate(request, Dividing()).finite);
}

// A whole run the way the scenario run makes one, with a clock that advances `step` ms a call.
void RunWholeRun(TRiskSimulation& e) {
    e.Simulate(Request(FuturesTriangles, FuturesCorrelations, 20000, 11u, 2), SampleModel(4));
    // FinishRun belongs after Simulate; the tests read the final progress, the mark count and the
    // phase weights only once both have returned.
    e.FinishRun();
}

TEST(RiskSimulation, StartsWithTheFirstPhaseEstimates) {
    FakeClock clock;
    TRiskSimulation e(clock);
    double sum = 0.0;
    for (int k = 1; k <= TRiskSimulation::PhaseCount; ++k) {
        sum += e.PhaseWeights[static_cast<std::size_t>(k)];
    }
    // The estimates are written with nine decimals and add up to slightly more than 1, so the test
    // pins that sum and not 1 itself.
    EXPECT_NEAR(sum, 1.000000001, 1e-15);
    EXPECT_EQ(e.PhaseWeights[1], 0.019811691);
    EXPECT_EQ(e.PhaseWeights[TRiskSimulation::PhaseCount], 0.001961554);
}

TEST(RiskSimulation, ProgressReachesOneHundredWithFewRepaints) {
    FakeClock clock;
    // Each call to the clock advances it by 3 ms, so the elapsed time shown in panel 1 cannot be
    // 0, which would leave the text empty.
    clock.step = 3;
    TRiskSimulation e(clock);
    PlainProgressDisplay bar;
    bar.value = 57; // left over from an earlier run
    e.StatusBar = &bar;
    RunWholeRun(e);
    EXPECT_EQ(bar.value, 100);
    EXPECT_LE(bar.repaints, 102); // the reset at the start plus at most one per whole percent
    EXPECT_GT(bar.repaints, 2);
    EXPECT_FALSE(bar.panels[1].empty());
    EXPECT_EQ(bar.panels[1].find_first_not_of("0123456789,"), std::string::npos);
    EXPECT_EQ(e.Progress, 1.0);
    // Marks 0 .. 4 taken, then lowered to index the last.
    EXPECT_EQ(e.MarkCount, TRiskSimulation::PhaseCount);
}

TEST(RiskSimulation, ElapsedMillisecondsAreGroupedInPanelOne) {
    FakeClock clock;
    TRiskSimulation e(clock);
    PlainProgressDisplay bar;
    e.StatusBar = &bar;
    // Sets mark 0, from which the elapsed time is measured; the cases below place the clock
    // relative to it.
    e.MarkTime();
    struct Case {
        std::uint32_t elapsed;
        const char* text;
    } cases[] = {{0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    // Every case needs a higher whole percent than the one before, as ShowProgress otherwise
    // leaves the display untouched.
    int percent = 10;
    for (const Case& c : cases) {
        clock.ticks = e.TickMarks[0] + c.elapsed;
        // The old text makes the case of 0 ms meaningful: the panel must be emptied, not merely
        // left alone.
        bar.panels[1] = "old";
        e.Progress = percent / 100.0;
        e.ShowProgress();
        EXPECT_EQ(bar.panels[1], c.text);
        EXPECT_EQ(bar.value, percent);
        percent += 10;
    }
    // No new whole percent: nothing is shown.
    bar.panels[1] = "kept";
    // Progress goes from 0.5 to 0.501, which is still 50 whole percent.
    e.Progress += 0.001;
    e.ShowProgress();
    EXPECT_EQ(bar.panels[1], "kept");
    // A value beyond the end is cut back to 1 in the engine's own field, not only on the display.
    e.Progress = 7.5;
    e.ShowProgress();
    EXPECT_EQ(e.Progress, 1.0);
}

TEST(RiskSimulation, PhaseWeightsBlendTheMeasuredShares) {
    FakeClock clock;
    TRiskSimulation e(clock);
    const auto before = e.PhaseWeights;
    // Hand-made marks: phases of 10, 20, 30 and 40 ms.
    e.MarkCount = 0;
    // The start is 96 below 2^32, so the marks are 0, 10, 30, 60 and 100 ms later and the last one
    // is stored as 4. Unsigned subtraction still yields 40 ms for the last phase.
    std::uint32_t t = 4294967200u; // the tick count wraps inside the run
    for (int k = 0; k <= TRiskSimulation::PhaseCount; ++k) {
        e.TickMarks[static_cast<std::size_t>(k)] = t;
        t += 10u * static_cast<std::uint32_t>(k + 1);
        ++e.MarkCount;
    }
    e.UpdatePhaseWeights();
    EXPECT_EQ(e.MarkCount, TRiskSimulation::PhaseCount);
    const double total = 10 + 20 + 30 + 40;
    for (int k = 1; k <= TRiskSimulation::PhaseCount; ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        // The new weight is the average of the old one and the measured share; for phase 1 that is
        // (0.019811691 + 0.1) / 2, about 0.0599.
        EXPECT_DOUBLE_EQ(e.PhaseWeights[kk], (before[kk] + 10.0 * k / total) / 2.0) << k;
    }
}

// With a clock that stands still the measured total is 0 ms, so there are no shares to blend in,
// and dividing by that total would spoil the weights for later runs.
TEST(RiskSimulation, RunWithinOneTickKeepsThePhaseWeights) {
    FakeClock clock; // never advances
    TRiskSimulation e(clock);
    const auto before = e.PhaseWeights;
    RunWholeRun(e);
    EXPECT_EQ(e.PhaseWeights, before);
}

TEST(RiskSimulation, ElapsedText) {
    FakeClock clock;
    TRiskSimulation e(clock);
    e.RunStart = 1000;
    clock.ticks = e.RunStart + 1234;
    // The seconds are padded to six characters, which gives two spaces before 1.234 and one before
    // 65.432.
    EXPECT_EQ(e.ElapsedText("Time"), "Time:  1.234 seconds");
    clock.ticks = e.RunStart + 65432;
    EXPECT_EQ(e.ElapsedText("Time"), "Time: 65.432 seconds");
    e.RunStart = 4294967295u; // across the wrap of the tick count
    // The difference 499 - 4294967295 wraps to 500 in 32 bits, hence half a second.
    clock.ticks = 499;
    EXPECT_EQ(e.ElapsedText("Run"), "Run:  0.500 seconds");
}

} // namespace
} // namespace korva
