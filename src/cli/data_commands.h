#pragma once
// korva-cli new FILE.krv  -- a data file holding the tables' initial content
// korva-cli dump FILE.krv -- both tables of a data file as JSON on standard output

#include "cli/command.h"

namespace korva::cli {

int RunNewCommand(const std::vector<std::string>& args, CommandIo io);
int RunDumpCommand(const std::vector<std::string>& args, CommandIo io);

// What the commands take, for their help and the overall usage.
extern const CommandHelp kNewHelp;
extern const CommandHelp kDumpHelp;

} // namespace korva::cli
