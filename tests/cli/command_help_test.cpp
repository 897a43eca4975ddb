// Each command's own --help, one-line argument errors that point to it, and the manual page and
// the README listing the options the program takes, all as a user meets them.
#include "cli_process.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korva::test::CliRun;
using korva::test::ReadAll;

// Holds the help output, the argument errors and the documentation of korva-cli to what a user
// should read. HelpCases is the shared table: one test asks the commands in it for help and
// searches the output, another takes the options out of that output with ListedOptions and looks
// them up in the manual page and the README. An option added to a command therefore has to appear
// in the table, the manual synopsis and the README together. The last test has its own table and
// covers command lines that are refused.
class CommandHelp : public korva::test::CliProcessTest {
protected:
    CommandHelp() : CliProcessTest("korva_command_help_test_") {}
};

// A newline at the end of the text adds no empty last line, while a blank line in the middle is
// kept as an empty string: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The options a command's help lists: the first word of each line that starts with "  --".
std::vector<std::string> ListedOptions(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : Lines(help)) {
        // The "  -h, --help" line starts with a single dash and is not counted, which is why `new`
        // and `dump` can have empty option lists in the table.
        if (line.rfind("  --", 0) == 0) {
            // The search starts at 2 to pass the indentation. For "  --seed S" the space is found
            // at 8, so six characters from 2 give "--seed". With no space after the option, the
            // count is past the end and substr stops at the end of the line.
            options.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return options;
}

// One test searches for the option texts, the other compares how many there are with the help.
// Their order here does not matter.
struct HelpCase {
    std::string command;
    std::vector<std::string> options; // each as the help shows it, with what it takes
    std::vector<std::string> texts;   // more that the help must say
};

const std::vector<HelpCase>& HelpCases() {
    static const std::vector<HelpCase> cases = {
        {"new", {}, {"FILE.krv"}},
        {"dump", {}, {"FILE.krv"}},
        {"simulate",
         {"--scenario N|all", "--seed S", "--iterations M", "--format text|json", "--quantiles",
          "--probability P", "--below X", "--quiet"},
         {"(default 10000)", "10000000"}},
        {"drivers",
         {"--scenario N|all", "--seed S", "--iterations M", "--probability P", "--format text|json",
          "--quiet"},
         {}},
        {"plans",
         {"--scenario N|all", "--seed S", "--iterations M", "--probability P", "--below X",
          "--plan SPEC", "--format text|json", "--quiet"},
         {"hedge:H:F0[:C]", "put:H:K:P", "forward:H:P0", "floor:H:K:P", "US$/lb", "C$/lb",
          "0 to 100", "\n  korva-cli plans "}},
        {"report",
         {"--pdf OUT.pdf", "--seed S", "--probability P", "--below X"},
         {"input|ration|analysis|drivers|plans"}},
    };
    return cases;
}

TEST_F(CommandHelp, EveryCommandPrintsItsOwnHelp) {
    for (const HelpCase& c : HelpCases()) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(c.command + " " + help);
            const CliRun run = Run({c.command, help});
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.err, "");
            // The space after the name keeps a longer command name from passing for this one.
            EXPECT_EQ(run.out.rfind("usage: korva-cli " + c.command + " ", 0), 0u) << run.out;
            for (const std::string& option : c.options) {
                // The newline and indentation tie the option to the start of its line, and the
                // space after it ends what it takes: "--scenario N|all" does not pass if the help
                // says more or less than that.
                EXPECT_NE(run.out.find("\n  " + option + " "), std::string::npos) << option;
            }
            for (const std::string& text : c.texts) {
                EXPECT_NE(run.out.find(text), std::string::npos) << text;
            }
            EXPECT_NE(run.out.find("-h, --help"), std::string::npos);
            for (const std::string& line : Lines(run.out)) {
                // This counts bytes, so a character outside ASCII would take up more than one of
                // the 80.
                EXPECT_LE(line.size(), 80u) << line;
            }
        }
    }
    // Help wins wherever it stands, over anything else on the line.
    const CliRun late = Run({"simulate", file, "--bogus", "--help"});
    // The same command line without --help ends with code 2, as the last test shows, so 0 here
    // means that help is answered before the unknown option is complained of.
    EXPECT_EQ(late.code, 0);
    EXPECT_EQ(late.out.rfind("usage: korva-cli simulate ", 0), 0u);
}

