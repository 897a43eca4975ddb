// korva-cli: batch use of KORVA without windows.
//
// To add a command: write its run function (see cli/command.h) in its own file, declare it in its
// own header, include that header here and add one line to kCommands.

#include "cli/command.h"
#include "cli/data_commands.h"
#include "cli/drivers_command.h"
#include "cli/plans_command.h"
#include "cli/report_command.h"
#include "cli/simulate_command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace korva::cli;

constexpr Command kCommands[] = {
    {"new", "FILE.krv", "write a data file holding the initial scenarios and rations",
     RunNewCommand},
    {"dump", "FILE.krv", "print both tables of a data file as JSON", RunDumpCommand},
    {"simulate", kSimulateArguments, "simulate scenarios (default: those with a purchase date)",
     RunSimulateCommand},
    {"drivers", kDriversArguments,
     "what drives each scenario's risk, and the purchase price it can afford", RunDriversCommand},
    {"plans", kPlansArguments,
     "each scenario's run with and without marketing plans, on the same draws", RunPlansCommand},
    {"report", kReportArguments, "print a report into a PDF file", RunReportCommand},
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunCli(kCommands, words, {std::cout, std::cerr});
}
