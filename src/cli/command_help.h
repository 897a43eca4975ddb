#pragma once
// The help texts of korva-cli, laid out from the commands' CommandHelp: the overall usage (every
// command with its arguments and summary) and one command's own help. Every line fits a terminal
// of 80 columns.

#include "cli/command.h"

#include <iosfwd>
#include <span>

namespace korva::cli {

// The overall usage: one entry per command.
void PrintUsage(std::span<const Command> commands, std::ostream& stream);

// `korva-cli COMMAND --help`: the command's usage line, its summary, each option with what it
// takes and its default, the command's notes and an example.
void PrintCommandHelp(const Command& command, std::ostream& stream);

} // namespace korva::cli