// The manual page's synopsis and the README's command list name every option the help lists.
TEST_F(CommandHelp, TheManualAndTheReadmeListEveryOption) {
    const std::string manual = ReadAll(KORVA_MAN_PAGE_IN);
    const std::string readme = ReadAll(KORVA_README);
    // An empty text stops the test here instead of looking like a missing synopsis further down.
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    for (const HelpCase& c : HelpCases()) {
        SCOPED_TRACE(c.command);
        const CliRun help = Run({c.command, "--help"});
        ASSERT_EQ(help.code, 0);
        const std::vector<std::string> options = ListedOptions(help.out);
        // The table test only finds options that are expected; comparing the counts also catches
        // one that the help lists and the table lacks.
        EXPECT_EQ(options.size(), c.options.size());
        // The synopsis: from ".B korva\-cli COMMAND" to its ".br".
        const auto from = manual.find(".B korva\\-cli " + c.command + "\n");
        // Going on with npos would make substr throw, so the test has to stop here.
        ASSERT_NE(from, std::string::npos);
        const std::string synopsis = manual.substr(from, manual.find(".br", from) - from);
        // The README's line of the command and the lines that go on from it.
        const auto at =
            readme.find("\nkorva-cli " + c.command + " ", readme.find("## Command line"));
        ASSERT_NE(at, std::string::npos);
        std::string listed;
        for (const std::string& line : Lines(readme.substr(at + 1))) {
            // The command's own line starts with "korva-cli", not a space, so it is let through
            // while `listed` is empty. After it, indented lines belong to the command, and a blank
            // line or the next command ends it.
            if (!listed.empty() && line.rfind(" ", 0) != 0) {
                break;
            }
            listed += line + "\n";
        }
        for (const std::string& option : options) {
            std::string inManual;
            for (const char ch : option) {
                // The manual's source writes a hyphen as "\-", so "--seed" is looked up as
                // "\-\-seed".
                inManual += ch == '-' ? std::string("\\-") : std::string(1, ch);
            }
            EXPECT_NE(synopsis.find(inManual), std::string::npos) << option;
            EXPECT_NE(listed.find(option), std::string::npos) << option;
        }
    }
}

TEST_F(CommandHelp, AnArgumentErrorIsOneLineAndWhereToFindHelp) {
    const std::string pdf = (dir / "out.pdf").string();
    struct Case {
        std::vector<std::string> words;
        std::string problem; // the first line, whole
        std::string tryLine; // the second line
    };
    // Once the command is known, the message and the hint both name it. With an unknown command,
    // or none, they fall back to plain korva-cli and its overall help. The `drivers` case shows
    // that an option of another command counts as unknown.
    const Case cases[] = {
        {{"simulate", file, "--bogus"},
         "korva-cli simulate: unknown option \"--bogus\"",
         "Try 'korva-cli simulate --help'."},
        {{"simulate", file, "--iterations", "1500"},
         "korva-cli simulate: --iterations must be a positive multiple of 1000 up to 10000000, "
         "not \"1500\"",
         "Try 'korva-cli simulate --help'."},
        {{"simulate"}, "korva-cli simulate: which data file?", "Try 'korva-cli simulate --help'."},
        {{"simulate", file, "--seed"},
         "korva-cli simulate: --seed needs a value",
         "Try 'korva-cli simulate --help'."},
        {{"drivers", file, "--below", "5"},
         "korva-cli drivers: unknown option \"--below\"",
         "Try 'korva-cli drivers --help'."},
        {{"plans", file, "--plan", "put:50:1.1"},
         "korva-cli plans: The plan \"put:50:1.1\" must be written put:H:K:P.",
         "Try 'korva-cli plans --help'."},
        {{"new"}, "korva-cli new: give one data file", "Try 'korva-cli new --help'."},
        {{"dump", file, "--pretty"},
         "korva-cli dump: unknown option \"--pretty\"",
         "Try 'korva-cli dump --help'."},
        {{"report", "bogus", file, "--pdf", pdf},
         "korva-cli report: no report called \"bogus\"; choose input, ration, analysis, drivers "
         "or plans",
         "Try 'korva-cli report --help'."},
        {{"frobnicate"}, "korva-cli: unknown command \"frobnicate\"", "Try 'korva-cli --help'."},
        {{"--bogus"}, "korva-cli: unknown option \"--bogus\"", "Try 'korva-cli --help'."},
        {{},
         "korva-cli: which command? new, dump, simulate, drivers, plans or report",
         "Try 'korva-cli --help'."},
    };
    for (const Case& c : cases) {
        // back() must not be called on the empty list of the last case.
        SCOPED_TRACE(c.words.empty() ? std::string("no words") : c.words.back());
        const CliRun run = Run(c.words);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        // Comparing the whole text rules out a third line or a usage dump after the hint.
        EXPECT_EQ(run.err, c.problem + "\n" + c.tryLine + "\n");
    }
    // The overall usage is still there for whoever asks.
    const CliRun help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: korva-cli COMMAND", 0), 0u);
}

} // namespace
