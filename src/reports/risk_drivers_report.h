#pragma once
// The risk drivers report: for each simulated scenario its seed and mean ROE, today's and the
// affordable purchase price, the table of its prices with the mean ROE in each price's lowest and
// highest tenth, and the tornado chart of the Risk Drivers window; two scenarios to a portrait
// page. Started by the Risk Drivers window's print button.

#include "chart/tornado_chart.h"
#include "data/format_settings.h"
#include "evaluation/drivers_view.h"
#include "print/print_object.h"
#include "reports/report_decor.h"

#include <vector>

namespace korva {

// The chart's bars for a scenario's drivers: each price named, its ends labelled with the lowest
// and highest value of its range.
TornadoData TornadoDataOf(const ScenarioDrivers& drivers);

// A mean ROE as the table shows it ("12.50%"); "-" when no iteration fell in the tenth.
std::string DriverRoeText(double roe, const FormatSettings& format);

// Lays the report out on `printObject` (created by the caller with its platform) and ends with
// Quit, which shows the preview. Changes nothing. Returns false when no document could be
// started.
bool PrintRiskDrivers(TKpPrintObject& printObject, const std::vector<ScenarioDriversView>& views,
                      const ReportDecor& decor, const FormatSettings& format);

// Where scenario block `k` (0 or 1) of a page begins, and the chart's box in it.
float RiskDriversBlockTop(int k);
struct ReportBox {
    float left, top, width, height;
};
ReportBox RiskDriversChartBox(int k);

} // namespace korva
