#pragma once
// korva-cli drivers FILE.krv [--scenario N|all] [--seed S] [--iterations M] [--probability P]
//                            [--format text|json]
// Simulates the file's scenarios as `simulate` does and prints, per scenario, what drives its
// risk: for each uncertain price the mean ROE over the iterations with the price in the lowest and
// in the highest tenth of its range; and the highest purchase price at which the chance of a loss
// is at most P percent (default 10), searched on the seed of the scenario's run.

#include "cli/command.h"

namespace korva::cli {

// What the command takes, for its help and the overall usage.
extern const CommandHelp kDriversHelp;

int RunDriversCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
