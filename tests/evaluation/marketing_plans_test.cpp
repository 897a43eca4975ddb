// Marketing plans on the draws of a scenario's run, against a direct computation over the run's
// iterations, and the identities every plan must keep.

#include "data/plans_part.h"
#include "evaluation/analysis_table.h"
#include "evaluation/feedlot_batch_model.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/plans_view.h"
#include "evaluation/run_inputs.h"
#include "evaluation/run_simulation.h"
#include "support/case_names.h"
#include "support/fake_clock.h"
#include "support/same_bits.h"
#include "support/scalar_reference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace korva {
namespace {

using testing::CloseRelative;

// One iteration is 100 / 4000 = 0.025 percentage points in the shares counted below.
constexpr int kIterations = 4000;
constexpr std::uint32_t kSeed = 4242;
// Relative tolerance for means, deviations and profile points, which the engine and the reference
// compute separately; counted shares are compared exactly.
constexpr double kRelative = 1e-12;

using test::SameBits;

// A workspace whose scenario `scenario` has been run, in Canadian price mode when asked.
class PlansWorkspace {
public:
    // Runs the simulation while constructing, so the run's inputs and results can be read as soon
    // as the object exists. Price mode has to be posted before the run, which takes its inputs
    // from the table. A failed run is reported with EXPECT_TRUE because ASSERT_TRUE cannot be used
    // in a constructor.
    explicit PlansWorkspace(int scenario, bool canadian = false) : scenario_(scenario) {
        RecordSet& scenarios = workspace.scenarios();
        scenarios.setRecNo(scenario);
        if (canadian) {
            scenarios.field("CanadianPrice").setString("2");
            scenarios.post();
        }
        CollectingPrompts prompts;
        PlainProgressDisplay bar;
        SimulationOptions options;
        options.iterations = kIterations;
        options.seed = kSeed;
        EXPECT_TRUE(RunSimulation(workspace, prompts, bar, options));
    }
    // Gives the inputs kept from the run rather than the scenario table, so later edits to the
    // table do not show here. The scenario must have been run.
    const RunInputs& inputs() const { return *workspace.runInputs(scenario_); }
    const SimulationResult& result() const { return workspace.results().slot(scenario_); }

