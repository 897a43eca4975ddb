/*
 * Turns the default scenario and ration tables, with a few fields changed, into a feedlot model
 * and checks what the model gives for single iterations at fixed prices. The fixture holds both
 * tables, Set edits the current scenario and Build converts the tables, so edits have to come
 * before Build. EvaluateIteration then takes the model with a feed grain price, a futures or
 * Canadian price, a basis and an exchange rate. The tests compare worked figures, stages without
 * days, blank fields and the exact messages of refused scenarios.
 */
#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_model.h"
#include "support/case_names.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace korva {
namespace {

// Relative agreement to 9 significant digits.
void ExpectSignificant(double actual, double expected, const char* what) {
    // The tolerance scales with the expected value: 238.1384378 may be off by about 1.2e-7. An
    // expected 0 would leave no tolerance, so zeros are compared with EXPECT_EQ instead.
    EXPECT_NEAR(actual, expected, 5e-10 * std::fabs(expected)) << what;
}

// GoogleTest constructs a new fixture for each test, so edits to the tables never reach another
// test.
class FeedlotModelTest : public ::testing::Test {
protected:
    FeedlotModelTest() : scenarios(CreateScenarioTable()), rations(CreateRationTable()) {
        // Set writes to the current record, so scenario 1 has to be selected before the first
        // call.
        scenarios.setRecNo(1);
    }

    // Takes the text as a user would type it, so a test can enter blanks and text that is not a
    // number.
    void Set(const char* field, const std::string& text) {
        scenarios.field(field).setString(text);
        scenarios.post();
    }

    // A refused scenario is reported as a failure here, and a default model is returned so that
    // the calling test can run on. ASSERT_TRUE cannot be used because the function returns a
    // value. Tests that expect a refusal call BuildFeedlotModel themselves.
    FeedlotModel Build() {
        const ModelBuild build = BuildFeedlotModel(scenarios, rations);
        EXPECT_TRUE(build.model.has_value()) << build.problem;
        return build.model.value_or(FeedlotModel{});
    }

