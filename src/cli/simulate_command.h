#pragma once
// korva-cli simulate FILE.krv [--scenario N|all] [--seed S] [--iterations M]
//                             [--format text|json] [--quantiles]
// Runs the simulation of the file's scenarios as the scenario input window would and prints the
// analysis table's figures (text) or every result (JSON).

#include "cli/command.h"

namespace korva::cli {

inline constexpr std::string_view kSimulateArguments =
    "FILE.krv [--scenario N|all] [--seed S] [--iterations M] [--format text|json] [--quantiles]";

int RunSimulateCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
