#pragma once
// korva-cli plans FILE.krv [--scenario N|all] [--seed S] [--iterations M] [--probability P]
//                          [--below X] [--plan SPEC]... [--format text|json]
// Simulates the file's scenarios as `simulate` does, then evaluates marketing plans on the draws
// of each scenario's run: the plans given with --plan (each of "hedge:H:F0[:C]", "put:H:K:P",
// "forward:H:P0", "floor:H:K:P"), the same for every scenario, or else the plans kept in the file
// with the defaults for the others. Each scenario prints its run without a plan first, then each
// plan: mean and spread of profit and ROE, the chance of failing to break even, of an ROE below X
// (default 20) and the ROE at P percent probability (default 10). A plan that cannot be read, or
// that does not fit a scenario's price mode, is a usage error naming it.

#include "cli/command.h"

namespace korva::cli {

// What the command takes, for its help and the overall usage.
extern const CommandHelp kPlansHelp;

int RunPlansCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