    RecordSet scenarios;
    RecordSet rations;
};

TEST_F(FeedlotModelTest, WorkedExampleOfDefaultScenarioOne) {
    const FeedlotModel model = Build();
    EXPECT_FALSE(model.canadianMode);
    EXPECT_EQ(model.scenario, 1);
    IterationDetail d;
    // The samples are grain 2.65, futures 1.09, basis 0.15 and exchange rate 0.9, which give a
    // sale price of 1.09 / 0.9 + 0.15 = 1.361111.
    const ModelOutputs out = EvaluateIteration(model, 2.65, 1.09, 0.15, 0.9, &d);

    ExpectSignificant(d.feedCost[1], 238.1384378, "feed cost background");
    EXPECT_EQ(d.feedCost[2], 0.0);
    ExpectSignificant(d.feedCost[3], 68.98978274, "feed cost finishing");
    EXPECT_EQ(model.stage[1].otherCosts, 145.0);
    ExpectSignificant(model.stage[2].otherCosts, 101.9180328, "other costs pasture");
    EXPECT_EQ(model.stage[3].otherCosts, 55.0);
    // Stages are indexed from 1: background, pasture, finishing. The finishing stage adds 3.5 a
    // day over 60 days, 210 in all, which takes 985 to 1195.
    EXPECT_EQ(model.stage[1].endWeight, 850.0);
    EXPECT_EQ(model.stage[2].endWeight, 985.0);
    EXPECT_EQ(model.stage[3].endWeight, 1195.0);
    ExpectSignificant(d.value[1], 1.051577577, "V1");
    ExpectSignificant(d.value[2], 1.057120786, "V2");
    ExpectSignificant(d.value[3], 1.010841638, "V3");
    ExpectSignificant(out.breakEven, 1.010841638, "break-even");
    ExpectSignificant(out.costOfGain, 0.8401524427, "cost of gain");
    ExpectSignificant(d.salePrice, 1.361111111, "sale price");
    // Profit is the margin over break-even times the sale weight: (1.361111 - 1.010842) * 1195 =
    // 418.57.
    ExpectSignificant(out.profit, 418.5720204, "profit");
    ExpectSignificant(out.roi, 0.6904890545, "return on investment");
    // ROI is a fraction but ROE a percentage. With the 0.15 and the factor (1 - 0.25) / 0.25 = 3
    // used in NoDaysOnFeedAtAll, 100 * (0.69049 + 3 * (0.69049 - 0.15)) = 231.196.
    ExpectSignificant(out.roe, 231.1956218, "return on equity");
}

TEST_F(FeedlotModelTest, OnlyBackgroundDaysBreakEvenAtTheFirstStage) {
    Set("DOFPasture", "0");
    Set("DOFFinish", "0");
    const FeedlotModel model = Build();
    IterationDetail d;
    const ModelOutputs out = EvaluateIteration(model, 2.65, 1.09, 0.15, 0.9, &d);
    // A stage without days has end weight 0 and does not carry the 850 forward, so sale weight and
    // break-even must come from the last stage that has days.
    EXPECT_EQ(model.stage[2].endWeight, 0.0);
    EXPECT_EQ(model.stage[3].endWeight, 0.0);
    EXPECT_EQ(d.value[2], 0.0);
    EXPECT_EQ(d.value[3], 0.0);
    EXPECT_EQ(out.breakEven, d.value[1]);
    EXPECT_EQ(model.saleWeight, 850.0);
    EXPECT_TRUE(std::isfinite(out.roi));
}

TEST_F(FeedlotModelTest, NoEquityGivesNoReturnOnEquity) {
    Set("Equity", "0");
    const FeedlotModel model = Build();
    // With no equity there is nothing to divide the return by; the result must be exactly 0 at
    // low, middle and high grain prices.
    for (double grain : {2.0, 2.65, 4.0}) {
        EXPECT_EQ(EvaluateIteration(model, grain, 1.09, 0.15, 0.9).roe, 0.0);
    }
}

TEST_F(FeedlotModelTest, NoDaysOnFeedAtAll) {
    // Blank text, unlike the "0" used above, checks that an empty day count is read as no days.
    for (const char* f : {"DOFBkg", "DOFPasture", "DOFFinish"}) {
        Set(f, "");
    }
    const FeedlotModel model = Build();
    const ModelOutputs out = EvaluateIteration(model, 2.65, 1.09, 0.15, 0.9);
    EXPECT_EQ(out.breakEven, 0.0);
    EXPECT_EQ(out.costOfGain, 0.0);
    EXPECT_EQ(out.roi, 0.0);
    // With a break-even of 0 the whole sale is profit: 1.361111 * 350 = 476.39.
    EXPECT_DOUBLE_EQ(out.profit, (1.09 / 0.9 + 0.15) * 350.0);
    // An ROI of 0 leaves only the financing term, -3 * 0.15 * 100 = -45.
    EXPECT_DOUBLE_EQ(out.roe, -(1 - 0.25) / 0.25 * 0.15 * 100);
}

TEST_F(FeedlotModelTest, EmptyFinishingRationPricesWithRationA) {
    Set("FinishRat", "");
    const FeedlotModel model = Build();
    EXPECT_EQ(model.stage[3].ration, 1);
    IterationDetail d;
    EvaluateIteration(model, 2.65, 1.09, 0.15, 0.9, &d);
    // Ration A: 15 % barley, 84 % barley silage, 1 % grower premix.
    const double u = 15 * ((2.65 + 0.25) / 2204.6) + 84 * (45.0 / 2204.6) + 1 * (950.0 / 2204.6);
    // The dry matter sum is 1275 + 3780 + 89 = 5144, in the same percentage weights as u, so u / z
    // * 100 is the price per unit of dry matter.
    const double z = 15 * 85.0 + 84 * 45.0 + 1 * 89.0;
    // The dry feed eaten is 3.5 * 5.5 * 60 = 1155, and at about 0.04209 each that costs about
    // 48.62.
    EXPECT_NEAR(d.feedCost[3], u / z * 100 * (3.5 * 5.5 * 60), 1e-9);
}

TEST_F(FeedlotModelTest, CanadianModeUsesOnlyTheCanadianPrice) {
    Set("CanadianPrice", "2");
    // Blanking these fields shows that a scenario in Canadian price mode builds without any
    // futures or exchange rate entries.
    for (const char* f : {"FPriceH", "FPriceM", "FPriceL", "CurrencyL", "CurrencyM"}) {
        Set(f, "");
    }
    const FeedlotModel model = Build();
    EXPECT_TRUE(model.canadianMode);
    IterationDetail d;
    const ModelOutputs a = EvaluateIteration(model, 2.65, 0.97, 0.0, 1.0, &d);
    // The basis of 123 and the rate of 0.001 would change the profit beyond recognition if either
    // were used.
    const ModelOutputs b = EvaluateIteration(model, 2.65, 0.97, 123.0, 0.001);
    EXPECT_EQ(d.salePrice, 0.97);
    EXPECT_EQ(a.profit, b.profit);
    EXPECT_EQ(a.roe, b.roe);
}

TEST_F(FeedlotModelTest, UnfedStageWithAnEmptyRationCostsNothing) {
    // Only background days; the finishing ration (H) is emptied: nothing divides by its zero
    // dry matter.
    Set("DOFFinish", "0");
    scenarios.setRecNo(1);
    for (int n = 1; n <= 8; ++n) {
        // The first argument counts rations from 0, so 7 is ration H.
        rations.field(RationFieldIndex(7, n)).setString("");
    }
    rations.post();
    const FeedlotModel model = Build();
    const ModelOutputs out = EvaluateIteration(model, 2.65, 1.09, 0.15, 0.9);
    for (double x : {out.breakEven, out.costOfGain, out.profit, out.roi, out.roe}) {
        EXPECT_TRUE(std::isfinite(x));
    }
}

// The fields are set in order before the build, and the message must match the reported problem in
// full.
struct RefusalCase {
    std::vector<std::pair<const char*, const char*>> fields;
    const char* message; // nullptr: accepted
};

// How ctest and a failure show the case, instead of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    for (const auto& [field, value] : c.fields) {
        *os << field << "=\"" << value << "\" ";
    }
    *os << "-> " << (c.message != nullptr ? c.message : "accepted");
}

