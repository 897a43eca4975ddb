/*
 * Runs single scenarios through the whole simulation and checks everything a run leaves behind:
 * the scenario record, the result slot, the analysis column, the status bar and the messages. A
 * run reads the scenario and ration tables, checks them, simulates, and stores its results only if
 * all of that succeeds. The tests therefore fall into completed runs, whose numbers are compared
 * between these places and with the model itself, and refused runs, after which the earlier
 * results must still stand. A fixed seed makes the numbers repeatable.
 */
#include "data/number_format.h"
#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_model.h"
#include "evaluation/run_simulation.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// Collects messages and remembers every change of the busy cursor.
class RecordingPrompts : public CollectingPrompts {
public:
    // The base class is called first so that its own busy state stays right; the list adds the
    // order of the changes, which a single flag cannot show.
    void setBusy(bool busy) override {
        CollectingPrompts::setBusy(busy);
        busyChanges.push_back(busy);
    }
    std::vector<bool> busyChanges;
};

class RunSimulationTest : public ::testing::Test {
protected:
    // The iteration count is left at its default here, unlike the seed. The clock is declared
    // before the workspace that is built on it.
    RunSimulationTest() : workspace(clock) {
        clock.step = 1;
        options.seed = 20240601u;
    }

    // Makes n the current record, since a run takes the scenario that is current. It stays current
    // afterwards.
    bool RunScenario(int n) {
        workspace.scenarios().setRecNo(n);
        return RunSimulation(workspace, prompts, bar, options);
    }

    // Changes the current record only and posts at once; an empty text leaves the field blank.
    void Set(const char* field, const char* text) {
        workspace.scenarios().field(field).setString(text);
        workspace.scenarios().post();
    }

    // Reads by record number, so the current record does not move and any scenario can be
    // compared.
    double Result(int n, const char* field) const {
        return workspace.scenarios().fieldAt(n, field).asDouble();
    }

    testing::FakeClock clock;
    Workspace workspace;
    RecordingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
};

