// Runs the korva-cli program as a user would and checks its output and exit codes.
#include "cli_process.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace korva;
namespace fs = std::filesystem;

using RunResult = test::CliRun;
using test::ReadAll;
using test::ShellQuote;

// Each test in a fresh folder of its own.
class CliTest : public test::CliProcessTest {
protected:
    // The base class joins this prefix with the process id and the test's name to form the folder,
    // so two test programs running at once do not share files.
    CliTest() : CliProcessTest("korva_cli_test_") {}

    // Only builds the name and creates nothing. It needs the folder that SetUp chose, and whatever
    // is written there goes with TearDown.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(CliTest, NewThenDumpShowsTheInitialContent) {
    const std::string file = Path("initial.krv");
    const RunResult made = Run({"new", file});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_TRUE(made.out.empty());

    const RunResult dump = Run({"dump", file});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_TRUE(dump.err.empty());
    const std::string& json = dump.out;
    // Fragments that span several lines also pin the indentation and which fields are neighbours.
    // Empty fields must appear as null rather than be left out.
    const char* expected[] = {
        "{\n  \"rations\": {\n    \"Name1\": \"Barley\",\n",
        "\"Price1\": null,",
        "\"Price2\": 45,",
        "\"DM3\": 94.4,",
        "\"ANotes\": \"Write your notes here...\"\n  },\n  \"scenarios\": [\n    {\n",
        "\"SNum\": 1,\n      \"Description\": \"Scenario 1\",\n      \"InDate\": \"2006-05-22\",",
        "\"InPrice\": 1.31,",
        "\"DOFBkg\": 160,\n      \"DOFPasture\": null,",
        "\"OutDateFinish\": \"2007-05-07\",",
        "\"FPriceM\": 1.075,",
        "\"CanadianPrice\": \"1\",\n      \"BreakEven\": null,",
        "\"ROE\": 0,",
        "\"SNum\": 6,\n      \"Description\": null,",
        "\"X4\": null\n    }\n  ]\n}\n",
    };
    for (const char* part : expected)
        EXPECT_NE(json.find(part), std::string::npos) << part;
    // Six scenarios in key order, every field by name.
    std::size_t at = 0;
    // Each search starts where the previous number was found, so a scenario out of order is not
    // found. The comma ends the number, so 1 cannot match the start of 10.
    for (int n = 1; n <= 6; ++n) {
        at = json.find("\"SNum\": " + std::to_string(n) + ",", at);
        ASSERT_NE(at, std::string::npos) << n;
    }
    // The quotes and the colon keep a name from being counted inside a longer one. Six hits mean
    // one per scenario, the empty ones included.
    for (const FieldDef& def : ScenarioFieldDefs()) {
        std::size_t count = 0;
        for (std::size_t p = json.find("\"" + def.name + "\":"); p != std::string::npos;
             p = json.find("\"" + def.name + "\":", p + 1))
            ++count;
        EXPECT_EQ(count, 6u) << def.name;
    }
}

TEST_F(CliTest, AFileWrittenByNewIsByteIdenticalWhenSavedAgain) {
    const std::string file = Path("initial.krv");
    ASSERT_EQ(Run({"new", file}).code, 0);
    RecordSet rations = CreateRationTable(), scenarios = CreateScenarioTable();
    // A newly created table already holds the initial content. Emptying it first means the second
    // file can match only if Load brought the scenarios back.
    ClearAllScenarios(scenarios);
    PlanBook plans;
    CollectingPrompts prompts;
    TRiskData data(rations, scenarios, plans, prompts, nullptr, file);
    ASSERT_TRUE(data.Load().ok());
    // Save writes to the current FileName, so changing it leaves the first file untouched for the
    // comparison.
    data.FileName = Path("again.krv");
    ASSERT_TRUE(data.Save().ok());
    EXPECT_EQ(ReadAll(file), ReadAll(data.FileName));
    // The tables now hold what Load read, so their packets give the expected size: 264 bytes more
    // than the two together.
    EXPECT_EQ(ReadAll(file).size(),
              256 + 8 + WritePacket(rations).size() + WritePacket(scenarios).size());
}

TEST_F(CliTest, DumpShowsFullPrecisionEscapedTextAndChangedTables) {
    RecordSet rations = CreateRationTable(), scenarios = CreateScenarioTable();
    // Selects the record that the field calls below change.
    scenarios.setRecNo(2);
    // The sum is not the double nearest to 0.3. Rounding to 15 digits would print 0.3 and lose the
    // difference, so the dump has to show all 17.
    scenarios.field("InPrice").setDouble(0.1 + 0.2);
    scenarios.field("Profit").setDouble(-1e-7);
    // The quote, the backslash and the line break must come out escaped, while the é passes
    // through unchanged.
    scenarios.field("Description").setString("Say \"hi\"\\ é\n");
    scenarios.field("InDate").setDate(DayNumberFromCivil(2008, 1, 11));
    rations.field("ANotes").clear();
    PlanBook plans;
    CollectingPrompts prompts;
    TRiskData data(rations, scenarios, plans, prompts, nullptr, Path("changed.krv"));
    ASSERT_TRUE(data.Save().ok());

    const RunResult dump = Run({"dump", data.FileName});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"InPrice\": 0.30000000000000004,"), std::string::npos);
    EXPECT_NE(dump.out.find("\"Profit\": -1e-07,"), std::string::npos);
    EXPECT_NE(dump.out.find("\"Description\": \"Say \\\"hi\\\"\\\\ é\\n\","), std::string::npos);
    EXPECT_NE(dump.out.find("\"InDate\": \"2008-01-11\","), std::string::npos);
    EXPECT_NE(dump.out.find("\"ANotes\": null\n"), std::string::npos);
}