// Deriving from the fixture gives each case fresh default tables.
class FeedlotModelRefusal : public FeedlotModelTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FeedlotModelRefusal, NamesTheCauseInTheUsersWords) {
    for (const auto& [field, text] : GetParam().fields) {
        Set(field, text);
    }
    const ModelBuild build = BuildFeedlotModel(scenarios, rations);
    if (GetParam().message == nullptr) {
        EXPECT_TRUE(build.model.has_value()) << build.problem;
    } else {
        EXPECT_FALSE(build.model.has_value());
        EXPECT_EQ(build.problem, GetParam().message);
    }
}

// Limits are tested at the boundary: losses of 40 + 30 + 30 = 100 are refused. Losses of -10 + 50
// + 50 = 90 pass the sum of three, but pasture and finishing alone reach 100 and have their own
// message. Ration text is not trimmed, so " 4" is refused, while a blank is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedlotModelRefusal,
    ::testing::Values(
        RefusalCase{{{"DLFinish", "100"}},
                    "Death loss of the finishing stage must be below 100 %."},
        RefusalCase{{{"DLBkg", "120"}}, "Death loss of the background stage must be below 100 %."},
        // A stage without days still enters the cost sums.
        RefusalCase{{{"DOFPasture", ""}, {"DLPasture", "100"}},
                    "Death loss of the pasture stage must be below 100 %."},
        RefusalCase{{{"DLBkg", "40"}, {"DLPasture", "30"}, {"DLFinish", "30"}},
                    "Death losses of the three stages must add up to less than 100 %."},
        RefusalCase{{{"DLBkg", "0"}, {"DLPasture", "50"}, {"DLFinish", "50"}},
                    "Death losses of the three stages must add up to less than 100 %."},
        RefusalCase{{{"DLBkg", "-10"}, {"DLPasture", "50"}, {"DLFinish", "50"}},
                    "Death losses of the pasture and finishing stages must add up to less than "
                    "100 %."},
        RefusalCase{{{"ADGBkg", "0"}, {"ADGPasture", "0"}, {"ADGFinish", ""}},
                    "Average daily gains must give some weight gain over the days on feed."},
        RefusalCase{{{"InWt", "-200"}, {"ADGBkg", "1"}, {"ADGPasture", "0"}, {"ADGFinish", "0"}},
                    "End weight of the background stage must not be 0."},
        RefusalCase{{{"BkgRat", "5"}}, "Background ration must be 1 to 4."},
        RefusalCase{{{"BkgRat", "0"}}, "Background ration must be 1 to 4."},
        RefusalCase{{{"FinishRat", "x"}}, "Finishing ration must be 1 to 4."},
        RefusalCase{{{"FinishRat", " 4"}}, "Finishing ration must be 1 to 4."},
        // A stage without days does not use its ration.
        RefusalCase{{{"FinishRat", "9"}, {"DOFFinish", "0"}}, nullptr},
        RefusalCase{{{"BkgRat", ""}}, nullptr}, RefusalCase{{{"DLBkg", "95.9"}}, nullptr}),
    // The fields the case sets: "DLFinish_100", "DOFPasture_DLPasture_100".
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        std::string fields;
        for (const auto& [field, value] : info.param.fields) {
            fields += std::string(field) + " " + value + " ";
        }
        return test::CaseName(fields, info.index, true);
    });

TEST_F(FeedlotModelTest, FedStageWithAnEmptyRationIsRefused) {
    for (int n = 1; n <= 8; ++n) {
        // A fed stage is refused as soon as its ration has no dry matter, whereas the test above
        // accepts the same emptiness in a stage without days.
        rations.field(RationFieldIndex(1, n)).setString("0"); // ration B, background ration 2
    }
    rations.post();
    const ModelBuild build = BuildFeedlotModel(scenarios, rations);
    EXPECT_FALSE(build.model.has_value());
    EXPECT_EQ(build.problem, "The ration of the background stage contains no dry matter: its "
                             "percentages, or the dry matter of its ingredients, are all 0.");
}

} // namespace
} // namespace korva
