// The Risk Drivers CSV file and the texts the window, the report and the file share.
#include "evaluation/risk_drivers_csv.h"
#include "evaluation/run_inputs.h"
#include "support/sample_drivers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// Two views are enough to reach both layouts: the futures sample gives four price rows and the
// Canadian one two, each repeating its scenario's columns. The second view also lacks an
// affordable price and carries the changed mark.
TEST(RiskDriversCsv, OneRowPerScenarioAndPriceWithTheScenarioRepeated) {
    std::vector<ScenarioDriversView> views(2);
    views[0].drivers = test::FuturesDrivers(1);
    views[0].affordable = test::Affordable(AffordableOutcome::Found, 1.184, 12.5);
    views[1].drivers = test::CanadianDrivers(3);
    views[1].drivers.inputsChanged = true;

    // The whole text is compared, so column order, quoting, digits and line ends are all fixed
    // here. A field holding a comma is quoted and an inner quote is doubled. Purchase prices take
    // three decimals (1.250), the chance of a loss one (12.5), and an unmarked run ends its row
    // with an empty field.
    const std::string expected =
        "Scenario,Description,Seed,Iterations,Mean ROE (%),Price,Field,Lowest,Most Likely,"
        "Highest,\"Mean ROE, price in lowest tenth (%)\",\"Mean ROE, price in highest tenth "
        "(%)\",Purchase Price ($/lb),Chance of a Loss (%),Affordable Purchase Price ($/lb),"
        "Inputs Changed Since Run\r\n"
        "1,\"Steers, spring\",4242,10000,12.50,Barley Price,BPrice,2.00,2.65,4.00,18.25,4.75,"
        "1.250,12.5,1.184,\r\n"
        "1,\"Steers, spring\",4242,10000,12.50,Future Price,FPrice,80.00,90.00,100.00,-20.50,"
        "44.125,1.250,12.5,1.184,\r\n"
        "1,\"Steers, spring\",4242,10000,12.50,Basis,Basis,-6.00,-3.00,0.00,9.00,16.00,1.250,"
        "12.5,1.184,\r\n"
        "1,\"Steers, spring\",4242,10000,12.50,Currency,Currency,0.85,0.90,0.95,14.00,11.00,"
        "1.250,12.5,1.184,\r\n"
        // A description a spreadsheet would run as a formula is defused; a mean without
        // iterations is an empty field; a price not asked for is empty; a scenario changed
        // since its run says so.
        "3,\"'=Heifers, \"\"fall\"\"\",7,2000,-4.00,Barley Price,BPrice,2.00,2.65,4.00,-1.00,"
        "-7.50,1.100,,,yes\r\n"
        "3,\"'=Heifers, \"\"fall\"\"\",7,2000,-4.00,Canadian Price,CPrice,0.95,0.97,1.02,-30.00,,"
        "1.100,,,yes\r\n";
    EXPECT_EQ(RiskDriversCsv(views), expected);
}

TEST(RiskDriversCsv, NothingSimulatedGivesTheHeaderOnly) {
    const std::string csv = RiskDriversCsv({});
    // The first line end must also be the last two characters, which proves there is one line only
    // and that it is terminated.
    EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(RiskDriversTexts, AffordablePriceAndItsNote) {
    struct Case {
        std::optional<AffordablePrice> price;
        std::string problem;
        std::string text;
        // Only the start of the note is given, so that the long texts need not be repeated. An
        // empty start means that no note may appear.
        std::string noteStart;
    };
    // A price found at 0 is an answer and reads "0.000", while None means that not even 0 was good
    // enough. For NotBracketed the text comes from the top of the searched range, not from the
    // price, which is 0 here.
    const Case cases[] = {
        {test::Affordable(AffordableOutcome::Found, 1.1805), "", "1.181", ""},
        {test::Affordable(AffordableOutcome::Found, 0.0), "", "0.000", ""},
        {test::Affordable(AffordableOutcome::None, 0.0), "", "none",
         "Even at a purchase price of 0 this scenario loses money in more than 10 %"},
        {test::Affordable(AffordableOutcome::NotBracketed, 0.0, 2.5), "", "above 5.000",
         "Losses stay at or below 2.5 % of the iterations up to $5.000/lb, the top of the "
         "searched range."},
        {std::nullopt, "", "", ""},
        {std::nullopt, "The purchase date is missing.", "", "The purchase date is missing."},
    };
    for (const Case& c : cases) {
        ScenarioDriversView view;
        view.affordable = c.price;
        view.affordableProblem = c.problem;
        EXPECT_EQ(AffordablePriceText(view), c.text);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(AffordablePriceNote(view).rfind(c.noteStart, 0), 0u) << AffordablePriceNote(view);
        // An empty prefix matches every text, so the cases without a note need this second check.
        EXPECT_EQ(AffordablePriceNote(view).empty(), c.noteStart.empty());
    }
    struct Line {
        std::optional<AffordablePrice> price;
        std::string text;
    };
    const Line lines[] = {
        {test::Affordable(AffordableOutcome::Found, 1.9674, 12.5),
         "Affordable at a 12.5 % chance of a loss: $1.967/lb (a loss in 9.95 % of the "
         "iterations)"},
        {test::Affordable(AffordableOutcome::None, 0.0), "Affordable at a 10 % chance of a loss: "
                                                         "none"},
        {test::Affordable(AffordableOutcome::NotBracketed, 5.0),
         "Affordable at a 10 % chance of a loss: above $5.000/lb"},
        {std::nullopt, ""},
    };
    for (const Line& line : lines) {
        // The drivers are filled in as well because today's price is read from them; it must stay
        // the same whether or not there is an affordable price.
        ScenarioDriversView view;
        view.drivers = test::FuturesDrivers();
        view.affordable = line.price;
        EXPECT_EQ(AffordableLine(view), line.text);
        EXPECT_EQ(TodaysPriceLine(view), "Purchase price today: $1.250/lb");
    }
    // A run whose scenario changed since: its own price, the mark, and the note instead of any
    // answer.
    ScenarioDriversView changed;
    changed.drivers = test::FuturesDrivers(2);
    changed.drivers.inputsChanged = true;
    EXPECT_EQ(TodaysPriceLine(changed), "Purchase price of this run: $1.250/lb");
    EXPECT_EQ(RunHeading(changed.drivers.scenario, changed.drivers.inputsChanged),
              "Scenario 2 (inputs changed since this run): ");
    // This view has neither an affordable price nor a problem text, so the note comes from the
    // changed mark alone.
    EXPECT_EQ(AffordablePriceNote(changed),
              "The inputs of this scenario changed since this run: run the scenario again to "
              "update.");
    changed.drivers.inputsChanged = false;
    EXPECT_EQ(RunHeading(changed.drivers.scenario, changed.drivers.inputsChanged), "Scenario 2: ");

    // Two decimals are the minimum and a third appears only when the value needs it: 0.975 keeps
    // three, -3.0 is filled up to -3.00, and thousands are separated.
    EXPECT_EQ(PriceValueText(0.975), "0.975");
    EXPECT_EQ(PriceValueText(2.65), "2.65");
    EXPECT_EQ(PriceValueText(-3.0), "-3.00");
    EXPECT_EQ(PriceValueText(1234.5), "1,234.50");
}

} // namespace
} // namespace korva
