#pragma once
// The commands of korva-cli, one line each. korva-cli itself draws nothing, so it loads no Qt
// library; its "report" runs the report program (korva-cli-report), which has the same table with
// the report drawn in process, so both print the same usage and the same messages.
//
// To add a command: write its run function (see cli/command.h) in its own file, declare it in its
// own header, include that header here and add one line to the table.

#include "cli/command.h"
#include "cli/data_commands.h"
#include "cli/drivers_command.h"
#include "cli/plans_command.h"
#include "cli/simulate_command.h"

#include <array>
#include <string_view>

namespace korva::cli {

inline constexpr std::string_view kReportArguments =
    "input|ration|analysis|drivers|plans FILE.krv --pdf OUT.pdf [--seed S] [--probability P] "
    "[--below X]";

// Every command, with `report` as the run function of "report".
constexpr std::array<Command, 6> CommandTable(CommandFunction report) {
    return {{
        {"new", "FILE.krv", "write a data file holding the initial scenarios and rations",
         RunNewCommand},
        {"dump", "FILE.krv", "print both tables of a data file as JSON", RunDumpCommand},
        {"simulate", kSimulateArguments, "simulate scenarios (default: those with a purchase date)",
         RunSimulateCommand},
        {"drivers", kDriversArguments,
         "what drives each scenario's risk, and the purchase price it can afford",
         RunDriversCommand},
        {"plans", kPlansArguments,
         "each scenario's run with and without marketing plans, on the same draws",
         RunPlansCommand},
        {"report", kReportArguments, "print a report into a PDF file", report},
    }};
}

} // namespace korva::cli
