/*
 * Runs scenarios with a fixed seed and checks what is derived from them: how each uncertain price
 * moves the return on equity, and the highest purchase price that keeps the chance of a loss
 * within a limit. A run leaves its results in the workspace, and the drivers are read back from
 * there, so a run must come first. The price search works on a prepared run instead, and its
 * answers are recounted with an independent scalar simulation of the same draws. Other tests
 * change inputs after a run to see that old results are marked and not mixed with new inputs.
 */
#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_model.h"
#include "evaluation/risk_drivers.h"
#include "ports/user_prompts.h"
#include "support/fake_clock.h"
#include "support/scalar_reference.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// Each test gets its own workspace, with a seed and an iteration count that make the results
// repeatable. Helpers act on the current record of the scenario table, so the order of calls
// matters.
class RiskDriversTest : public ::testing::Test {
protected:
    // The workspace is built on the clock, so the clock has to be declared before it: members are
    // constructed in the order of their declaration.
    RiskDriversTest() : workspace(clock) {
        clock.step = 1;
        options.seed = 20240601u;
        options.iterations = 2000;
    }

    // Leaves record n as the current one, so a following Set writes into the scenario that was
    // just run.
    bool RunScenario(int n) {
        workspace.scenarios().setRecNo(n);
        return RunSimulation(workspace, prompts, bar, options);
    }

    // Writes to whichever record is current, so select the scenario first. The value is posted at
    // once, so no edit is left pending when a run starts.
    void Set(const char* field, const char* text) {
        workspace.scenarios().field(field).setString(text);
        workspace.scenarios().post();
    }

    // Also moves the current record to n. It uses prompts of its own so that messages of the
    // preparation do not mix with those the fixture collects.
    PreparedRun Prepared(int n) {
        workspace.scenarios().setRecNo(n);
        CollectingPrompts quiet;
        std::optional<PreparedRun> run = PrepareRun(workspace, quiet, options);
        EXPECT_TRUE(run.has_value());
        return *run;
    }

    testing::FakeClock clock;
    Workspace workspace;
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
};

std::vector<std::string> Names(const ScenarioDrivers& drivers) {
    // Joins both names of a price, as in "Barley Price/BPrice", so that one comparison covers the
    // names, the stems and their order.
    std::vector<std::string> names;
    for (const PriceDriver& price : drivers.prices) {
        names.push_back(price.name + "/" + price.stem);
    }
    return names;
}

