// The desktop program's command line as read before and after the toolkit takes its options.
#include "app/desktop/command_line.h"
#include "korva_version.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using Action = ProgramCommandLine::Action;

// Read before the toolkit starts (`early`), the toolkit's options and their values are passed
// over, so a wrong word is refused without a display and a right line still starts; read after
// it, they are gone, and any word like an option is refused.
TEST(CommandLineTest, ReadsTheFileHelpVersionAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string dataFile;
        std::string error;
        bool early = false;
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
        {{"-style", "fusion", "herd.krv"}, Action::Start, "herd.krv", "", true},
        {{"--platform", "offscreen", "-reverse", "herd.krv"}, Action::Start, "herd.krv", "", true},
        {{"-qmljsdebugger=port:1234", "herd.krv"}, Action::Start, "herd.krv", "", true},
        {{"-style", "fusion", "--bogus"}, Action::Refuse, "", "unknown option --bogus", true},
        {{"-stylex"}, Action::Refuse, "", "unknown option -stylex", true},
        {{"--", "-style", "fusion"},
         Action::Refuse,
         "",
         "one data file at a time, not also fusion",
         true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& w : c.words)
            shown += "[" + w + "]";
        SCOPED_TRACE(shown + (c.early ? " early" : ""));
        const ProgramCommandLine line = ReadProgramCommandLine(c.words, c.early);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataFile, c.dataFile);
        EXPECT_EQ(line.error, c.error);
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
