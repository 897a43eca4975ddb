// The desktop program's command line as read before and after the toolkit takes its options.
#include "app/command_line.h"
#include "korva_version.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using Action = ProgramCommandLine::Action;

TEST(CommandLineTest, ReadsTheFileHelpVersionAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string dataFile;
        std::string error;
    } cases[] = {
        {{}, Action::Start, "", ""},
        {{"herd.krv"}, Action::Start, "herd.krv", ""},
        {{"/data/my herd.krv"}, Action::Start, "/data/my herd.krv", ""},
        {{"--help"}, Action::PrintHelp, "", ""},
        {{"-h"}, Action::PrintHelp, "", ""},
        {{"--version"}, Action::PrintVersion, "", ""},
        {{"-v"}, Action::PrintVersion, "", ""},
        {{"--version", "--help"}, Action::PrintHelp, "", ""},
        {{"herd.krv", "--bogus", "-v"}, Action::PrintVersion, "", ""},
        {{"--bogus"}, Action::Refuse, "", "unknown option --bogus"},
        {{"-platform", "xcb"}, Action::Refuse, "", "unknown option -platform"},
        {{"a.krv", "b.krv"}, Action::Refuse, "", "one data file at a time, not also b.krv"},
        {{""}, Action::Refuse, "", "an empty file name"},
        // After "--" every word is a file, also one that looks like an option.
        {{"--", "--help"}, Action::Start, "--help", ""},
        {{"--", "-v.krv"}, Action::Start, "-v.krv", ""},
        {{"-"}, Action::Start, "-", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& w : c.words)
            shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        const ProgramCommandLine line = ReadProgramCommandLine(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataFile, c.dataFile);
        EXPECT_EQ(line.error, c.error);
    }
}

// Read before the toolkit starts, the toolkit's options and their values are passed over, so a
// wrong word is refused without a display and a right line still starts.
TEST(CommandLineTest, BeforeTheToolkitItsOptionsArePassedOver) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string dataFile;
        std::string error;
    } cases[] = {
        {{"-style", "fusion", "herd.krv"}, Action::Start, "herd.krv", ""},
        {{"--platform", "offscreen", "-reverse", "herd.krv"}, Action::Start, "herd.krv", ""},
        {{"-qmljsdebugger=port:1234", "herd.krv"}, Action::Start, "herd.krv", ""},
        {{"-style", "fusion", "--bogus"}, Action::Refuse, "", "unknown option --bogus"},
        {{"-stylex"}, Action::Refuse, "", "unknown option -stylex"},
        {{"--", "-style", "fusion"},
         Action::Refuse,
         "",
         "one data file at a time, not also fusion"},
    };
    for (const Case& c : cases) {
        const ProgramCommandLine line = ReadProgramCommandLine(c.words, true);
        EXPECT_EQ(line.action, c.action) << c.words.front();
        EXPECT_EQ(line.dataFile, c.dataFile) << c.words.front();
        EXPECT_EQ(line.error, c.error) << c.words.front();
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionTheCaption) {
    const std::string help = HelpText();
    for (const char* part : {"[FILE.krv]", "-h, --help", "-v, --version", "korva-cli --help"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(VersionText(), "korva " KORVA_VERSION_TEXT "\n" KORVA_VERSION_CAPTION "\n");
}

} // namespace
} // namespace korva
