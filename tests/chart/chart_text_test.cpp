// The charts in words: the numbers of the description are those of the curves and bars drawn.
#include "chart/chart_text.h"
#include "evaluation/feedlot_batch_model.h"
#include "risk/scenario_results.h"

#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

// A profile whose point q is a + b q: the ROE at p % is a + 10 b p.
Profile Linear(double a, double b) {
    // Points count from 1, so the loop never writes index 0; the braces set it to zero instead of
    // leaving it indeterminate.
    Profile profile{};
    for (int q = 1; q <= ProfilePointCount; ++q) {
        profile[static_cast<std::size_t>(q)] = a + b * q;
    }
    return profile;
}

TEST(ChartTextTest, TheRoeChartSaysEachRunScenariosMeanAndItsTenthAndNinetiethPercentPoints) {
    // Only slots 2 and 5 of the six are filled, so the text must skip the others and keep slot
    // order.
    ScenarioResults results(6);
    SimulationResult two;
    two.iterations = 1000;
    two.profileB = Linear(-20.0, 0.05); // 10 %: -15, 90 %: 25
    two.outputMean = TVector(ModelOutputCount + 1);
    two.outputMean[RoeOutput] = 4.321;
    results.store(2, two);
    // The copy keeps the iteration count and the sized mean vector; only the profile and the ROE
    // mean are replaced.
    SimulationResult five = two;
    five.profileB = Linear(1000.0, 2.0); // 10 %: 1,200, 90 %: 2,800
    // The profile itself averages 2,001, so 1,999.50% in the text shows that the mean comes from
    // outputMean, not from the curve.
    five.outputMean[RoeOutput] = 1999.5;
    results.store(5, five);

    TSimChart chart(results);
    EXPECT_EQ(RoeChartDescription(chart.Curves(), FormatSettings{}),
              "Scenario 2: mean ROE 4.32%; 10% chance of an ROE below -15.00%, 90% chance below "
              "25.00%. Scenario 5: mean ROE 1,999.50%; 10% chance of an ROE below 1,200.00%, 90% "
              "chance below 2,800.00%.");

    FormatSettings comma;
    comma.decimalSeparator = ',';
    comma.thousandSeparator = '.';
    // The first 35 characters reach just past the mean, enough to show the decimal comma.
    EXPECT_EQ(RoeChartDescription(chart.Curves(), comma).substr(0, 35),
              "Scenario 2: mean ROE 4,32%; 10% cha");

    // Both temporaries live until the whole expression ends, so the curves can still refer to them
    // while the text is made.
    EXPECT_EQ(RoeChartDescription(TSimChart(ScenarioResults(6)).Curves(), FormatSettings{}),
              "No results to show yet.");
}

TEST(ChartTextTest, ACurveWithoutResultsIsLeftOutOfTheDescription) {
    const Profile line = Linear(0.0, 0.1);
    // The curves hold raw pointers into `line`, which must outlive them. All three share its
    // points, so only the flag can drop the second.
    const std::vector<ChartCurve> curves = {
        {line.data(), "Unhedged", clBlack, true, 50.0},
        {line.data(), "Futures hedge", clBlack, false, 0.0},
        {line.data(), "Put option floor", clBlack, true, 48.25},
    };
    EXPECT_EQ(RoeChartDescription(curves, FormatSettings{}),
              "Unhedged: mean ROE 50.00%; 10% chance of an ROE below 10.00%, 90% chance below "
              "90.00%. Put option floor: mean ROE 48.25%; 10% chance of an ROE below 10.00%, 90% "
              "chance below 90.00%.");
}

TEST(ChartTextTest, TheTornadoSaysEachPricesTwoTenthMeansWidestBarFirst) {
    TornadoData data;
    data.title = "What drives the ROE of scenario 3";
    data.mean = 12.5;
    // Bar widths are absolute differences: |11 - 14| = 3 and 22.75 - 2.25 = 20.5, so Futures Price
    // moves ahead of Feed Grain Price. The NaN bar has no width to compare; it comes last and
    // reads "no value".
    data.bars = {{"Feed Grain Price", "2.00", "4.00", 14.0, 11.0},
                 {"Futures Price", "0.94", "1.15", 2.25, 22.75},
                 {"Basis", "0.05", "0.25", std::numeric_limits<double>::quiet_NaN(), 13.0}};
    EXPECT_EQ(TornadoDescription(data, FormatSettings{}),
              "What drives the ROE of scenario 3. Mean ROE 12.50%. Futures Price: mean ROE 2.25% "
              "in its lowest tenth, 22.75% in its highest tenth. Feed Grain Price: mean ROE "
              "14.00% in its lowest tenth, 11.00% in its highest tenth. Basis: mean ROE no value "
              "in its lowest tenth, 13.00% in its highest tenth.");
}

} // namespace
} // namespace korva
