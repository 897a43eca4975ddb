#pragma once
// The input summary: the inputs of all six scenarios side by side on one portrait page, with
// their break-even price and return on equity, laid out as the main window's grid extended to
// every input field. Started by the main window's "Input Summary" button.

#include "data/record_set.h"
#include "print/print_object.h"
#include "reports/report_decor.h"

namespace korva {

// Lays the report out on `printObject` (created by the caller with its platform) and ends with
// Quit, which shows the preview. Reads the Scenario table only; afterwards scenario 6 is its
// current record (moving posts a pending edit). Returns false when no document could be started.
bool PrintInputSummary(TKpPrintObject& printObject, RecordSet& scenarios, const ReportDecor& decor);

// Where row r (0-51) of the table is written; the result rows follow at 9.64 and 9.80.
float InputSummaryRowY(int row);
// Right edge of scenario s's column (1-6).
float InputSummaryColumnRight(int scenario);

} // namespace korva
