#pragma once
// The scenario analysis as a CSV file (comma separated, fields quoted where needed, CRLF line
// ends, UTF-8), so that results can be taken into a spreadsheet:
//   1. the analysis table as the window shows it: the header row, the descriptions, the purchase
//      data and expected results, and the three probability statements written out in full;
//      then a row "Seed" with the seed each scenario's last run started from (empty for a
//      scenario not run), and a row "Inputs Changed Since Run" that says "yes" for a scenario
//      whose inputs changed after its run, so its numbers are not read as today's;
//   2. after an empty line, for every filled scenario, its 1000-point profiles of the return on
//      equity (percent) and of the profit ($/head), point q at cumulative probability q/10 %.
// Numbers of the profiles are written with a "." decimal point whatever the user's settings, so
// that every program reads them as numbers.

#include "evaluation/analysis_table.h"
#include "evaluation/workspace.h"
#include "risk/scenario_results.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// Column 0 of rows 13 .. 15 as a sentence: "There is a 10 % chance of ROE below:",
// "The chance of failing to break even is:", "The chance of ROE below 20 % is:". Other rows: the
// label itself.
std::string AnalysisRowLabel(const AnalysisTable& table, int row);

// One CSV field: quoted when it holds a comma, a quote or a line break. A text that a spreadsheet
// would run as a formula (starting with "=", "+", "-", "@", a tab or a carriage return) is given a
// leading apostrophe when `freeText` is set; numbers keep their sign.
std::string CsvField(std::string_view text, bool freeText = false);

// Every CSV file the program writes ends its lines so, as spreadsheets on every system read them.
inline constexpr const char* kCsvLineEnd = "\r\n";

// One line of a CSV file: `fields` (already CsvField'ed) joined by commas, then kCsvLineEnd.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

// Per scenario column 1 .. 6 (index 0 unused): its inputs changed since its run.
using ChangedColumns = std::array<bool, AnalysisTable::ScenarioColumns + 1>;

// The whole file's text.
std::string AnalysisCsv(const AnalysisTable& table, const ScenarioResults& results,
                        const ChangedColumns& inputsChanged = {});
// The file of the workspace's analysis table and runs.
std::string AnalysisCsv(const Workspace& workspace);

} // namespace korva
