// The progress line of a long run, as a person at a terminal sees it. The commands run in this
// process, where the test says whether the error stream is a terminal and gives a clock on which
// every run takes long enough to be shown, however fast the machine.
#include "cli/command_table.h"
#include "cli_process.h"
#include "ports/clock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korva;
using test::CliRun;

// Every reading `stepMs` after the one before, from whichever thread reads it.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(std::uint32_t stepMs) : stepMs_(stepMs) {}
    std::uint32_t tickCount() override { return ms_.fetch_add(stepMs_); }
    std::int64_t performanceCounter() override { return ms_.load(); }
    std::int32_t today() override { return 733000; }

private:
    const std::uint32_t stepMs_;
    std::atomic<std::uint32_t> ms_{0};
};

int NoReportHere(const std::vector<std::string>&, cli::CommandIo io) {
    io.err << "no report in this test\n";
    return cli::kExitFailure;
}

// The lines a terminal shows after writing `text`: a carriage return goes back to the start of
// the line, where the characters that follow overwrite those there.
std::vector<std::string> Screen(const std::string& text) {
    std::vector<std::string> lines{""};
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            std::string& line = lines.back();
            if (column < line.size()) {
                line[column] = c;
            } else {
                line += c;
            }
            ++column;
        }
    }
    return lines;
}

bool Blank(const std::vector<std::string>& screen) {
    return std::all_of(screen.begin(), screen.end(), [](const std::string& line) {
        return line.find_first_not_of(' ') == std::string::npos;
    });
}

class ProgressLine : public test::CliProcessTest {
protected:
    ProgressLine() : CliProcessTest("korva_progress_line_test_") {}

    // A quarter of a second between two readings of the clock makes every run long enough to
    // be shown; none makes it too quick.
    CliRun RunHere(const std::vector<std::string>& words, bool errIsTerminal,
                   std::uint32_t clockStepMs = 250) {
        static constexpr auto kCommands = cli::CommandTable(NoReportHere);
        std::ostringstream out;
        std::ostringstream err;
        SteppingClock clock(clockStepMs);
        CliRun run;
        run.code = cli::RunCli(kCommands, words, {out, err, clock, errIsTerminal});
        run.out = out.str();
        run.err = err.str();
        return run;
    }
};

TEST_F(ProgressLine, ShownOnATerminalForALongRunUnlessQuietAndErasedWhenDone) {
    struct Case {
        bool terminal;
        bool quiet;
        std::uint32_t clockStepMs;
    };
    for (const char* command : {"simulate", "drivers", "plans"}) {
        std::vector<std::string> words = {command,  file, "--scenario",   "2",
                                          "--seed", "7",  "--iterations", "2000"};
        const std::string plain = RunHere(words, false).out;
        for (const Case c : {Case{true, false, 250}, Case{false, false, 250}, Case{true, true, 250},
                             Case{true, false, 0}}) {
            SCOPED_TRACE(std::string(command) + (c.terminal ? " on a terminal" : " to a file") +
                         (c.quiet ? ", --quiet" : "") + (c.clockStepMs == 0 ? ", quick" : ""));
            std::vector<std::string> given = words;
            if (c.quiet) {
                given.push_back("--quiet");
            }
            const CliRun run = RunHere(given, c.terminal, c.clockStepMs);
            EXPECT_EQ(run.code, 0) << run.err;
            // The results are the same whether or not the progress was shown.
            EXPECT_EQ(run.out, plain);
            if (c.terminal && !c.quiet && c.clockStepMs > 0) {
                // The scenario, how far its run is and the seconds so far, on one line that
                // each update writes over.
                EXPECT_TRUE(std::regex_search(
                    run.err, std::regex("^\rSimulating scenario 2 \\(1 of 1\\): [0-9]+ %, "
                                        "[0-9]+\\.[0-9] s")))
                    << run.err;
                EXPECT_EQ(run.err.find('\n'), std::string::npos) << run.err;
                // When done the line is gone: the terminal shows nothing of it.
                EXPECT_TRUE(Blank(Screen(run.err))) << run.err;
            } else {
                EXPECT_EQ(run.err, "");
            }
        }
    }
}

} // namespace
