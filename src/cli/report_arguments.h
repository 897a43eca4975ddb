#pragma once
// The words of `korva-cli report`: which report, the data file, --pdf OUT.pdf, and --seed S,
// --probability P and --below X for the reports that simulate. Read here, without Qt, so that
// korva-cli can print the command's help itself; the report program reads them the same way.

#include "cli/command.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace korva::cli {

enum class ReportKind { Input, Ration, Analysis, Drivers, Plans };

// Each report: the word that names it on the command line and whether it reports runs (it
// simulates the scenarios first).
struct ReportKindFacts {
    ReportKind kind;
    const char* word;
    bool simulates;
};
inline constexpr std::array<ReportKindFacts, 5> kReportKinds{{
    {ReportKind::Input, "input", false},
    {ReportKind::Ration, "ration", false},
    {ReportKind::Analysis, "analysis", true},
    {ReportKind::Drivers, "drivers", true},
    {ReportKind::Plans, "plans", true},
}};

struct ReportRequest {
    ReportKind kind = ReportKind::Input;
    std::string file;
    std::string pdf;
    std::optional<std::uint32_t> seed;
    QuestionNumbers questions;
};

// The reports of runs: they simulate the scenarios first.
bool Simulates(ReportKind kind);

// Reads the arguments; on a mistake says what was wrong in one line on `err` and gives nothing.
std::optional<ReportRequest> ParseReportArguments(const std::vector<std::string>& args,
                                                  std::ostream& err);

// What the command takes, for its help and the overall usage.
extern const CommandHelp kReportHelp;

} // namespace korva::cli
