// korva-cli-report: korva-cli with its reports drawn in process, through the print engine and
// Qt. korva-cli runs it for "report"; it answers every other command as korva-cli does.

#include "cli/command_table.h"
#include "cli/report_command.h"
#include "ports/clock.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    using namespace korva;
    using namespace korva::cli;
    static constexpr auto kCommands = CommandTable(RunReportCommand);
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    SteadyClock clock;
    // The one place of this program that asks whether a person watches the error stream.
    const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return RunCli(kCommands, words, {std::cout, std::cerr, clock, errIsTerminal});
}
