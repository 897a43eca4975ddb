// The programs' --help and --version, run as a user would: the desktop program answers them
// without a display (before the windowing system starts) and ends with 0.
#include "korva_version.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct ProgramOutput {
    int code = -1;
    std::string out;
};

std::string Quote(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `program words...` under `environment` (an env(1) prefix such as "-u DISPLAY"); stderr
// is gathered with stdout.
ProgramOutput RunProgram(const std::string& environment, const std::string& program,
                         const std::vector<std::string>& words) {
    std::string command = "env " + environment + " " + Quote(program);
    for (const std::string& w : words)
        command += " " + Quote(w);
    command += " 2>&1";
    ProgramOutput r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// No X display, no Wayland, no platform chosen: what a terminal over ssh or a build chroot has.
constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

// The one place a test spells the caption out: every other test reads it from the generated
// header, so a new version changes the project version and this line only.
TEST(ProgramVersion, TheGeneratedCaptionIsTheReleasedOne) {
    EXPECT_STREQ(KORVA_VERSION_CAPTION, "KORVA (Version 2.11 - Jan. 11, 2008)");
}

TEST(ProgramVersionTest, HelpAndVersionNeedNoDisplay) {
    const std::string version = "korva " KORVA_VERSION_TEXT "\n" KORVA_VERSION_CAPTION "\n";
    struct Case {
        std::vector<std::string> words;
        std::string expected; // the whole output, or a part of it for the help
        bool whole;
    } cases[] = {
        {{"--version"}, version, true},
        {{"-v"}, version, true},
        {{"--help"}, "Usage: korva [OPTION] [FILE.krv]\n", false},
        {{"-h"}, "  -v, --version  show the version and end\n", false},
        // Help wins wherever it stands; an unknown option or a file does not start the windows.
        {{"herd.krv", "--bogus", "--help"}, "Usage: korva", false},
        {{"herd.krv", "--version"}, version, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        const ProgramOutput r = RunProgram(kNoDisplay, KORVA_PROGRAM, c.words);
        EXPECT_EQ(r.code, 0) << r.out;
        if (c.whole)
            EXPECT_EQ(r.out, c.expected);
        else
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

TEST(ProgramVersionTest, TheCommandLineToolShowsTheSameVersion) {
    const ProgramOutput r = RunProgram(kNoDisplay, KORVA_CLI, {"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "korva-cli " KORVA_VERSION_TEXT "\n" KORVA_VERSION_CAPTION "\n");
    EXPECT_NE(
        RunProgram(kNoDisplay, KORVA_CLI, {"--help"}).out.find("korva-cli --help | --version"),
        std::string::npos);
}

TEST(ProgramVersionTest, AWrongCommandLineIsRefusedBeforeAnyWindowOpens) {
    struct Case {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "korva: unknown option --bogus\nTry 'korva --help'.\n"},
        {{"a.krv", "b.krv"}, "korva: one data file at a time, not also b.krv\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        const ProgramOutput r = RunProgram("QT_QPA_PLATFORM=offscreen", KORVA_PROGRAM, c.words);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// Without a display the program says so in one line and ends with 1; a wrong command line is a
// usage error (2) with or without one. Neither dumps core.
TEST(ProgramVersionTest, NoDisplayOrAWrongCommandLineIsOneLineAndAnExitCode) {
    struct Case {
        const char* environment;
        std::vector<std::string> words;
        int code;
        std::string start; // the whole output starts so and is one line
    } cases[] = {
        {kNoDisplay, {"--bogus"}, 2, "korva: unknown option --bogus\nTry 'korva --help'.\n"},
        {kNoDisplay, {"-style", "fusion", "--bogus"}, 2, "korva: unknown option --bogus\n"},
        {kNoDisplay, {}, 1, "korva: no display to show the windows on"},
        {kNoDisplay, {"herd.krv"}, 1, "korva: no display to show the windows on"},
        {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97",
         {},
         1,
         "korva: no display to show the windows on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + std::to_string(c.words.size()));
        const ProgramOutput r = RunProgram(c.environment, KORVA_PROGRAM, c.words);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
        const std::size_t lines =
            static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        EXPECT_EQ(lines, c.code == 2 ? 2u : 1u) << r.out;
    }
}

} // namespace
