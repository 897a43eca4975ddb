#pragma once
// Opening and saving scenario data files from the command line: errors go to the error stream as
// "korva-cli: <message>".

#include "data/marketing_plan.h"
#include "data/record_set.h"

#include <iosfwd>
#include <string>

namespace korva::cli {

// Replaces both tables and the marketing plans with the file's content; false (and a message)
// when the file is missing, not a data file or damaged. The tables and the plans are unchanged
// then.
bool OpenDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  PlanBook& plans, std::ostream& err);

// Writes both tables and the plans to the file (atomically); false (and a message) when that
// fails.
bool SaveDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  PlanBook& plans, std::ostream& err);

} // namespace korva::cli
