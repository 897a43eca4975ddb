#pragma once
// The scenario analysis report: the analysis table of the six scenarios with their descriptions,
// purchase data, expected results and probability statements, and the ROE chart, on one
// landscape page. Started by the analysis window's print button.

#include "chart/sim_chart.h"
#include "data/format_settings.h"
#include "evaluation/analysis_table.h"
#include "print/print_object.h"
#include "reports/report_decor.h"

namespace korva {

// Lays the report out on `printObject` (created by the caller with its platform) and ends with
// Quit, which shows the preview. Prints the table's cells and description boxes as they stand and
// draws `chart` through the report's print object; changes nothing else. `format` reads the
// numbers of rows 13 and 15. Returns false when no document could be started.
bool PrintScenarioAnalysis(TKpPrintObject& printObject, const AnalysisTable& table,
                           TSimChart& chart, const ReportDecor& decor,
                           const FormatSettings& format);

// Left edge of scenario column n (1-6); 7 gives the table's right edge.
float AnalysisReportColumnLeft(int n);
// Where table row r (3-15) is written.
float AnalysisReportRowY(int row);

// The text of column 0 of row r: the row's label, or the sentences of rows 13-15 built around the
// numbers the user typed. A number that cannot be read leaves the cell's text as it is.
std::string AnalysisReportRowLabel(const AnalysisTable& table, int row,
                                   const FormatSettings& format);

} // namespace korva
