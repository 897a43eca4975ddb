#pragma once
// The charts in words, for those who cannot see them (a screen reader reads them as the chart
// picture's description): the numbers a sighted user reads off the curves and the bars, written
// as the tables beside the charts write them.

#include "chart/sim_chart.h"
#include "chart/tornado_chart.h"
#include "data/format_settings.h"

#include <string>
#include <vector>

namespace korva {

// Per curve with results, in the legend's order, its mean ROE and the ROE at the 10 % and 90 %
// points of its distribution: "Scenario 1: mean ROE 12.34%; 10% chance of an ROE below 3.21%,
// 90% chance below 25.67%." "No results to show yet." when no curve has results.
std::string RoeChartDescription(const std::vector<ChartCurve>& curves,
                                const FormatSettings& format);

// The title and mean, then per bar in the chart's order (the widest on top) the mean ROE with the
// price in its lowest and in its highest tenth: "Feed Grain Price: mean ROE 15.20% in its lowest
// tenth, 9.10% in its highest tenth."
std::string TornadoDescription(const TornadoData& data, const FormatSettings& format);

} // namespace korva
