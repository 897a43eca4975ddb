#pragma once
// korva-cli simulate FILE.krv [--scenario N|all] [--seed S] [--iterations M]
//                             [--format text|json] [--quantiles] [--probability P] [--below X]
// Runs the simulation of the file's scenarios as the scenario input window would and prints the
// analysis table's figures (text) or every result (JSON). P (default 10) and X (default 20) are
// the numbers of the analysis window's two questions: the ROE level that each scenario falls
// below with P percent chance, and the chance of an ROE below X percent.

#include "cli/command.h"

namespace korva::cli {

// What the command takes, for its help and the overall usage.
extern const CommandHelp kSimulateHelp;

int RunSimulateCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
