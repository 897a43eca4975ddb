// The Marketing Plans CSV file: one row per scenario and line, as the window shows them.
#include "evaluation/plans_csv.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace korva {
namespace {

PlanOutcome Line(MarketingPlan plan, double meanProfit, double meanRoe) {
    PlanOutcome line;
    line.plan = plan;
    line.meanProfit = meanProfit;
    line.sdProfit = 120.555;
    line.meanRoe = meanRoe;
    line.sdRoe = 33.3;
    line.lossPercent = 7.25;
    line.breakEvenFailurePercent = 1.5;
    line.belowPercent = 41.5;
    line.roeAtProbability = -12.345;
    return line;
}

TEST(MarketingPlansCsv, OneRowPerScenarioAndLineWithTheScenarioRepeated) {
    std::vector<ScenarioPlans> plans(2);
    plans[0].scenario = 1;
    plans[0].description = "Steers, spring";
    plans[0].seed = 4242;
    plans[0].iterations = 10000;
    plans[0].questions = {12.5, 20};
    plans[0].lines = {Line({}, 380.584, 45.5), Line({PlanKind::Hedge, 50, 0.98, 0}, 390.1, 47.25),
                      Line({PlanKind::Put, 100, 1.0125, 0.02}, 370, 44)};
    plans[1].scenario = 3;
    plans[1].description = "=Heifers";
    plans[1].seed = 7;
    plans[1].iterations = 2000;
    plans[1].inputsChanged = true;
    plans[1].lines = {Line({}, 10, 1), Line({PlanKind::Forward, 40, 1.35, 0}, 20, 2)};
    plans[1].lines[1].finite = false;
    plans[1].lines[1].roeAtProbability = std::numeric_limits<double>::quiet_NaN();

    const std::string expected =
        "Scenario,Description,Seed,Iterations,Plan,Kind,Share Covered (%),Price ($/lb),"
        "Premium or Commission ($/lb),Currency,Mean Profit ($/head),SD of Profit ($/head),"
        "Mean ROE (%),SD of ROE (%),Chance of Profit Below $0/head (%),"
        "Chance of Failing to Break Even (%),ROE Level (%),"
        "Chance of ROE Below Level (%),Probability (%),ROE at Probability (%),"
        "Inputs Changed Since Run\r\n"
        "1,\"Steers, spring\",4242,10000,Unhedged run,none,,,,,380.58,120.56,45.50,33.30,7.25,"
        "1.50,20,41.50,12.5,-12.35,\r\n"
        "1,\"Steers, spring\",4242,10000,Futures hedge,hedge,50,0.98,0,US$,390.10,120.56,47.25,"
        "33.30,7.25,1.50,20,41.50,12.5,-12.35,\r\n"
        "1,\"Steers, spring\",4242,10000,Put option floor,put,100,1.0125,0.02,US$,370.00,120.56,"
        "44.00,33.30,7.25,1.50,20,41.50,12.5,-12.35,\r\n"
        // A description a spreadsheet would run as a formula is defused; a line that gave no
        // numbers has empty figures; a forward contract has no premium; a scenario changed since
        // its run says so.
        "3,'=Heifers,7,2000,Unhedged run,none,,,,,10.00,120.56,1.00,33.30,7.25,1.50,20,41.50,10,"
        "-12.35,yes\r\n"
        "3,'=Heifers,7,2000,Forward contract,forward,40,1.35,,C$,,,,,7.25,,20,41.50,10,,yes\r\n";
    EXPECT_EQ(MarketingPlansCsv(plans), expected);
}

} // namespace
} // namespace korva
