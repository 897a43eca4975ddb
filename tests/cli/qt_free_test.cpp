// korva-cli loads no Qt library for anything but "report": what the dynamic loader says it loads,
// read from its own account (LD_DEBUG=libs), for each command; "report" does load Qt, in the
// report program it runs, and writes the same report.
#include "cli_process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace korva;
using test::CliRun;

class QtFreeCommandLine : public test::CliProcessTest {
protected:
    QtFreeCommandLine() : CliProcessTest("korva_qt_free_test_") {}

    // The libraries the run loaded, as the loader lists them on the error stream.
    static bool Loaded(const CliRun& run, const std::string& library) {
        return run.err.find("calling init: ") != std::string::npos &&
               run.err.find(library) != std::string::npos;
    }
};

TEST_F(QtFreeCommandLine, EveryCommandButReportRunsWithoutQt) {
    const std::string created = (dir / "new.krv").string();
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"--help"},
        {"new", created},
        {"dump", file},
        {"simulate", file, "--scenario", "1", "--seed", "1", "--iterations", "1000"},
        {"drivers", file, "--scenario", "1", "--seed", "1", "--iterations", "1000"},
        {"plans", file, "--scenario", "1", "--seed", "1", "--iterations", "1000"},
        {"report", "--help"},               // the report's help is korva-cli's own
        {"simulate", file, "--frobnicate"}, // a usage error, still without Qt
    };
    for (const std::vector<std::string>& words : commands) {
        const CliRun run = Run(words, "LD_DEBUG=libs");
        // The loader's account is there (the C library is always loaded), and names no Qt.
        EXPECT_TRUE(Loaded(run, "libc.so")) << words[0] << ": " << run.err.substr(0, 300);
        EXPECT_FALSE(Loaded(run, "libQt")) << words[0];
        EXPECT_EQ(run.code, words.back() == "--frobnicate" ? 2 : 0) << words[0];
    }
}

TEST_F(QtFreeCommandLine, ReportRunsTheReportProgramWhichDrawsWithQt) {
    const std::string pdf = (dir / "input.pdf").string();
    const CliRun run = Run({"report", "input", file, "--pdf", pdf}, "LD_DEBUG=libs");
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(Loaded(run, "libQt6Gui"));
    EXPECT_EQ(test::ReadAll(pdf).substr(0, 5), "%PDF-");

    // A bad report request is answered as korva-cli answers it: message, where the help is,
    // exit code 2.
    const CliRun bad = Run({"report", "bogus", file, "--pdf", pdf});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.rfind("korva-cli report: no report called \"bogus\"", 0), 0u) << bad.err;
    EXPECT_NE(bad.err.find("\nTry 'korva-cli report --help'.\n"), std::string::npos);
}

} // namespace
