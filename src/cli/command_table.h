#pragma once
// The commands of korva-cli, one line each. korva-cli itself draws nothing, so it loads no Qt
// library; its "report" runs the report program (korva-cli-report), which has the same table with
// the report drawn in process, so both print the same usage and the same messages. The help of
// "report" is korva-cli's own (cli/report_arguments.h), so asking for it loads no Qt either.
//
// To add a command: write its run function and its help (see cli/command.h) in its own file,
// declare them in its own header, include that header here and add one line to the table.

#include "cli/command.h"
#include "cli/data_commands.h"
#include "cli/drivers_command.h"
#include "cli/plans_command.h"
#include "cli/report_arguments.h"
#include "cli/simulate_command.h"

#include <array>
#include <string_view>

namespace korva::cli {

// Every command, with `report` as the run function of "report".
constexpr std::array<Command, 6> CommandTable(CommandFunction report) {
    return {{
        {"new", &kNewHelp, RunNewCommand},
        {"dump", &kDumpHelp, RunDumpCommand},
        {"simulate", &kSimulateHelp, RunSimulateCommand},
        {"drivers", &kDriversHelp, RunDriversCommand},
        {"plans", &kPlansHelp, RunPlansCommand},
        {"report", &kReportHelp, report},
    }};
}

} // namespace korva::cli