TEST_F(RunSimulationTest, DefaultScenarioOneFillsRecordSlotColumnAndStatusBar) {
    ASSERT_TRUE(RunScenario(1));
    const SimulationResult& result = workspace.results().slot(1);
    EXPECT_TRUE(prompts.messages.empty());
    // The cursor becomes busy once and is released once; a missing second entry would leave the
    // window looking blocked.
    EXPECT_EQ(prompts.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(result.seed, 20240601u);
    // Entry 0 is not used, so the size is one more than the number of variables.
    EXPECT_EQ(result.inputMean.size(), 5); // four variables
    EXPECT_EQ(result.iterations, 10000);

    // Results into the record, posted.
    EXPECT_EQ(workspace.scenarios().state(), RecordSet::State::Browse);
    // The field names count from 0 and the outputs from 1, so output 1 belongs to the first name.
    for (int o = 1; o <= 5; ++o) {
        EXPECT_EQ(Result(1, test::kRunResultFields[o - 1]), result.outputMean[o]) << o;
    }
    EXPECT_EQ(Result(1, "SDROE"), result.sdB);
    // The two tracked outputs are profit and return on equity; the profile and the standard
    // deviation used below belong to the second.
    EXPECT_EQ(result.meanA, Result(1, "Profit"));
    EXPECT_EQ(result.meanB, Result(1, "ROE"));
    // Another scenario's record must not receive anything from this run.
    EXPECT_TRUE(workspace.scenarios().fieldAt(2, "BreakEven").isNull());

    // The break-even price is linear in the feed grain price, so its mean is the model's value
    // at the mean grain price.
    const ModelBuild build = BuildFeedlotModel(workspace.scenarios(), workspace.rations());
    // The mean of a triangle is the average of its corners, here 8.65 / 3, about 2.883. The
    // tolerance is needed because the run gives the mean of a sample, not the exact one.
    const double atMean =
        EvaluateIteration(*build.model, (2.0 + 2.65 + 4.0) / 3, 1.09, 0.15, 0.9).breakEven;
    EXPECT_NEAR(Result(1, "BreakEven"), atMean, 2e-4);
    EXPECT_GT(Result(1, "SDROE"), 0.0);

    // The analysis column.
    const AnalysisTable& table = workspace.analysis();
    EXPECT_EQ(table.currentColumn, 1);
    EXPECT_EQ(table.cell(1, 3), "5/22/2006");
    EXPECT_EQ(table.cell(1, 4), "350");
    EXPECT_EQ(table.cell(1, 5), "1.31");
    EXPECT_EQ(table.cell(1, 6), "5/7/2007");
    EXPECT_EQ(table.cell(1, 7), FormatFloat("$#,###.000", result.outputMean[1]));
    EXPECT_EQ(table.cell(1, 7).substr(0, 3), "$1.");
    EXPECT_EQ(table.cell(1, 8), FormatFloat("$#,###.000", result.outputMean[2]));
    EXPECT_EQ(table.cell(1, 9), FormatFloat("#,###.00", result.outputMean[3]));
    // The return on investment is kept as a fraction and multiplied for display, so 0.6905 reads
    // 69.05%. The return on equity in the next row is already in percent and only gets the sign.
    EXPECT_EQ(table.cell(1, 10), FormatFloat("#.00", result.outputMean[4] * 100) + "%");
    EXPECT_EQ(table.cell(1, 11), FormatFloat("#,###.00", result.outputMean[5]) + "%");
    EXPECT_EQ(table.cell(1, 12), FormatFloat("#,###.00", result.sdB) + "%");
    // The last three rows answer the questions of column 0 from the profile: the return reached at
    // the 10 % level, then the chances of staying below 0 and below 20.
    EXPECT_EQ(table.cell(1, 13),
              FormatFloat("#,###0.00", LevelAt(result.profileB.data(), 10.0)) + "%");
    EXPECT_EQ(table.cell(1, 14),
              FormatFloat("#,##0.00", ChanceBelow(result.profileB.data(), 0.0)) + "%");
    EXPECT_EQ(table.cell(1, 15),
              FormatFloat("#,##0.00", ChanceBelow(result.profileB.data(), 20.0)) + "%");
    // One run fills one column; the other five stay empty.
    for (int c = 2; c <= 6; ++c) {
        EXPECT_FALSE(table.isFilled(c));
    }

    // The status bar.
    EXPECT_EQ(bar.value, 100);
    EXPECT_EQ(bar.panels[0], "1");
    EXPECT_EQ(bar.panels[2].rfind("Time: ", 0), 0u);
    EXPECT_NE(bar.panels[2].find(" seconds"), std::string::npos);
    EXPECT_FALSE(bar.panels[1].empty());
    EXPECT_EQ(workspace.engine().MarkCount, TRiskSimulation::PhaseCount);
    // The engine lives on in the workspace while the bar belongs to the caller, so a pointer kept
    // after the run could outlast the bar.
    EXPECT_EQ(workspace.engine().StatusBar, nullptr); // lent for the run only
}

TEST_F(RunSimulationTest, FixedSeedRepeatsBitForBitAndOtherSeedsDiffer) {
    ASSERT_TRUE(RunScenario(1));
    // The second workspace has its own clock and its own prompts, so the seed is all that ties the
    // two runs together.
    testing::FakeClock otherClock;
    Workspace other(otherClock);
    other.scenarios().setRecNo(1);
    RecordingPrompts otherPrompts;
    PlainProgressDisplay otherBar;
    ASSERT_TRUE(RunSimulation(other, otherPrompts, otherBar, options));
    for (const char* field : test::kRunResultFields) {
        const double a = Result(1, field);
        const double b = other.scenarios().fieldAt(1, field).asDouble();
        // Comparing the bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << field;
    }
    // The profile holds 1001 values, positions 0 to 1000, and all of them must agree, not just the
    // means.
    EXPECT_EQ(std::memcmp(workspace.results().slot(1).profileB.data(),
                          other.results().slot(1).profileB.data(), sizeof(double) * 1001),
              0);
    for (int row = 3; row <= 15; ++row) {
        EXPECT_EQ(workspace.analysis().cell(1, row), other.analysis().cell(1, row));
    }

    // Only the other workspace is run again, so its new profit is compared with the one from the
    // first seed.
    options.seed = 7u;
    ASSERT_TRUE(RunSimulation(other, otherPrompts, otherBar, options));
    EXPECT_NE(Result(1, "Profit"), other.scenarios().fieldAt(1, "Profit").asDouble());
}

TEST_F(RunSimulationTest, WithoutASeedTheClockSeedsAndTheSeedIsRecorded) {
    options.seed.reset();
    // The counter is set just above 32 bits: of 4294967296 + 99 only the lower part fits into the
    // seed, which leaves 99. The seed is recorded so that the run can be repeated.
    clock.counter = 0x100000000LL + 99;
    ASSERT_TRUE(RunScenario(2));
    EXPECT_EQ(workspace.results().slot(2).seed, 99u);
}

TEST_F(RunSimulationTest, RefusedRunChangesNothing) {
    ASSERT_TRUE(RunScenario(1));
    // This is a reference to the live results, so the values to compare are copied out before any
    // refused run.
    const ScenarioResults& results = workspace.results();
    std::vector<double> before;
    for (const char* field : test::kRunResultFields) {
        before.push_back(Result(1, field));
    }
    std::vector<std::string> cells;
    for (int row = 0; row < 16; ++row) {
        cells.push_back(workspace.analysis().cell(1, row));
    }
    const double profile500 = results.slot(1).profileB[500];
    const double meanA = results.slot(1).meanA;

    // Each case spoils one field in a different way: a loss of 100 %, a blank corner, a ration
    // number out of range and a negative currency. The exact message shows which check refused it.
    struct Case {
        const char* field;
        const char* text;
        const char* title;
        const char* message;
    } cases[] = {
        {"DLFinish", "100", "Warning", "Death loss of the finishing stage must be below 100 %."},
        {"BasisL", "", "Warning", "Blank value: Basis Low"},
        {"BkgRat", "7", "Warning", "Background ration must be 1 to 4."},
        {"CurrencyL", "-0.5", "Warning", "Invalid data: Lowest Currency must be greater than 0."},
    };
    for (const Case& c : cases) {
        workspace.scenarios().setRecNo(1);
        // The old text is put back at the end of the round, so each round has a single wrong field
        // and a single message.
        const std::string old = workspace.scenarios().field(c.field).asString();
        Set(c.field, c.text);
        // Earlier messages are dropped so that the count of 1 belongs to this round alone.
        prompts.messages.clear();
        prompts.busyChanges.clear();
        EXPECT_FALSE(RunScenario(1)) << c.field;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.field;
        EXPECT_EQ(prompts.messages[0].title, c.title);
        EXPECT_EQ(prompts.messages[0].text, c.message);
        // A refusal must release the cursor as well, not only a completed run.
        EXPECT_FALSE(prompts.busyNow);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(Result(1, test::kRunResultFields[i]), before[i]) << c.field;
        }
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(workspace.analysis().cell(1, row), cells[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(results.slot(1).profileB[500], profile500);
        EXPECT_EQ(results.slot(1).meanA, meanA);
        // The panel counts completed runs, so it stays at the one made before the loop.
        EXPECT_EQ(bar.panels[0], "1");
        Set(c.field, old.c_str());
    }
}

TEST_F(RunSimulationTest, ResultsThatCannotBeComputedAreRefused) {
    // Nothing costs anything and the cattle are free: the return on investment divides by 0.
    const char* zeroes[] = {"InPrice",     "BPriceL",        "BPriceM",       "BPriceH",
                            "BkgYardage",  "FinishYardage",  "BkgBedding",    "FinishBedding",
                            "BkgMedical",  "FinishMedical",  "BkgProcessing", "FinishProcessing",
                            "PastureRent", "PastureFreight", "PastureMedical"};
    workspace.scenarios().setRecNo(1);
    for (const char* field : zeroes) {
        Set(field, "0");
    }
    // Ingredients 2 to 8 are priced in the ration table, not in the scenario, so they must be set
    // to 0 there as well.
    for (int n = 2; n <= 8; ++n) {
        workspace.rations().field(IngredientPriceField(n)).setString("0");
    }
    workspace.rations().post();
    EXPECT_FALSE(RunScenario(1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_EQ(prompts.messages[0].text.rfind("The results of this scenario cannot be computed", 0),
              0u);
    EXPECT_FALSE(prompts.busyNow);
    // The inputs pass the checks and the failure shows only in the computed values, so this proves
    // that results are tested before they are stored anywhere.
    EXPECT_TRUE(workspace.scenarios().fieldAt(1, "BreakEven").isNull());
    EXPECT_FALSE(workspace.analysis().isFilled(1));
    EXPECT_EQ(workspace.results().slot(1).meanB, 0.0);
    EXPECT_EQ(bar.panels[0], "");
}

TEST_F(RunSimulationTest, TableThatCannotBeReadGivesAnErrorMessage) {
    // Takes away all fields and records of the ration table, so the run fails on reading and not
    // on a wrong input. That is why the title is "Error" and not "Warning".
    workspace.rations().replaceAll({}, {}, std::nullopt);
    EXPECT_FALSE(RunScenario(1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_FALSE(prompts.busyNow);
    EXPECT_TRUE(workspace.scenarios().fieldAt(1, "BreakEven").isNull());
}

TEST_F(RunSimulationTest, CompletedRunsAreCountedInPanelZero) {
    for (int run = 1; run <= 5; ++run) {
        // The scenarios alternate 2, 1, 2, 1, 2, which shows that the panel counts all runs
        // together and not those of one scenario.
        ASSERT_TRUE(RunScenario(1 + run % 2));
        EXPECT_EQ(bar.panels[0], std::to_string(run));
    }
    // The count is kept in the panel's own text. A text that is no number counts as 0, so the next
    // run shows 1.
    bar.panels[0] = "not a number";
    ASSERT_TRUE(RunScenario(1));
    EXPECT_EQ(bar.panels[0], "1");
}

TEST_F(RunSimulationTest, WarningsDoNotStopTheRun) {
    // Scenario 3 ends at 850 lb; a dear purchase pushes the break-even above 2 $/lb.
    workspace.scenarios().setRecNo(3);
    // The price is raised on a scenario that already has a low final weight, so one run gives two
    // warnings, in a fixed order.
    Set("InPrice", "4");
    ASSERT_TRUE(RunScenario(3));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].title, "Warning!");
    EXPECT_EQ(prompts.messages[0].text, "Out Weight less than 1,000 lbs");
    EXPECT_EQ(prompts.messages[1].title, "Warning");
    EXPECT_EQ(prompts.messages[1].text, "Break even is out of range");
    EXPECT_GT(Result(3, "BreakEven"), 2.0);
    EXPECT_TRUE(workspace.analysis().isFilled(3));
    // The run goes through to the end in spite of the warnings, with one busy period as usual.
    EXPECT_EQ(prompts.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(RunSimulationTest, CanadianPriceModeDrawsTwoVariables) {
    workspace.scenarios().setRecNo(4);
    Set("CanadianPrice", "2");
    // The futures and currency fields are blanked to prove that this mode does not read them; in
    // the other mode a blank corner would refuse the run.
    for (const char* field : {"FPriceH", "FPriceM", "FPriceL", "CurrencyL"}) {
        Set(field, "");
    }
    ASSERT_TRUE(RunScenario(4));
    EXPECT_EQ(workspace.results().slot(4).inputMean.size(), 3); // two variables
    EXPECT_EQ(workspace.analysis().currentColumn, 4);
    EXPECT_TRUE(workspace.analysis().isFilled(4));
    // The sale price is the Canadian price alone: 0.95 .. 1.02 $/lb.
    const double profit = Result(4, "Profit");
    const double breakEven = Result(4, "BreakEven");
    // Profit is the margin over break-even times 1195 lb, so dividing by the weight and adding the
    // break-even gives back the mean sale price. It must lie within the corners of the Canadian
    // price.
    EXPECT_GT(profit / 1195.0 + breakEven, 0.95);
    EXPECT_LT(profit / 1195.0 + breakEven, 1.02);
}

TEST_F(RunSimulationTest, FlatTrianglesGiveTheModelAtThoseValues) {
    workspace.scenarios().setRecNo(1);
    const std::pair<const char*, const char*> flats[] = {
        {"BPrice", "2.65"}, {"FPrice", "1.09"}, {"Basis", "0.15"}, {"Currency", "0.9"}};
    // With all three corners equal, a triangle can only give that value, so every iteration is the
    // same and the random draws no longer matter.
    for (const auto& [stem, value] : flats) {
        for (const char* corner : {"L", "M", "H"}) {
            Set((std::string(stem) + corner).c_str(), value);
        }
    }
    options.iterations = 1000;
    ASSERT_TRUE(RunScenario(1));
    // The worked example, as the mean of 1000 equal iterations.
    EXPECT_NEAR(Result(1, "BreakEven"), 1.010841638, 1e-9);
    EXPECT_NEAR(Result(1, "COG"), 0.8401524427, 1e-9);
    EXPECT_NEAR(Result(1, "Profit"), 418.5720204, 1e-6);
    EXPECT_NEAR(Result(1, "ROI"), 0.6904890545, 1e-9);
    EXPECT_NEAR(Result(1, "ROE"), 231.1956218, 1e-6);
    // Equal iterations have no spread. A small tolerance remains for the rounding of sums over
    // 1000 values.
    EXPECT_NEAR(Result(1, "SDROE"), 0.0, 1e-9);
    // The first and the last filled position of the profile both hold the one value, so the whole
    // profile is flat.
    EXPECT_NEAR(workspace.results().slot(1).profileB[1], 231.1956218, 1e-6);
    EXPECT_NEAR(workspace.results().slot(1).profileB[1000], 231.1956218, 1e-6);
    // The return of 231.2 % lies far above 0, so the chance of falling below 0 is nil, and the
    // level at any percentage is the value itself.
    EXPECT_EQ(workspace.analysis().cell(1, 14), "0.00%");
    EXPECT_EQ(workspace.analysis().cell(1, 13), "231.20%");
}

TEST_F(RunSimulationTest, QuestionRowsWithoutANumberAreLeftEmpty) {
    // Column 0 holds the numbers the questions ask about. Row 13 is blank and row 15 is no number,
    // while row 14 keeps its default and so must still be answered.
    workspace.analysis().setCell(0, 13, "");
    workspace.analysis().setCell(0, 15, "abc");
    ASSERT_TRUE(RunScenario(1));
    EXPECT_EQ(workspace.analysis().cell(1, 13), "");
    EXPECT_FALSE(workspace.analysis().cell(1, 14).empty());
    EXPECT_EQ(workspace.analysis().cell(1, 15), "");
    // A question without a number is no reason to refuse: the run counts as completed and the bar
    // reaches its end.
    EXPECT_EQ(bar.panels[0], "1");
    EXPECT_EQ(bar.value, 100);
}

TEST_F(RunSimulationTest, RunWithoutAPurchaseDateLeavesNoEarlierAnswers) {
    ASSERT_TRUE(RunScenario(1));
    ASSERT_FALSE(workspace.analysis().cell(1, 13).empty());
    // Kept to prove that the second run really writes new results; the changed purchase price
    // makes sure the profit differs.
    const std::string oldProfit = workspace.analysis().cell(1, 9);
    Set("InDate", "");
    Set("InPrice", "1.5");
    ASSERT_TRUE(RunScenario(1));
    const AnalysisTable& table = workspace.analysis();
    // A column without a purchase date does not count as filled, although its result rows have
    // been written.
    EXPECT_FALSE(table.isFilled(1));
    EXPECT_EQ(table.cell(1, 3), "");
    EXPECT_NE(table.cell(1, 9), oldProfit);
    // The answers of the first run would no longer match the new results, so they have to be
    // emptied and not just left alone.
    for (int row = 13; row <= 15; ++row) {
        EXPECT_EQ(table.cell(1, row), "") << row;
    }
}

TEST_F(RunSimulationTest, BadIterationChoiceIsRefused) {
    // The iteration count is checked before the busy cursor is set, so the list of changes stays
    // empty instead of holding a true and a false.
    options.iterations = 2500;
    EXPECT_FALSE(RunScenario(1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_TRUE(prompts.busyChanges.empty());
}

} // namespace
} // namespace korva