    // The clock is declared before the workspace that is built with it: members are constructed in
    // this order and destroyed in reverse, so the clock outlives the workspace.
    testing::FakeClock clock;
    Workspace workspace{clock};

private:
    int scenario_;
};

// The plan's selling price, written out from the plan's definition.
double PlanPrice(const MarketingPlan& plan, const double* s, bool canadian) {
    // Samples are indexed from 1: s[1] is feed grain, s[2] the futures or Canadian price, s[3] the
    // basis and s[4] the exchange rate. A Canadian run draws only the first two, so s[3] and s[4]
    // may be read only after the Canadian branch has returned.
    const double h = plan.sharePercent / 100.0;
    if (canadian) {
        const double c = s[2];
        switch (plan.kind) {
        case PlanKind::Forward:
            // The covered share sells at the contract price and the rest at the market: 33 % at
            // 1.35 with a market of 1.20 gives 0.67 * 1.20 + 0.33 * 1.35 = 1.2495.
            return (1.0 - h) * c + h * plan.price;
        case PlanKind::Floor:
            // The premium is paid whether or not the floor pays out. With full cover at 1.30 and a
            // premium of 0.02, a market of 1.20 gives 1.28 and a market of 1.50 gives 1.48.
            return c + h * (std::max(plan.price - c, 0.0) - plan.cost);
        default:
            return c;
        }
    }
    const double f = s[2];
    const double x = s[4];
    // The futures price is in US$ and the basis is added after conversion, so plan gains, also in
    // US$, are divided by x too.
    const double sale = f / x + s[3];
    switch (plan.kind) {
    case PlanKind::Hedge:
        // A hedge gains or loses with the futures price. Half covered at 0.98 with commission
        // 0.004, futures 1.09 and rate 0.9, it changes the price by 0.5 * (0.98 - 1.09 - 0.004) /
        // 0.9 = -0.0633.
        return sale + h * (plan.price - f - plan.cost) / x;
    case PlanKind::Put:
        // A put cannot lose more than its premium. With 75 % at strike 0.98, premium 0.02 and rate
        // 0.9, futures of 0.90 add 0.75 * (0.08 - 0.02) / 0.9 = 0.05, while futures of 1.09 take
        // off 0.0167.
        return sale + h * (std::max(plan.price - f, 0.0) - plan.cost) / x;
    default:
        return sale;
    }
}

// Every iteration of the run with the plan's price, by the scalar reference of the engine.
testing::ReferenceResult DirectRun(const RunInputs& inputs, const MarketingPlan& plan) {
    // Iterations, seed, triangles and correlations are all taken from the run, because the
    // reference must work on the same draws for its figures to be comparable.
    const SimulationRequest& run = inputs.request;
    testing::ReferenceRequest request;
    request.iterations = run.iterations;
    request.seed = run.seed;
    // The order must be kept: the triangle at index 0 here supplies s[1] in the callback, and
    // index 1 supplies s[2].
    for (const TriangleCorners& t : run.variables) {
        request.triangles.push_back({t.low, t.mostLikely, t.high});
    }
    for (const RequestedCorrelation& c : run.correlations) {
        request.correlations.push_back({c.i, c.j, c.r});
    }
    const FeedlotModel& model = inputs.model;
    return testing::RunScalarReference(request, [&](const double* s, double* out) {
        // Basis and exchange rate are already part of the price from PlanPrice, so the model needs
        // only the grain price besides.
        const ModelOutputs o =
            EvaluateAtSalePrice(model, s[1], PlanPrice(plan, s, model.canadianMode));
        out[1] = o.breakEven;
        out[2] = o.costOfGain;
        out[3] = o.profit;
        out[4] = o.roi;
        out[5] = o.roe;
    });
}

// The canadian flag must suit the plan's kind: hedge and put belong to futures mode, forward and
// floor to Canadian mode. With a mismatch PlanPrice would fall to its default branch and price the
// sale as uncovered.
struct PlanCase {
    const char* name;
    bool canadian;
    MarketingPlan plan;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanAgainstDirectComputation : public ::testing::TestWithParam<PlanCase> {};

// Computes each plan twice, once with EvaluatePlan and once by repricing the run's iterations
// through the scalar reference, then compares the figures.
TEST_P(PlanAgainstDirectComputation, EveryFigureIsTheIterationsOwn) {
    const PlanCase& c = GetParam();
    PlansWorkspace run(1, c.canadian);
    // The first value is the probability at which an ROE is read, the second the ROE level whose
    // chance of being undercut is asked for; both return in the checks below.
    const PlanQuestions questions{12.5, 30.0};
    const PlanOutcome got =
        EvaluatePlan(run.inputs().model, run.inputs().request, c.plan, questions, 2);
    const testing::ReferenceResult direct = DirectRun(run.inputs(), c.plan);
    // Stops here if the reference is not finite, since comparisons with NaN would fail without
    // telling anything about the plan.
    ASSERT_TRUE(direct.finite);

    const std::vector<double>& profit = direct.outputs[3];
    // Outputs are indexed from 1, so element 0 is skipped. A profit of exactly 0 does not count as
    // a loss.
    const auto losses =
        std::count_if(profit.begin() + 1, profit.end(), [](double p) { return p < 0.0; });
    // Exact equality is possible because both sides come from a whole count: 300 losses would be
    // 300 * 100 / 4000 = 7.5 %.
    EXPECT_EQ(got.lossPercent, static_cast<double>(losses) * 100.0 / kIterations);
    // The analysis window's answers on the plan's own profile, not counts of iterations.
    EXPECT_NEAR(got.belowPercent, ChanceBelow(direct.profileB.data(), 30.0), 1e-6);
    EXPECT_NEAR(got.breakEvenFailurePercent, ChanceBelow(direct.profileB.data(), 0.0), 1e-6);
    // A mean can lie near zero, where a tolerance relative to the mean alone would all but vanish,
    // so the output's standard deviation is passed as well.
    EXPECT_TRUE(CloseRelative(got.meanProfit, direct.outputMean[3], kRelative, direct.outputSD[3]))
        << got.meanProfit << " vs " << direct.outputMean[3];
    EXPECT_TRUE(CloseRelative(got.sdProfit, direct.outputSD[3], kRelative)) << got.sdProfit;
    EXPECT_TRUE(CloseRelative(got.meanRoe, direct.outputMean[5], kRelative, direct.outputSD[5]))
        << got.meanRoe << " vs " << direct.outputMean[5];
    EXPECT_TRUE(CloseRelative(got.sdRoe, direct.outputSD[5], kRelative)) << got.sdRoe;
    EXPECT_TRUE(CloseRelative(got.roeAtProbability, LevelAt(direct.profileB.data(), 12.5),
                              kRelative, direct.outputSD[5]));
    // ASSERT_TRUE ends the test at the first point that differs instead of reporting up to 1000
    // failures.
    for (std::size_t q = 1; q <= 1000; ++q) {
        ASSERT_TRUE(
            CloseRelative(got.roeProfile[q], direct.profileB[q], kRelative, direct.outputSD[5]))
            << "point " << q;
    }
    // The plan changes the result: every case here covers part of the sale.
    EXPECT_NE(got.meanRoe, run.result().meanB);
}

// After the kind come the share in percent, the price and the cost. The cases mix partial and full
// cover with prices near and far from the market; the put with strike 1.5 and premium 0.3, for
// example, gains whenever futures are below 1.2.
INSTANTIATE_TEST_SUITE_P(
    EachKind, PlanAgainstDirectComputation,
    ::testing::Values(
        PlanCase{"hedge_half_at_most_likely", false, {PlanKind::Hedge, 50, 0.98, 0.004}},
        PlanCase{"hedge_full_above_the_range", false, {PlanKind::Hedge, 100, 1.2, 0}},
        PlanCase{"put_three_quarters", false, {PlanKind::Put, 75, 0.98, 0.02}},
        PlanCase{"put_deep_in_the_money", false, {PlanKind::Put, 40, 1.5, 0.3}},
        PlanCase{"forward_a_third", true, {PlanKind::Forward, 33, 1.35, 0}},
        PlanCase{"floor_whole_sale", true, {PlanKind::Floor, 100, 1.3, 0.02}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) {
        return test::CaseName(info.param.name, info.index);
    });

// Compares three results for each price mode: the stored run, the plan of kind None, and each plan
// kind with a share of 0. In the price formulas a share of 0 multiplies the plan's whole effect by
// 0, so no bit may change.
TEST(MarketingPlans, NothingCoveredIsTheRunBitForBitAndTheUnhedgedLineIsTheRun) {
    for (const bool canadian : {false, true}) {
        PlansWorkspace run(2, canadian);
        const RunInputs& inputs = run.inputs();
        const PlanQuestions questions;
        const PlanOutcome none =
            EvaluatePlan(inputs.model, inputs.request, MarketingPlan{}, questions, 1);
        // The unhedged line is the stored run, bit for bit.
        const SimulationResult& stored = run.result();
        EXPECT_TRUE(SameBits(none.meanRoe, stored.meanB)) << canadian;
        EXPECT_TRUE(SameBits(none.sdRoe, stored.sdB));
        EXPECT_TRUE(SameBits(none.meanProfit, stored.outputMean[ProfitOutput]));
        EXPECT_TRUE(SameBits(none.sdProfit, stored.outputSD[ProfitOutput]));
        // The 1001 values include element 0, although the profile's points are read from 1 to
        // 1000.
        EXPECT_TRUE(SameBits(none.roeProfile.data(), stored.profileB.data(), 1001));
        // The stored run keeps the number of iterations with a negative profit, which is turned
        // into a percentage in the same way as in the direct computation.
        EXPECT_EQ(none.lossPercent,
                  static_cast<double>(stored.negativeCountA) * 100.0 / kIterations);
        // The analysis window's three answers, asked of the stored run as that window asks them.
        EXPECT_EQ(none.roeAtProbability, LevelAt(stored.profileB.data(), questions.probability));
        EXPECT_EQ(none.belowPercent, ChanceBelow(stored.profileB.data(), questions.below));
        EXPECT_EQ(none.breakEvenFailurePercent, ChanceBelow(stored.profileB.data(), 0.0));

        for (const PlanKind kind : PlanKindsOf(canadian)) {
            // Price and cost are deliberately not 0, so only the share of 0 can make the plan drop
            // out.
            const MarketingPlan nothing{kind, 0.0, 1.1, 0.05};
            // The last argument is 2 here and 1 for the unhedged line, so the equal bits also show
            // that the result does not depend on it.
            const PlanOutcome zero =
                EvaluatePlan(inputs.model, inputs.request, nothing, questions, 2);
            EXPECT_TRUE(SameBits(zero.meanRoe, none.meanRoe)) << PlanName(kind);
            EXPECT_TRUE(SameBits(zero.sdRoe, none.sdRoe)) << PlanName(kind);
            EXPECT_TRUE(SameBits(zero.meanProfit, none.meanProfit)) << PlanName(kind);
            EXPECT_TRUE(SameBits(zero.sdProfit, none.sdProfit)) << PlanName(kind);
            EXPECT_TRUE(SameBits(zero.roeProfile.data(), none.roeProfile.data(), 1001));
            EXPECT_EQ(zero.lossPercent, none.lossPercent);
            EXPECT_EQ(zero.belowPercent, none.belowPercent);
            EXPECT_EQ(zero.breakEvenFailurePercent, none.breakEvenFailurePercent);
            EXPECT_EQ(zero.roeAtProbability, none.roeAtProbability);
        }
    }
}

// With full cover and no commission the futures price cancels: f / x + basis + (f0 - f) / x = f0 /
// x + basis. For f0 = 0.9, rate 0.9 and basis 0.15 the price is 1.15 whatever the futures do.
TEST(MarketingPlans, AFullHedgeIsTheRunWithTheFuturesPriceFixedAtTheHedgedPrice) {
    PlansWorkspace run(1);
    const RunInputs& inputs = run.inputs();
    for (const double f0 : {0.9, 1.0125}) {
        const PlanOutcome hedged =
            EvaluatePlan(inputs.model, inputs.request, {PlanKind::Hedge, 100.0, f0, 0.0}, {}, 2);
        SimulationRequest collapsed = inputs.request;
        // Index 1 is the futures price, s[2] in the samples. Equal corners leave f0 as its only
        // value, while the copied seed and correlations keep the other variables comparable with
        // the hedged run.
        collapsed.variables[1] = {f0, f0, f0};
        testing::FakeClock clock;
        TRiskSimulation engine(clock);
        // The engine is called directly because the changed request exists only here and not in a
        // scenario table.
        const SimulationResult fixed = engine.Simulate(collapsed, FeedlotBatchModel(inputs.model));
        // The futures price cancels only up to rounding, so the two sides are compared within
        // 1e-12 and not bit for bit.
        EXPECT_NEAR(hedged.meanProfit, fixed.outputMean[ProfitOutput], 1e-12) << f0;
        EXPECT_NEAR(hedged.meanRoe, fixed.meanB, 1e-12) << f0;
        EXPECT_NEAR(hedged.sdRoe, fixed.sdB, 1e-12) << f0;
        for (std::size_t q = 1; q <= 1000; ++q) {
            ASSERT_NEAR(hedged.roeProfile[q], fixed.profileB[q], 1e-12) << f0 << " point " << q;
        }
    }
}

TEST(MarketingPlans, AScenarioShowsItsModesPlansWithDefaultsOrAsSet) {
    PlansWorkspace futures(1);
    Workspace& workspace = futures.workspace;
    // The default hedge and put take this price unchanged, which is why the plans below can be
    // compared exactly.
    const double mostLikely = futures.inputs().request.variables[1].mostLikely;
    std::optional<ScenarioPlans> plans = PlansOfScenario(workspace, 1, {}, 2);
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->lines.size(), 3u);
    EXPECT_EQ(plans->lines[0].plan.kind, PlanKind::None);
    EXPECT_EQ(plans->lines[1].plan, (MarketingPlan{PlanKind::Hedge, 50, mostLikely, 0}));
    EXPECT_EQ(plans->lines[2].plan, (MarketingPlan{PlanKind::Put, 50, mostLikely, 0.02}));
    EXPECT_EQ(plans->seed, kSeed);
    EXPECT_EQ(plans->iterations, kIterations);
    EXPECT_FALSE(plans->inputsChanged);

    // Once a plan is set for the scenario, it replaces the default of its kind the next time the
    // plans are asked for.
    workspace.plans().set(1, {PlanKind::Put, 80, 1.05, 0.03});
    plans = PlansOfScenario(workspace, 1, {}, 2);
    EXPECT_EQ(plans->lines[2].plan, (MarketingPlan{PlanKind::Put, 80, 1.05, 0.03}));

    // An empty slot has no plans; a plan of the other price mode is refused by name.
    EXPECT_FALSE(PlansOfScenario(workspace, 3, {}, 2));
    // This form is given the plans to evaluate and ignores none of them: one that does not fit the
    // price mode leaves the answer without plans and with a problem text.
    const PlansAnswer wrong =
        PlansOfScenario(workspace, 1, {MarketingPlan{PlanKind::Forward, 50, 1, 0}}, {}, 2);
    EXPECT_FALSE(wrong.plans);
    EXPECT_EQ(wrong.problem,
              "The forward contract does not fit scenario 1, which is priced on cattle futures.");
}

// The plans must rest on the inputs kept with the run, and the table may only affect the changed
// mark.
TEST(MarketingPlans, AChangedScenarioIsMarkedAndStillEvaluatedOnItsRunsInputs) {
    PlansWorkspace run(1);
    Workspace& workspace = run.workspace;
    const std::optional<ScenarioPlans> before = PlansOfScenario(workspace, 1, {}, 2);
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(1);
    scenarios.edit();
    // Had the default price been read from the table, the hedge and the put would now move up by
    // 0.1 and the plan comparison below would fail.
    scenarios.field("FPriceM").setDouble(scenarios.field("FPriceM").asDouble() + 0.1);
    scenarios.field("InPrice").setDouble(2.0);
    scenarios.post();
    const std::optional<ScenarioPlans> after = PlansOfScenario(workspace, 1, {}, 2);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(after->inputsChanged);
    // Futures mode has three lines: unhedged, hedge and put. The figures must be equal exactly,
    // since both evaluations use the same inputs.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after->lines[i].plan, before->lines[i].plan) << i;
        EXPECT_EQ(after->lines[i].meanRoe, before->lines[i].meanRoe) << i;
    }
}

TEST(MarketingPlans, CommandLinePlansAreReadOrRefusedByName) {
    // Each case has the text, the plan expected or nullopt, and the complete problem text, which
    // is empty on success. The commission of a hedge may be left out and is then 0, but put and
    // floor need their premium and forward accepts no fourth part. A share of 120 is well formed
    // and is refused for its range.
    const struct {
        const char* spec;
        std::optional<MarketingPlan> plan;
        const char* problem;
    } cases[] = {
        {"hedge:50:1.02", MarketingPlan{PlanKind::Hedge, 50, 1.02, 0}, ""},
        {"hedge:100:1.02:0.003", MarketingPlan{PlanKind::Hedge, 100, 1.02, 0.003}, ""},
        {"put:75:0.98:0.025", MarketingPlan{PlanKind::Put, 75, 0.98, 0.025}, ""},
        {"forward:40:1.3", MarketingPlan{PlanKind::Forward, 40, 1.3, 0}, ""},
        {"floor:100:1.25:0.02", MarketingPlan{PlanKind::Floor, 100, 1.25, 0.02}, ""},
        {"put:75:0.98", std::nullopt, "The plan \"put:75:0.98\" must be written put:H:K:P."},
        {"forward:40:1.3:0.1", std::nullopt,
         "The plan \"forward:40:1.3:0.1\" must be written forward:H:P0."},
        {"hedge:half:1.02", std::nullopt,
         "The plan \"hedge:half:1.02\" has \"half\" where a number belongs (hedge:H:F0[:C])."},
        {"floor:120:1.2:0.02", std::nullopt,
         "The plan \"floor:120:1.2:0.02\" cannot be used. The share covered by the price "
         "insurance floor must be a number from 0 to 100."},
        {"swap:50:1", std::nullopt,
         "The plan \"swap:50:1\" is not one of hedge:H:F0[:C], put:H:K:P, forward:H:P0 or "
         "floor:H:K:P."},
        {"", std::nullopt,
         "The plan \"\" is not one of hedge:H:F0[:C], put:H:K:P, forward:H:P0 or floor:H:K:P."},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case starts with an empty text and no message
        // carries over from the case before.
        std::string problem;
        EXPECT_EQ(ParsePlanSpec(c.spec, problem), c.plan) << c.spec;
        EXPECT_EQ(problem, c.problem) << c.spec;
    }
}

} // namespace
} // namespace korva

