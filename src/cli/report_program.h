#pragma once
// korva-cli's "report": the reports draw through Qt, which the other commands never load, so
// they are made by a second program, korva-cli-report, which takes the same words and writes the
// same output. It is looked for beside korva-cli (the build folder), then in the installed
// program folder for it (KORVA_REPORT_PROGRAM_FROM_BINDIR, relative to korva-cli's folder); never
// on the search path, which the user's environment could point anywhere.

#include "cli/command.h"

#include <optional>
#include <string>

namespace korva::cli {

inline constexpr const char* kReportProgramName = "korva-cli-report";

// Where the report program is, for korva-cli at `self` (its own path); nothing when it is in
// neither place.
std::optional<std::string> FindReportProgram(const std::string& self);

// Replaces this process by the report program with "report" and `args`; returns only when it
// cannot be started, with a message and kExitFailure.
int RunReportProgram(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
