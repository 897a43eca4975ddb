// A whole scenario run against the scalar reference: the same random stream, the same model, every
// result that reaches the record, the analysis table or a report equal within 1e-12 relative.

#include "evaluation/feedlot_model.h"
#include "evaluation/run_simulation.h"
#include "risk/fake_clock.h"
#include "support/scalar_reference.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using testing::CloseRelative;

constexpr double Relative = 1e-12;
const char* const MeanFields[] = {"", "BreakEven", "COG", "Profit", "ROI", "ROE"};

// The scalar reference run of the workspace's current scenario.
testing::ReferenceResult ReferenceRun(Workspace& workspace, int iterations, std::uint32_t seed) {
    const RecordSet& scenarios = workspace.scenarios();
    const FeedlotModel model = *BuildFeedlotModel(scenarios, workspace.rations()).model;
    testing::ReferenceRequest request;
    request.iterations = iterations;
    request.seed = seed;
    const char* const futures[] = {"BPrice", "FPrice", "Basis", "Currency"};
    const char* const canadian[] = {"BPrice", "CPrice"};
    const int count = model.canadianMode ? 2 : 4;
    for (int v = 0; v < count; ++v) {
        const std::string stem = model.canadianMode ? canadian[v] : futures[v];
        request.triangles.push_back({scenarios.field(stem + "L").asDouble(),
                                     scenarios.field(stem + "M").asDouble(),
                                     scenarios.field(stem + "H").asDouble()});
    }
    if (model.canadianMode) {
        request.correlations = {{1, 2, -0.044}};
    } else {
        request.correlations = {{1, 2, -0.064}, {1, 3, 0.007}, {1, 4, -0.183},
                                {2, 3, -0.194}, {2, 4, 0.043}, {3, 4, 0.156}};
    }
    return testing::RunScalarReference(request, [&](const double* s, double* out) {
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

struct ExactnessCase {
    int scenario;
    bool canadian;
    int iterations;
    std::uint32_t seed;
};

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
    const testing::ReferenceResult expected = ReferenceRun(workspace, c.iterations, c.seed);
    ASSERT_TRUE(expected.finite);

    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    options.iterations = c.iterations;
    options.seed = c.seed;
    ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));

    const int slot = c.scenario;
    for (int o = 1; o <= 5; ++o) {
        const double stored = scenarios.fieldAt(slot, MeanFields[o]).asDouble();
        EXPECT_TRUE(CloseRelative(stored, expected.outputMean[o], Relative, expected.outputSD[o]))
            << MeanFields[o] << ' ' << stored << " vs " << expected.outputMean[o];
    }
    const double sdRoe = scenarios.fieldAt(slot, "SDROE").asDouble();
    EXPECT_TRUE(CloseRelative(sdRoe, expected.outputSD[5], Relative)) << sdRoe;

    const TRiskSimulation& engine = workspace.engine();
    const double* profileA = engine.QuantileTableA[slot];
    const double* profileB = engine.QuantileTableB[slot];
    for (int q = 1; q <= 1000; ++q) {
        ASSERT_TRUE(
            CloseRelative(profileA[q], expected.profileA[q], Relative, expected.outputSD[3]))
            << "profit point " << q;
        ASSERT_TRUE(
            CloseRelative(profileB[q], expected.profileB[q], Relative, expected.outputSD[5]))
            << "ROE point " << q;
    }
    for (int i = 1; i < static_cast<int>(expected.inputMean.size()); ++i) {
        EXPECT_EQ(engine.InputMin[i], expected.inputMin[i]) << i;
        EXPECT_EQ(engine.InputMax[i], expected.inputMax[i]) << i;
        EXPECT_TRUE(CloseRelative(engine.InputMean[i], expected.inputMean[i], Relative)) << i;
        EXPECT_TRUE(CloseRelative(engine.InputSD[i], expected.inputSD[i], Relative)) << i;
        for (int j = 1; j < static_cast<int>(expected.inputMean.size()); ++j) {
            EXPECT_TRUE(CloseRelative(engine.InputCorrelation[i][j],
                                      expected.inputCorrelation[i][j], Relative, 1.0))
                << i << ',' << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SeedsAndIterationCounts, SimulationExactness,
                         ::testing::Values(ExactnessCase{1, false, 1000, 1u},
                                           ExactnessCase{1, false, 10000, 20240601u},
                                           ExactnessCase{2, false, 100000, 4294967295u},
                                           ExactnessCase{3, false, 27000, 7u},
                                           ExactnessCase{1, true, 10000, 12345u},
                                           ExactnessCase{4, true, 3000, 0u}));

} // namespace
} // namespace korva
