#pragma once
// The Marketing Plans window's table as a CSV file (comma separated, fields quoted where needed,
// CRLF line ends, UTF-8) for a spreadsheet: one row per scenario and line, the unhedged run
// first, with the scenario's seed, iterations and questions repeated on each of its rows so that
// every row can be filtered and sorted on its own. Numbers use a "." decimal point whatever the
// user's settings, rounded as the window shows them.

#include "evaluation/marketing_plans.h"

#include <string>
#include <vector>

namespace korva {

std::string MarketingPlansCsv(const std::vector<ScenarioPlans>& plans);

} // namespace korva
