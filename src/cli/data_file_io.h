#pragma once
// Opening and saving scenario data files from the command line: errors go to the error stream as
// "korva-cli: <message>".

#include "data/record_set.h"

#include <iosfwd>
#include <string>

namespace korva::cli {

// Replaces both tables with the file's content; false (and a message) when the file is missing,
// not a data file or damaged. The tables are unchanged then.
bool OpenDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  std::ostream& err);

// Writes both tables to the file (atomically); false (and a message) when that fails.
bool SaveDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  std::ostream& err);

} // namespace korva::cli
