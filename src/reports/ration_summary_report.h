#pragma once
// The ration summary: one landscape page with the eight ingredients' prices, dry matter and
// shares in the eight rations, the user's notes and a footer. Started by the ration table
// window's "Ration Summary " button.

#include "data/record_set.h"
#include "print/print_object.h"
#include "reports/report_decor.h"

namespace korva {

// Lays the report out on `printObject` (created by the caller with its platform) and ends with
// Quit, which shows the preview. Reads the current record of the Ration table; changes nothing.
// Returns false when no document could be started.
bool PrintRationSummary(TKpPrintObject& printObject, const RecordSet& rations,
                        const ReportDecor& decor);

// Right edge of table column k: 2 the price, 3 the dry matter, 4-11 rations A-H.
float RationSummaryColumnEdge(int k);
// Row k's base line (0 the heading row, 1-8 the ingredients); its text lies 0.105 below it.
float RationSummaryRowBase(int k);

} // namespace korva