TEST_F(CliTest, UnreadableFilesPrintTheErrorAndExitOne) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program runs.
    std::ofstream(Path("garbage.krv")) << "not a data file at all";
    const RunResult garbage = Run({"dump", Path("garbage.krv")});
    EXPECT_EQ(garbage.code, 1);
    EXPECT_TRUE(garbage.out.empty());
    EXPECT_NE(garbage.err.find("\"" + Path("garbage.krv") + "\": Invalid Data File"),
              std::string::npos)
        << garbage.err;

    ASSERT_EQ(Run({"new", Path("cut.krv")}).code, 0);
    // The content must be read before the next line, because opening the file there with trunc
    // empties it. The first 1000 bytes keep a genuine beginning, so the error is about damage and
    // not an invalid file.
    const std::string whole = ReadAll(Path("cut.krv"));
    std::ofstream(Path("cut.krv"), std::ios::binary | std::ios::trunc) << whole.substr(0, 1000);
    const RunResult cut = Run({"dump", Path("cut.krv")});
    EXPECT_EQ(cut.code, 1);
    EXPECT_TRUE(cut.out.empty());
    EXPECT_NE(cut.err.find("is damaged"), std::string::npos) << cut.err;

    const RunResult missing = Run({"dump", Path("missing.krv")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;

    // The message has to name the folder that is missing, not the file that was asked for.
    const RunResult unwritable = Run({"new", Path("no/such/folder.krv")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("Cannot create a file in the folder \"" + Path("no/such") +
                                  "\": No such file or directory."),
              std::string::npos)
        << unwritable.err;
}

TEST_F(CliTest, UnknownCommandsAndArgumentsSayWhereTheHelpIsAndExitTwo) {
    // Covers no command at all, an unknown one, too few and too many files, and an option in place
    // of the file. These exit with 2, whereas a file that cannot be read or created gives 1.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"frobnicate"}, {"dump"}, {"dump", "a.krv", "b.krv"}, {"new"}, {"new", "--force"},
    };
    for (const auto& args : bad) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(r.out.empty());
        // Only a recognised command gets the hint for its own help; with none or an unknown one
        // the hint is the general one.
        const bool known = !args.empty() && args[0] != "frobnicate";
        EXPECT_NE(r.err.find(known ? "\nTry 'korva-cli " + args[0] + " --help'.\n"
                                   : std::string("\nTry 'korva-cli --help'.\n")),
                  std::string::npos)
            << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "--force"));
    // An option a command does not take is called unknown, whichever the command.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"new", "--force"}, {"dump", "--pretty=1", "a.krv"}}) {
        const RunResult r = Run(args);
        // The message names the option without its value: "--pretty=1" is reported as "--pretty".
        // Without an equals sign find gives npos, and substr then keeps the whole word.
        EXPECT_NE(r.err.find("korva-cli " + args[0] + ": unknown option \"" +
                             args[1].substr(0, args[1].find('=')) + "\""),
                  std::string::npos)
            << r.err;
    }
    // Help that was asked for is a success and goes to standard output, unlike the hints above,
    // which go to the error output.
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("dump FILE.krv"), std::string::npos);
    // Every line fits a terminal of 80 columns, and every option is listed.
    std::istringstream lines(help.out);
    // The size is in bytes, so a character outside ASCII would count as more than one column.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    for (const char* option :
         {"[--quantiles]", "[--probability P]", "[--below X]", "--pdf OUT.pdf"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(CliTest, DumpThatCannotWriteItsOutputSaysSo) {
    // Writes to this device fail as if the disk were full, which stands in for a real write error.
    // Systems without it skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const std::string file = Path("initial.krv");
    ASSERT_EQ(Run({"new", file}).code, 0);
    // Run sends the output to a file in the test folder, so the command is put together here to
    // redirect it to the device instead.
    const int status = std::system((ShellQuote(KORVA_CLI) + " dump " + ShellQuote(file) +
                                    " >/dev/full 2>" + ShellQuote(Path("err.txt")))
                                       .c_str());
    // std::system returns a wait status, not the exit code. A program ended by a signal counts as
    // -1 and so cannot pass for the expected 1.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(ReadAll(Path("err.txt")).find("could not write"), std::string::npos);
}

} // namespace