TEST_F(RiskDriversTest, EveryPriceOfTheModeInTheEngineOrder) {
    workspace.scenarios().setRecNo(2);
    // The mode has to be set before scenario 2 is run, because it decides which prices are drawn.
    Set("CanadianPrice", "2");
    ASSERT_TRUE(RunScenario(1));
    ASSERT_TRUE(RunScenario(2));
    struct Case {
        int scenario;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1, {"Barley Price/BPrice", "Future Price/FPrice", "Basis/Basis", "Currency/Currency"}},
        {2, {"Barley Price/BPrice", "Canadian Price/CPrice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, c.scenario);
        ASSERT_TRUE(drivers.has_value());
        EXPECT_EQ(Names(*drivers), c.names);
        // The stored result is the second source for the tenths; the ranges and means are compared
        // with the scenario record instead.
        const SimulationResult& result = workspace.results().slot(c.scenario);
        EXPECT_EQ(drivers->scenario, c.scenario);
        EXPECT_EQ(drivers->seed, 20240601u);
        EXPECT_EQ(drivers->iterations, 2000);
        EXPECT_EQ(drivers->meanRoe, workspace.scenarios().fieldAt(c.scenario, "ROE").asDouble());
        EXPECT_EQ(drivers->purchasePrice,
                  workspace.scenarios().fieldAt(c.scenario, "InPrice").asDouble());
        EXPECT_EQ(drivers->description,
                  workspace.scenarios().fieldAt(c.scenario, "Description").asString());
        // The tenths are counted from 1 and the prices from 0. For v = 2 in scenario 1, prices[1]
        // is the future price: its corners are the fields FPriceL, FPriceM and FPriceH, and its
        // means come from tenths[2].
        for (std::size_t v = 1; v <= drivers->prices.size(); ++v) {
            const PriceDriver& price = drivers->prices[v - 1];
            const std::string stem = price.stem;
            EXPECT_EQ(price.range.low,
                      workspace.scenarios().fieldAt(c.scenario, stem + "L").asDouble());
            EXPECT_EQ(price.range.mostLikely,
                      workspace.scenarios().fieldAt(c.scenario, stem + "M").asDouble());
            EXPECT_EQ(price.range.high,
                      workspace.scenarios().fieldAt(c.scenario, stem + "H").asDouble());
            EXPECT_EQ(price.roeLowTenth, result.tenths[v].lowMeanB);
            EXPECT_EQ(price.roeHighTenth, result.tenths[v].highMeanB);
        }
        // Dear feed grain lowers the return, a dear selling price raises it.
        const PriceDriver& grain = drivers->prices.front();
        // The second price is a selling price in both modes, the future price in scenario 1 and
        // the Canadian price in scenario 2, so one set of comparisons serves both.
        const PriceDriver& sale = drivers->prices[1];
        EXPECT_LT(grain.roeHighTenth, grain.roeLowTenth);
        EXPECT_GT(sale.roeHighTenth, drivers->meanRoe);
        EXPECT_LT(sale.roeLowTenth, drivers->meanRoe);
    }
}

TEST_F(RiskDriversTest, NoDriversWithoutARun) {
    EXPECT_FALSE(DriversOfScenario(workspace, 1).has_value());
    ASSERT_TRUE(RunScenario(1));
    // Numbers just outside 1 to 6, and a negative one, must give no drivers. Scenario 1 has been
    // run by now, so the refusal is due to the number and not to an empty workspace.
    for (const int outside : {0, 7, -1}) {
        EXPECT_FALSE(DriversOfScenario(workspace, outside).has_value()) << outside;
    }
    // Clearing the analysis discards the run too, so the drivers may not outlive the table they
    // belong to.
    workspace.clearAnalysis();
    EXPECT_FALSE(DriversOfScenario(workspace, 1).has_value());
}

// After a run the scenario may change in many ways; the drivers then show the run as it was (its
// description, price and mean ROE) with the mark, and no affordable price is searched on inputs
// the run was not made from. Running it again takes the mark away.
TEST_F(RiskDriversTest, AChangeAfterTheRunMarksItAndNothingComesFromTheNewerInputs) {
    // The ration letter fed in the background of scenario 2, as an index 0 .. 7.
    auto backgroundRation = [](Workspace& w) {
        // The record counts rations from 1 and the field index from 0, so a stored "3" becomes 2.
        return std::stoi(w.scenarios().fieldAt(2, scenario::BkgRat).asString()) - 1;
    };
    // Every case is a different way for the inputs to change: an edit, a copy over the record, a
    // clearing, and a change in another table that the run has read.
    struct Case {
        const char* change;
        std::function<void(Workspace&)> apply;
        bool runsAgain; // a cleared scenario is refused by the checks
    } cases[] = {
        {"edit of its purchase price",
         [](Workspace& w) {
             w.scenarios().setRecNo(2);
             w.scenarios().field(scenario::InPrice).setDouble(1.5);
             w.scenarios().post();
         },
         true},
        {"copy of scenario 1 into it", [](Workspace& w) { CopyScenario(w.scenarios(), 1, 2); },
         true},
        {"clear", [](Workspace& w) { ClearScenario(w.scenarios(), 2); }, false},
        {"its background ration",
         [&](Workspace& w) {
             RecordSet& rations = w.rations();
             // The change is made in the ration that scenario 2 really feeds. Adding to the
             // present share makes sure that the value differs from the one the run used.
             Field share = rations.field(RationFieldIndex(backgroundRation(w), 1));
             share.setDouble(share.asDouble() + 0.05);
             rations.post();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new workspace for each case keeps one change from adding to the next, and leaves
        // scenario 1 without a run for the check below.
        Workspace w(clock);
        w.scenarios().setRecNo(2);
        ASSERT_TRUE(RunSimulation(w, prompts, bar, options));
        // This is taken before the change, to be compared with what the drivers say afterwards.
        const std::optional<ScenarioDrivers> before = DriversOfScenario(w, 2);
        ASSERT_TRUE(before.has_value());
        EXPECT_FALSE(before->inputsChanged);
        EXPECT_FALSE(w.inputsChangedSinceRun(2));

        c.apply(w);
        EXPECT_TRUE(w.inputsChangedSinceRun(2));
        EXPECT_FALSE(w.inputsChangedSinceRun(1)); // never run: nothing to mark
        const std::optional<ScenarioDrivers> after = DriversOfScenario(w, 2);
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(after->inputsChanged);
        EXPECT_EQ(after->description, before->description);
        EXPECT_EQ(after->purchasePrice, before->purchasePrice);
        EXPECT_EQ(after->meanRoe, before->meanRoe);
        // The run still has its results, yet the search is refused, because it would have to work
        // on the present inputs and so answer for a different scenario.
        const AffordableAnswer answer = AffordablePriceOfScenario(w, 2, 10.0, 1);
        EXPECT_FALSE(answer.price.has_value());
        EXPECT_EQ(answer.problem, kInputsChangedNote);

        // A new run reads the present inputs, so the mark must go. The cleared scenario is left
        // out since it would not pass the checks.
        if (c.runsAgain) {
            w.scenarios().setRecNo(2);
            ASSERT_TRUE(RunSimulation(w, prompts, bar, options));
            EXPECT_FALSE(w.inputsChangedSinceRun(2));
            EXPECT_FALSE(DriversOfScenario(w, 2)->inputsChanged);
        }
        w.clearAnalysis();
        EXPECT_FALSE(w.inputsChangedSinceRun(2)); // no run left to be out of date
    }
}

// What the run did not read leaves it current: a ration no stage of it feeds, and a record that
// is only visited, edited and posted back unchanged.
TEST_F(RiskDriversTest, ChangesTheRunDidNotReadLeaveItCurrent) {
    ASSERT_TRUE(RunScenario(2));
    const int background = std::stoi(workspace.scenarios().fieldAt(2, scenario::BkgRat).asString());
    // Finishing rations follow the four background ones in the ration table, so a finishing number
    // of 2 stands for ration 6.
    const int finishing =
        std::stoi(workspace.scenarios().fieldAt(2, scenario::FinishRat).asString()) + 4;
    // At most two rations are in use, so the search stops at 3 at the latest.
    int unused = 1;
    while (unused == background || unused == finishing) {
        ++unused;
    }
    RecordSet& rations = workspace.rations();
    rations.field(RationFieldIndex(unused - 1, 1)).setDouble(0.5);
    rations.post();
    workspace.scenarios().setRecNo(2);
    // Opening and posting the record without a new value must not count as a change: what matters
    // is the content, not the fact that it was posted.
    workspace.scenarios().edit();
    workspace.scenarios().post();
    workspace.scenarios().setRecNo(1);
    EXPECT_FALSE(workspace.inputsChangedSinceRun(2));
}

TEST_F(RiskDriversTest, PriceWithoutIterationsInATenthHasNoMean) {
    // Every run of 1000 iterations or more fills both tenths in practice; a result whose tenth
    // holds no iteration is made by hand.
    ASSERT_TRUE(RunScenario(1));
    // Works on a copy and stores it back. Entry 2 of the tenths belongs to prices[1]; only its
    // upper count is set to 0, so the mean of the lower tenth must survive.
    SimulationResult result = workspace.results().slot(1);
    result.tenths[2].highCount = 0;
    workspace.results().store(1, result);
    const std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, 1);
    ASSERT_TRUE(drivers.has_value());
    EXPECT_TRUE(std::isnan(drivers->prices[1].roeHighTenth));
    EXPECT_FALSE(std::isnan(drivers->prices[1].roeLowTenth));
}

// The iterations with a loss (profit below 0) of the scalar reference run of `run` at a
// purchase price, counted over every iteration.
int LossesAt(const PreparedRun& run, double price) {
    // The model is copied so that the caller's run keeps its own price. The purchase cost is per
    // head, weight times price: 350 lb at $1.20 comes to $420.
    FeedlotModel model = run.model;
    model.purchaseCost = model.inWeight * price;
    testing::ReferenceRequest reference;
    // The triangles and correlations are taken over in their order, because the correlations refer
    // to variables by number. With the same seed and count, the reference then repeats the draws
    // of the run.
    for (const TriangleCorners& c : run.request.variables) {
        reference.triangles.push_back({c.low, c.mostLikely, c.high});
    }
    for (const RequestedCorrelation& c : run.request.correlations) {
        reference.correlations.push_back({c.i, c.j, c.r});
    }
    reference.iterations = run.request.iterations;
    reference.seed = run.request.seed;
    // Profit is the only output needed, so it takes both tracked places.
    reference.outputCount = 1;
    reference.trackedA = 1;
    reference.trackedB = 1;
    const bool canadian = model.canadianMode;
    const testing::ReferenceResult result =
        testing::RunScalarReference(reference, [&](const double* s, double* out) {
            // In Canadian mode only two variables are drawn and s[3] and s[4] may not be read. A
            // basis of 0 and a currency of 1 take their place.
            out[1] =
                EvaluateIteration(model, s[1], s[2], canadian ? 0.0 : s[3], canadian ? 1.0 : s[4])
                    .profit;
        });
    int losses = 0;
    // The outputs are counted from 1. A profit of exactly 0 is no loss.
    for (int k = 1; k <= reference.iterations; ++k) {
        losses += result.outputs[1][static_cast<std::size_t>(k)] < 0.0 ? 1 : 0;
    }
    return losses;
}

TEST_F(RiskDriversTest, AffordablePriceIsTheLastThousandthWithinTheChance) {
    workspace.scenarios().setRecNo(2);
    Set("CanadianPrice", "2");
    struct Case {
        int scenario;
        double chance;
    };
    // Three limits on one scenario move the answer up and down, and the last case covers the mode
    // with two variables.
    for (const Case& c : {Case{1, 10.0}, Case{1, 2.5}, Case{1, 50.0}, Case{2, 10.0}}) {
        SCOPED_TRACE(std::to_string(c.scenario) + " at " + std::to_string(c.chance));
        const PreparedRun run = Prepared(c.scenario);
        const AffordablePrice answer = FindAffordablePurchasePrice(run, c.chance, 2);
        ASSERT_EQ(answer.outcome, AffordableOutcome::Found);
        EXPECT_EQ(answer.chancePercent, c.chance);
        // The answer must be the double nearest to a whole thousandth, so multiplying by 1000
        // gives a whole number without a tolerance.
        const double thousandths = answer.price * 1000.0;
        EXPECT_EQ(thousandths, std::round(thousandths));
        const int iterations = run.request.iterations;
        const int losses = LossesAt(run, answer.price);
        // Both sides are multiplied out instead of divided. At 10 % of 2000 iterations the limit
        // is 20000, so 200 losses still pass and 201 do not; at 2.5 % the limit is 50 losses.
        EXPECT_LE(losses * 100.0, c.chance * iterations) << answer.price;
        // One thousandth more must break the limit, which proves that the answer is the highest
        // price and not just a valid one. From 1.184 the next price is 1185 / 1000.
        const double next = (std::round(thousandths) + 1.0) / 1000.0;
        EXPECT_GT(LossesAt(run, next) * 100.0, c.chance * iterations) << answer.price;
        EXPECT_DOUBLE_EQ(answer.lossShare, static_cast<double>(losses) / iterations);
        // The upper end of the search is a price that failed, so it must lie above the answer.
        EXPECT_GT(answer.searchHigh, answer.price);
    }
}

TEST_F(RiskDriversTest, AffordablePriceOutsideTheSearch) {
    // Cheap fat cattle and dear grain: even free feeders lose money now and then.
    workspace.scenarios().setRecNo(1);
    Set("FPriceL", "0.1");
    Set("FPriceM", "0.3");
    Set("FPriceH", "1.2");
    const PreparedRun run = Prepared(1);
    // The first case needs this: without a loss at price 0, a limit of 0 % could be met and the
    // outcome would not be None.
    ASSERT_GT(LossesAt(run, 0.0), 0);

    struct Case {
        const char* name;
        double chance;
        AffordableOutcome outcome;
        double searchHigh;
    };
    // With a limit of 0 % even free cattle fail, so the search ends at 0. With 100 % no price can
    // fail, so it goes up to its top of $320/lb without finding an upper end.
    const Case cases[] = {
        {"never loses that rarely", 0.0, AffordableOutcome::None, 0.0},
        {"any price loses at most always", 100.0, AffordableOutcome::NotBracketed, 320.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AffordablePrice answer = FindAffordablePurchasePrice(run, c.chance, 2);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_DOUBLE_EQ(answer.searchHigh, c.searchHigh);
        // The reported share belongs to the price at which the search gave up: 0 for None, the top
        // of the range for NotBracketed.
        const double losses = LossesAt(run, c.outcome == AffordableOutcome::None ? 0.0 : 320.0);
        EXPECT_DOUBLE_EQ(answer.lossShare, losses / run.request.iterations);
    }
}

TEST_F(RiskDriversTest, ScenarioAnswerUsesTheLastRunsSeedAndKeepsTheCurrentRecord) {
    // Before any run there is no seed to repeat, so the answer is a message and not a price.
    AffordableAnswer none = AffordablePriceOfScenario(workspace, 1, 10.0, 2);
    EXPECT_FALSE(none.price.has_value());
    EXPECT_EQ(none.problem, "Scenario 1 has not been simulated.");

    ASSERT_TRUE(RunScenario(1));
    // Prepared while the options still hold the seed of the run, so it can serve as the expected
    // answer after the seed is changed below.
    const PreparedRun run = Prepared(1);
    workspace.scenarios().setRecNo(3);
    options.seed = 1u; // a later choice of seed does not change the answer of the last run
    const AffordableAnswer answer = AffordablePriceOfScenario(workspace, 1, 10.0, 2);
    // The search has to read scenario 1 but must leave the user's position in the table alone.
    EXPECT_EQ(workspace.scenarios().recNo(), 3);
    ASSERT_TRUE(answer.price.has_value()) << answer.problem;
    // Exact equality holds although the last arguments differ, 2 in one call and 1 in the other:
    // that argument may not influence the price.
    EXPECT_EQ(answer.price->price, FindAffordablePurchasePrice(run, 10.0, 1).price);

    // NaN is neither below 0 nor above 100, so a plain comparison with both limits would let it
    // through; it has to be refused like the others.
    for (const double chance : {-1.0, 100.5, std::nan("")}) {
        const AffordableAnswer bad = AffordablePriceOfScenario(workspace, 1, chance, 2);
        EXPECT_FALSE(bad.price.has_value());
        EXPECT_EQ(bad.problem, "The chance of a loss must be a number from 0 to 100.");
    }
    EXPECT_EQ(AffordablePriceOfScenario(workspace, 7, 10.0, 2).problem,
              "Scenario number must be 1 to 6.");
}

TEST_F(RiskDriversTest, ScenarioThatIsNowRefusedSaysWhy) {
    ASSERT_TRUE(RunScenario(1));
    workspace.scenarios().setRecNo(1);
    // The scenario was accepted when it ran and becomes invalid afterwards. The question must then
    // end with a problem text instead of a price, and the current record must stay at 2.
    Set("DLBkg", "100");
    workspace.scenarios().setRecNo(2);
    const AffordableAnswer answer = AffordablePriceOfScenario(workspace, 1, 10.0, 2);
    EXPECT_FALSE(answer.price.has_value());
    EXPECT_FALSE(answer.problem.empty());
    EXPECT_EQ(workspace.scenarios().recNo(), 2);
}

TEST(ChanceOfLossTest, ANumberFromZeroToHundredInTheUsersFormat) {
    // An empty chance means that the text is refused. The limits 0 and 100 are valid; exponents, a
    // percent sign and the other format's decimal separator are not.
    const struct {
        const char* typed;
        char decimalSeparator;
        std::optional<double> chance;
    } cases[] = {
        {"10", '.', 10.0},   {"12.5", '.', 12.5}, {"0", '.', 0.0},   {"100", '.', 100.0},
        {"12,5", ',', 12.5}, {"12,5", '.', {}},   {"12.5", ',', {}}, {"-1", '.', {}},
        {"100.5", '.', {}},  {"1e3", '.', {}},    {"", '.', {}},     {"ten", '.', {}},
        {"10%", '.', {}},
    };
    for (const auto& c : cases) {
        FormatSettings format;
        format.decimalSeparator = c.decimalSeparator;
        // The thousand separator is set to the opposite character, so "12.5" in a comma format
        // meets a separator in the wrong place and must be refused, not read as 125.
        format.thousandSeparator = c.decimalSeparator == ',' ? '.' : ',';
        EXPECT_EQ(ParseChanceOfLoss(c.typed, format), c.chance) << '"' << c.typed << '"';
    }
}

} // namespace
} // namespace korva
