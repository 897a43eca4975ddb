#pragma once
// korva-cli report input|ration|analysis FILE.krv --pdf OUT.pdf [--seed S]
// Lays out one of the three reports from a data file, exactly as the windows' report buttons do,
// and prints it into a PDF file through the print engine. The analysis report first simulates
// every scenario that has a purchase date (with the seed S for each, when given).

#include "cli/command.h"

namespace korva::cli {

inline constexpr std::string_view kReportArguments =
    "input|ration|analysis FILE.krv --pdf OUT.pdf [--seed S]";

int RunReportCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
