/*
 * Turns captions into plain phrases: SpokenCaption joins the parts of a caption into one name with
 * its unit at the end, and SpokenCell puts column, row and value into one comma-separated text,
 * with line breaks in the headers read as spaces.
 */
#include "data/spoken_caption.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(SpokenCaptionTest, ReadsCaptionsAsOneNameWithTheUnitLast) {
    struct Case {
        // A unit is recognised by its parentheses, so "% DM" stays as it is. A single & is
        // dropped, && leaves one &, and a colon at the end of a caption goes.
        std::vector<std::string_view> captions;
        const char* spoken;
    } cases[] = {
        {{"(lb)", "Purchase Weight"}, "Purchase Weight (lb)"},
        {{"Death Loss (%)", "Background"}, "Death Loss Background (%)"},
        {{"End Date\n(mm/dd/yyyy)", "Finishing"}, "End Date Finishing (mm/dd/yyyy)"},
        {{"Cattle Futures  (us$/lb)", "Highest"}, "Cattle Futures Highest (us$/lb)"},
        {{"Yardage ($/hd/day)", "Background:"}, "Yardage Background ($/hd/day)"},
        {{"Pasture: ", "Rent ($/hd/mo)"}, "Pasture Rent ($/hd/mo)"},
        {{"Interest Rate(%)"}, "Interest Rate (%)"},
        {{"Chance of a &loss (%):"}, "Chance of a loss (%)"},
        {{"Print\nScenario\nAnalysis"}, "Print Scenario Analysis"},
        {{"Run &All"}, "Run All"},
        {{"Salt && Minerals"}, "Salt & Minerals"},
        {{"Mean ROE,\nlowest tenth"}, "Mean ROE, lowest tenth"},
        // A unit met twice is read once; empty captions add nothing.
        {{"Average Daily Gain", "(lb)", "", "Pasture"}, "Average Daily Gain Pasture (lb)"},
        {{"(lb)", "(lb)", "Weight"}, "Weight (lb)"},
        {{"% DM"}, "% DM"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpokenCaption(c.captions), c.spoken);
}

TEST(SpokenCaptionTest, ReadsACellAsColumnRowAndValue) {
    EXPECT_EQ(SpokenCell("Scenario 2", "Expected Profit ($/head sold)", "380.58"),
              "Scenario 2, Expected Profit ($/head sold), 380.58");
    EXPECT_EQ(SpokenCell("Scenario 5", "Date In", ""), "Scenario 5, Date In, blank");
    // An empty header is left out together with its comma, while an empty value is read as
    // "blank".
    EXPECT_EQ(SpokenCell("", "Mean ROE,\nlowest tenth", "4.10%"), "Mean ROE, lowest tenth, 4.10%");
}

} // namespace
} // namespace korva
