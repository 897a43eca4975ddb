#pragma once
// The Risk Drivers window's table as a CSV file (comma separated, fields quoted where needed,
// CRLF line ends, UTF-8) for a spreadsheet: one row per scenario and price, with the scenario's
// seed, iterations, mean ROE and purchase prices repeated on each of its rows so that every row
// can be filtered and sorted on its own. Numbers use a "." decimal point whatever the user's
// settings.

#include "evaluation/drivers_view.h"

#include <string>
#include <vector>

namespace korva {

std::string RiskDriversCsv(const std::vector<ScenarioDriversView>& views);

} // namespace korva
