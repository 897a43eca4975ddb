// korva-cli: batch use of KORVA without windows. Everything but "report" runs here, without Qt;
// "report" hands the whole command line to the report program (see command_table.h).

#include "cli/command_table.h"
#include "cli/report_program.h"
#include "ports/clock.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    using namespace korva;
    using namespace korva::cli;
    static constexpr auto kCommands = CommandTable(RunReportProgram);
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    SteadyClock clock;
    // The one place of this program that asks whether a person watches the error stream.
    const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return RunCli(kCommands, words, {std::cout, std::cerr, clock, errIsTerminal});
}
