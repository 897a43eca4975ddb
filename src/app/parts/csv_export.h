#pragma once
// "Export CSV" of the report windows (analysis, risk drivers, marketing plans): the window's
// table written to a file the user names, through WriteFileSafely, so a failed export never
// leaves half a file or damages an earlier export. What each window writes is its own
// (evaluation/analysis_csv.h, risk_drivers_csv.h, plans_csv.h).

#include <QString>
#include <functional>
#include <string>

namespace korva {

class UserPrompts;

// The name with ".csv" appended unless it already ends in ".csv" (in any case).
QString WithCsvExtension(const QString& fileName);

// Nothing simulated yet: a warning and nothing asked. Otherwise `chooseFile` asks for a name (an
// empty one cancels) and `table()` is written there, ".csv" appended; a failure is reported as an
// "Error" message naming the file (or its folder) and the reason. Returns whether a file was
// written.
bool ExportCsv(bool anythingSimulated, const std::function<QString()>& chooseFile,
               const std::function<std::string()>& table, UserPrompts& prompts);

} // namespace korva
