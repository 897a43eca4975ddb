#pragma once
// The tables as JSON for `korva-cli dump`:
// {"rations": {FIELD: value, ...}, "scenarios": [{FIELD: value, ...}, ...]}
// Every field by name; null as null; doubles with the shortest text that reads back to the same
// double ("NaN", "Infinity", "-Infinity" as strings); integers as numbers; dates as "yyyy-mm-dd";
// text as strings.

#include "data/record_set.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace korva::cli {

std::string JsonString(std::string_view text);
std::string JsonValue(const FieldDef& def, const FieldValue& value);

void DumpTablesAsJson(const RecordSet& rations, const RecordSet& scenarios, std::ostream& out);

} // namespace korva::cli
