#pragma once
// The marketing plans report: for each scenario with a run its heading, the seed and iterations
// every line shares, the table of the run without a plan and with each plan (parameters, mean
// profit, mean and spread of the ROE, the chance of a loss and of an ROE below the level asked
// for, the ROE at the probability asked for), and the chart of their ROE distributions. Portrait
// pages, the scenarios one below the other as they fit, two to a page with a scenario's own
// plans. Laid out the same from the Marketing Plans window and from the command line.

#include "data/format_settings.h"
#include "evaluation/marketing_plans.h"
#include "print/print_object.h"
#include "reports/report_decor.h"

#include <vector>

namespace korva {

// Lays the report out on `printObject` (created by the caller with its platform) and ends with
// Quit, which shows the preview. Changes nothing. Returns false when no document could be
// started.
bool PrintMarketingPlans(TKpPrintObject& printObject, const std::vector<ScenarioPlans>& plans,
                         const ReportDecor& decor, const FormatSettings& format);

// Where the first scenario of a page begins.
inline constexpr float kPlansFirstTop = 1.3f;
// The lowest any block may reach: the footer begins below it.
inline constexpr float kPlansPageBottom = 10.1f;
// The chart's box below a scenario's table, in the middle of the page.
inline constexpr float kPlansChartWidth = 5.0f;
inline constexpr float kPlansChartHeight = 2.7f;
inline constexpr float kPlansChartLeft = 0.75f + (7.0f - kPlansChartWidth) / 2;
inline constexpr float kPlansChartGap = 0.1f; // between the table's last rule and the chart

} // namespace korva
