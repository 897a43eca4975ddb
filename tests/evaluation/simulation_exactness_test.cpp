// A whole scenario run against the scalar reference: the same random stream, the same model, every
// result that reaches the record, the analysis table or a report equal within 1e-12 relative.

#include "evaluation/feedlot_model.h"
#include "evaluation/run_simulation.h"
#include "support/fake_clock.h"
#include "support/same_bits.h"
#include "support/scalar_reference.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace korva {
namespace {

using testing::CloseRelative;

// Leaves room for rounding in long sums, about 4500 times the machine epsilon of a double. Minimum
// and maximum are compared exactly instead.
constexpr double Relative = 1e-12;
// The empty entry 0 lets positions 1 to 5 match outputMean, outputSD and the out array that
// ReferenceRun fills: 3 is profit, 5 is ROE.
const char* const MeanFields[] = {"", "BreakEven", "COG", "Profit", "ROI", "ROE"};

// The scalar reference run of the workspace's current scenario.
testing::ReferenceResult ReferenceRun(Workspace& workspace, int iterations, std::uint32_t seed) {
    // Fields are read from the current record, so the caller must select the scenario and set its
    // price mode first.
    const RecordSet& scenarios = workspace.scenarios();
    // Copied out, because the build result is a temporary that ends with this statement. The
    // scenario must be one that yields a model.
    const FeedlotModel model = *BuildFeedlotModel(scenarios, workspace.rations()).model;
    testing::ReferenceRequest request;
    request.iterations = iterations;
    request.seed = seed;
    const char* const futures[] = {"BPrice", "FPrice", "Basis", "Currency"};
    const char* const canadian[] = {"BPrice", "CPrice"};
    // Canadian mode samples two inputs, futures mode four. The same number limits the input
    // numbers that the correlations below may use.
    const int count = model.canadianMode ? 2 : 4;
    for (int v = 0; v < count; ++v) {
        const std::string stem = model.canadianMode ? canadian[v] : futures[v];
        // The stem and a corner letter make the field name: BPrice gives BPriceL, BPriceM and
        // BPriceH. The order of these calls fixes the sample index, so FPrice, pushed second,
        // arrives as s[2] in the callback.
        request.triangles.push_back({scenarios.field(stem + "L").asDouble(),
                                     scenarios.field(stem + "M").asDouble(),
                                     scenarios.field(stem + "H").asDouble()});
    }
    if (model.canadianMode) {
        request.correlations = {{1, 2, -0.044}};
    } else {
        // Each pair names two inputs by their one-based push order, lower number first: {1, 4,
        // -0.183} ties BPrice to Currency. Four inputs need 4 x 3 / 2 = 6 pairs. Reordering the
        // stems above would silently attach the values to other inputs.
        request.correlations = {{1, 2, -0.064}, {1, 3, 0.007}, {1, 4, -0.183},
                                {2, 3, -0.194}, {2, 4, 0.043}, {3, 4, 0.156}};
    }
    // Both arrays are used from index 1. The callback refers to the local model, so it must not be
    // kept beyond this call.
    return testing::RunScalarReference(request, [&](const double* s, double* out) {
        // Canadian mode has no third and fourth sample, so the constants 0.0 and 1.0 stand in for
        // basis and currency.
        const ModelOutputs o = model.canadianMode
                                   ? EvaluateIteration(model, s[1], s[2], 0.0, 1.0)
                                   : EvaluateIteration(model, s[1], s[2], s[3], s[4]);
        out[1] = o.breakEven;
        out[2] = o.costOfGain;
        out[3] = o.profit;
        out[4] = o.roi;
        out[5] = o.roe;
    });
}

using test::SameBits;

// The record's results, the slot's profiles and the input statistics against the reference.
void ExpectReference(const RecordSet& scenarios, int slot, const SimulationResult& result,
                     const testing::ReferenceResult& expected) {
    for (int o = 1; o <= 5; ++o) {
        const double stored = scenarios.fieldAt(slot, MeanFields[o]).asDouble();
        // The record must hold exactly the double of the result. The tolerance applies only
        // against the reference, with the deviation as a further scale for means close to zero.
        EXPECT_EQ(stored, result.outputMean[o]) << MeanFields[o];
        EXPECT_TRUE(CloseRelative(stored, expected.outputMean[o], Relative, expected.outputSD[o]))
            << MeanFields[o] << ' ' << stored << " vs " << expected.outputMean[o];
        // An output that does not vary has a deviation of rounding noise in the old two-pass
        // sums (1e-13 where the batches give exactly 0): measured against the mean's size.
        EXPECT_TRUE(CloseRelative(result.outputSD[o], expected.outputSD[o], Relative,
                                  std::fabs(expected.outputMean[o])))
            << MeanFields[o] << ' ' << result.outputSD[o] << " vs " << expected.outputSD[o];
    }
    // Of the deviations, this function reads only that of output 5 back from the record.
    const double sdRoe = scenarios.fieldAt(slot, "SDROE").asDouble();
    EXPECT_TRUE(CloseRelative(sdRoe, expected.outputSD[5], Relative)) << sdRoe;
    // Entry 0 is left out, as the profiles are used from index 1. ASSERT stops at the first bad
    // point instead of printing up to a thousand failures. Profile A is scaled by the deviation of
    // output 3, profile B by that of output 5.
    for (std::size_t q = 1; q <= 1000; ++q) {
        ASSERT_TRUE(
            CloseRelative(result.profileA[q], expected.profileA[q], Relative, expected.outputSD[3]))
            << "profit point " << q;
        ASSERT_TRUE(
            CloseRelative(result.profileB[q], expected.profileB[q], Relative, expected.outputSD[5]))
            << "ROE point " << q;
    }
    // Entry 0 is unused here too, so the number of inputs is the size less one: five entries stand
    // for four inputs.
    const int n = static_cast<int>(expected.inputMean.size()) - 1;
    ASSERT_EQ(result.inputMean.size(), n + 1);
    for (int i = 1; i <= n; ++i) {
        // The extremes are single samples, not sums, so no rounding has to be allowed for, and a
        // different random stream would normally show here.
        EXPECT_EQ(result.inputMin[i], expected.inputMin[i]) << i;
        EXPECT_EQ(result.inputMax[i], expected.inputMax[i]) << i;
        EXPECT_TRUE(CloseRelative(result.inputMean[i], expected.inputMean[i], Relative)) << i;
        EXPECT_TRUE(CloseRelative(result.inputSD[i], expected.inputSD[i], Relative)) << i;
        for (int j = 1; j <= n; ++j) {
            // A correlation can lie close to 0, so the difference is measured against 1.0, the
            // greatest size it can have.
            EXPECT_TRUE(CloseRelative(result.inputCorrelation[i][j],
                                      expected.inputCorrelation[i][j], Relative, 1.0))
                << i << ',' << j;
        }
    }
}

struct ExactnessCase {
    // One-based record number, which is also the number of the result slot.
    int scenario;
    // True switches the scenario to price mode 2 before the run.
    bool canadian;
    int iterations;
    std::uint32_t seed;
};

// How ctest and a failure show the case, instead of its bytes.
void PrintTo(const ExactnessCase& c, std::ostream* os) {
    *os << "scenario " << c.scenario << (c.canadian ? ", Canadian price" : ", futures price")
        << ", " << c.iterations << " iterations, seed " << c.seed;
}

class SimulationExactness : public ::testing::TestWithParam<ExactnessCase> {};

TEST_P(SimulationExactness, RunEqualsTheScalarReference) {
    const ExactnessCase& c = GetParam();
    testing::FakeClock clock;
    Workspace workspace(clock);
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(c.scenario);
    if (c.canadian) {
        scenarios.field("CanadianPrice").setString("2");
        scenarios.post();
    }
    // Computed once, after the price mode is posted, and then used for all three thread counts.
    const testing::ReferenceResult expected = ReferenceRun(workspace, c.iterations, c.seed);
    // With a NaN or an infinity in the reference, the comparisons within a tolerance would say
    // nothing useful.
    ASSERT_TRUE(expected.finite);

    // Every thread count gives the same numbers, bit for bit, and they are the reference's.
    std::optional<SimulationResult> first;
    for (const int threads : {1, 2, 3}) {
        CollectingPrompts prompts;
        PlainProgressDisplay bar;
        SimulationOptions options;
        options.iterations = c.iterations;
        options.seed = c.seed;
        options.threads = threads;
        ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));
        // Refers to the slot that the next pass fills again, which is why first keeps a copy.
        const SimulationResult& result = workspace.results().slot(c.scenario);
        // If a run fell back to fewer threads, the comparison of thread counts below would prove
        // nothing.
        EXPECT_EQ(result.threads, threads);
        ExpectReference(scenarios, c.scenario, result, expected);
        if (!first) {
            first = result;
            continue;
        }
        // Comparing bits also tells 0.0 from -0.0, which == does not. The lengths include the
        // unused entry 0: 6 for five outputs, 1001 for a thousand profile points.
        EXPECT_EQ(SameBits(result.outputMean.data(), first->outputMean.data(), 6), true) << threads;
        EXPECT_EQ(SameBits(result.outputSD.data(), first->outputSD.data(), 6), true) << threads;
        EXPECT_EQ(SameBits(result.profileA.data(), first->profileA.data(), 1001), true);
        EXPECT_EQ(SameBits(result.profileB.data(), first->profileB.data(), 1001), true);
        EXPECT_EQ(
            SameBits(result.inputMean.data(), first->inputMean.data(), result.inputMean.size()),
            true);
    }
}

// The seeds include both ends of the unsigned 32-bit range, 0 and 4294967295, and both price modes
// are run.
INSTANTIATE_TEST_SUITE_P(SeedsAndIterationCounts, SimulationExactness,
                         ::testing::Values(ExactnessCase{1, false, 1000, 1u},
                                           ExactnessCase{1, false, 10000, 20240601u},
                                           ExactnessCase{2, false, 100000, 4294967295u},
                                           ExactnessCase{3, false, 27000, 7u},
                                           ExactnessCase{1, true, 10000, 12345u},
                                           ExactnessCase{4, true, 3000, 0u}),
                         // "Scenario2_Futures_100000_Seed4294967295"
                         [](const ::testing::TestParamInfo<ExactnessCase>& info) {
                             // gtest names allow only letters, digits and underscores, so the text
                             // of PrintTo cannot serve. All four members go in, which keeps the
                             // names unique.
                             const ExactnessCase& c = info.param;
                             return "Scenario" + std::to_string(c.scenario) +
                                    (c.canadian ? "_Canadian_" : "_Futures_") +
                                    std::to_string(c.iterations) + "_Seed" + std::to_string(c.seed);
                         });

} // namespace
} // namespace korva
