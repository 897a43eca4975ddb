/*
 * Runs CheckScenario on a fresh scenario table, once per row of a case table, and compares the
 * outcome and the prompts it raised with what the row expects. Each row changes fields by name, as
 * text, and leaves the changes unposted, so the posting seen afterwards is the work of the check
 * itself. The rows cover blanks, the order of the triangle corners, the weight warning and the two
 * price modes. A separate test reads the record itself after a refusal.
 */
#include "data/scenario_table.h"
#include "evaluation/scenario_checks.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korva {
namespace {

using Edits = std::vector<std::pair<const char*, const char*>>;

struct CheckCase {
    // Also becomes the end of the gtest name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Edits edits;
    // May be true while messages is not empty, because the weight warning alone does not refuse a
    // scenario.
    bool accepted;
    std::vector<CollectingPrompts::Message> messages;
};

// How ctest and a failure show the case, instead of its bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state: each case builds its own table and so starts from the same initial content.
class ScenarioChecks : public ::testing::TestWithParam<CheckCase> {};

// Scenario 1 of the initial content: futures mode, complete and ordered triangles, 1195 lb out.
TEST_P(ScenarioChecks, ShowTheExpectedMessage) {
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(1);
    for (const auto& [field, text] : GetParam().edits) {
        // Nothing here calls post, so the Browse state expected further down has to come from
        // CheckScenario.
        scenarios.field(field).setString(text);
    }
    CollectingPrompts prompts;
    const CheckOutcome outcome = CheckScenario(scenarios, prompts);
    EXPECT_EQ(outcome.accepted, GetParam().accepted);
    EXPECT_EQ(outcome.scenario, 1);
    // Ends the test on a length mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(prompts.messages.size(), GetParam().messages.size());
    for (std::size_t i = 0; i < prompts.messages.size(); ++i) {
        EXPECT_EQ(prompts.messages[i].title, GetParam().messages[i].title);
        EXPECT_EQ(prompts.messages[i].text, GetParam().messages[i].text);
    }
    // The user's edits are stored whatever the outcome.
    EXPECT_EQ(scenarios.state(), RecordSet::State::Browse);
    for (const auto& [field, text] : GetParam().edits) {
        // Compares only null with not null: an edit of "" must be stored as null, other text as a
        // value.
        EXPECT_EQ(scenarios.fieldAt(1, field).isNull(), std::string(text).empty()) << field;
    }
}

const CollectingPrompts::Message LightWeight{"Warning!", "Out Weight less than 1,000 lbs"};

// A check shows at most one refusal: of several blanks or order errors the last is named (BPriceM
// and BasisL give Basis Low), and a blank hides an order error. The weight warning comes before
// it; 999.9 and null warn, 1000 does not. Only price mode 2 is Canadian, a null mode counts as
// futures. Futures mode accepts blank Canadian prices but still tests their order, while Canadian
// mode skips the zero currency test. Equal corners pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioChecks,
    ::testing::Values(
        CheckCase{"Default", {}, true, {}},
        CheckCase{"LastBlankIsNamed",
                  {{"BPriceM", ""}, {"BasisL", ""}},
                  false,
                  {{"Warning", "Blank value: Basis Low"}}},
        CheckCase{"FeedGrainBlank",
                  {{"BPriceH", ""}},
                  false,
                  {{"Warning", "Blank value: Barley Price High"}}},
        CheckCase{"CanadianModeIgnoresFuturesBlanks",
                  {{"CanadianPrice", "2"},
                   {"FPriceH", ""},
                   {"FPriceM", ""},
                   {"FPriceL", ""},
                   {"BasisH", ""},
                   {"BasisM", ""},
                   {"BasisL", ""},
                   {"CurrencyH", ""},
                   {"CurrencyM", ""},
                   {"CurrencyL", ""}},
                  true,
                  {}},
        CheckCase{"CanadianModeBlank",
                  {{"CanadianPrice", "2"}, {"CPriceM", ""}, {"FPriceL", ""}},
                  false,
                  {{"Warning", "Blank value: Canadian Price Most"}}},
        CheckCase{"FuturesModeIgnoresCanadianBlanks",
                  {{"CPriceH", ""}, {"CPriceM", ""}, {"CPriceL", ""}},
                  true,
                  {}},
        CheckCase{"StaleCanadianTriangleRefusedInFuturesMode",
                  {{"CPriceL", "0.99"}},
                  false,
                  {{"Warning", "Invalid data: Worst Possible Canadian Price is greater than Most "
                               "Likely Canadian Price."}}},
        CheckCase{"FlatTriangleAccepted",
                  {{"FPriceL", "1.09"}, {"FPriceM", "1.09"}, {"FPriceH", "1.09"}},
                  true,
                  {}},
        CheckCase{"LastFailingOrderTestIsReported",
                  {{"BPriceL", "3"}, {"CurrencyH", "0.8"}},
                  false,
                  {{"Warning", "Invalid data: Best Possible Currency is less than Most Likely "
                               "Currency."}}},
        CheckCase{"BlankBeatsOrder",
                  {{"BPriceL", "3"}, {"BasisM", ""}},
                  false,
                  {{"Warning", "Blank value: Basis Most"}}},
        CheckCase{"WeightWarningThenRefusal",
                  {{"OutWtFinish", "999.9"}, {"FPriceH", "1.0"}},
                  false,
                  {LightWeight,
                   {"Warning", "Invalid data: Best Possible Future Price is less than Most Likely "
                               "Future Price."}}},
        CheckCase{"WeightWarningOnly", {{"OutWtFinish", "999.9"}}, true, {LightWeight}},
        CheckCase{"NullWeightWarns", {{"OutWtFinish", ""}}, true, {LightWeight}},
        CheckCase{"ExactlyOneThousandPounds", {{"OutWtFinish", "1000"}}, true, {}},
        CheckCase{"PriceModeOtherThanTwoIsFutures",
                  {{"CanadianPrice", ""}, {"FPriceM", ""}},
                  false,
                  {{"Warning", "Blank value: Future Price Most"}}},
        CheckCase{"ZeroLowestCurrency",
                  {{"CurrencyL", "0"}},
                  false,
                  {{"Warning", "Invalid data: Lowest Currency must be greater than 0."}}},
        CheckCase{"ZeroLowestCurrencyIgnoredInCanadianMode",
                  {{"CanadianPrice", "2"}, {"CurrencyL", "0"}},
                  true,
                  {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The blank barley price causes the refusal, yet the Description changed in the same edit must
// still reach the record.
TEST(ScenarioChecksPosting, PendingEditIsPostedEvenWhenRefused) {
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(2);
    scenarios.field("BPriceH").setString("");
    scenarios.field("Description").setString("edited");
    ASSERT_EQ(scenarios.state(), RecordSet::State::Edit);
    CollectingPrompts prompts;
    EXPECT_FALSE(CheckScenario(scenarios, prompts).accepted);
    EXPECT_EQ(scenarios.state(), RecordSet::State::Browse);
    // records() counts from zero, so entry 1 is the scenario chosen by setRecNo(2).
    EXPECT_EQ(scenarios.records()[1][scenario::Description], FieldValue(std::string("edited")));
}

} // namespace
} // namespace korva