namespace korva {
namespace {

TEST(PlansView, LinesReadTheSameEverywhere) {
    ScenarioPlans plans;
    plans.scenario = 2;
    plans.description = "Steers";
    plans.seed = 4242;
    plans.iterations = 10000;
    // The heading already ends in a colon and a blank, so the description is simply appended.
    EXPECT_EQ(RunHeading(plans.scenario, plans.inputsChanged) + plans.description,
              "Scenario 2: Steers");
    plans.inputsChanged = true;
    EXPECT_EQ(RunHeading(plans.scenario, plans.inputsChanged) + plans.description,
              "Scenario 2 (inputs changed since this run): Steers");
    EXPECT_EQ(PlansRunLine(plans), "Seed 4242, 10,000 iterations");

    // Prices have four decimals while shares drop needless ones, and the currency follows from the
    // kind: US$ for hedge and put, C$ for forward and floor.
    EXPECT_EQ(PlanParametersText({PlanKind::Hedge, 50, 1.02, 0}),
              "50 % at US$1.0200/lb, commission US$0.0000/lb");
    EXPECT_EQ(PlanParametersText({PlanKind::Put, 12.5, 0.98, 0.02}),
              "12.5 % with strike US$0.9800/lb, premium US$0.0200/lb");
    EXPECT_EQ(PlanParametersText({PlanKind::Forward, 40, 1.35, 0}), "40 % at C$1.3500/lb");
    EXPECT_EQ(PlanParametersText({PlanKind::Floor, 100, 1.25, 0.02}),
              "100 % with floor C$1.2500/lb, premium C$0.0200/lb");
    EXPECT_EQ(PlanParametersText({}), "");

    PlanOutcome line;
    line.meanProfit = 1380.584;
    line.meanRoe = 45.678;
    line.sdRoe = 12.3;
    line.breakEvenFailurePercent = 3.25;
    line.belowPercent = 0;
    line.roeAtProbability = -4.5;
    // With these separators 1380.584 becomes $1.380,58, which shows both the grouping and the
    // rounding to two decimals.
    FormatSettings comma;
    comma.decimalSeparator = ',';
    comma.thousandSeparator = '.';
    const auto figures = PlanFigureTexts(line, comma);
    EXPECT_EQ(figures[0], "$1.380,58");
    EXPECT_EQ(figures[1], "45,68%");
    EXPECT_EQ(figures[3], "3,25%");
    EXPECT_EQ(figures[4], "0,00%");
    EXPECT_EQ(figures[5], "-4,50%");
    // A line without finite results shows a dash instead of its numbers.
    line.finite = false;
    EXPECT_EQ(PlanFigureTexts(line, comma)[1], "-");
    // The captions start two columns before the figures, so figures[4] stands under captions[6]
    // and figures[5] under captions[7].
    const auto captions = PlanColumnCaptions({12.5, 20});
    EXPECT_EQ(captions[6], "Chance of ROE below 20 %");
    EXPECT_EQ(captions[7], "ROE at 12.5 % probability");
    // Set back to finite, as the reading below is expected to contain numbers. The figures follow
    // the comma settings, but the 12.5 in the caption keeps its point.
    line.finite = true;
    line.plan.kind = PlanKind::Put;
    EXPECT_EQ(
        PlanLineReading(line, {12.5, 20}, comma),
        "Put option floor: Mean profit ($/head) $1.380,58, Mean ROE 45,68%, SD of ROE 12,30%, "
        "Chance of failing to break even 3,25%, Chance of ROE below 20 % 0,00%, ROE at "
        "12.5 % probability -4,50%");
}

} // namespace
} // namespace korva
