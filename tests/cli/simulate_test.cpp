// Runs `korva-cli simulate` as a user would and checks its output against runs made in process.
#include "cli_process.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "questions_in_process.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace korva;
namespace fs = std::filesystem;

using test::CliRun;
using test::Count;
using test::RoundTrip;

// The base class supplies `Run`, the scratch directory `dir` and the data file `file` that these
// tests hand to the command.
class SimulateCommand : public test::CliProcessTest {
protected:
    SimulateCommand() : CliProcessTest("korva_simulate_test_") {}
};

TEST_F(SimulateCommand, JsonHoldsWhatAnInProcessRunWithTheSameSeedGives) {
    // Without --scenario the command takes the scenarios that have a purchase date, and without
    // --iterations it runs 10000.
    const CliRun run = Run({"simulate", file, "--seed", "42", "--format", "json", "--quantiles"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::string& json = run.out;
    // `rfind` with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(json.rfind("{\n  \"seed\": 42,\n  \"iterations\": 10000,\n  \"scenarios\": [", 0),
              0u);
    // Scenarios 1-4 have a purchase date, 5 and 6 do not.
    EXPECT_EQ(Count(json, "\"scenario\": "), 4u);
    EXPECT_EQ(Count(json, "\"refused\": false"), 4u);
    EXPECT_EQ(Count(json, "\"scenario\": 5"), 0u);
    // The message stands beside four unrefused scenarios: a warning is reported without stopping
    // the simulation.
    EXPECT_NE(json.find("\"messages\": [{\"title\": \"Warning!\", \"text\": \"Out Weight less "
                        "than 1,000 lbs\"}]"),
              std::string::npos);

    SteadyClock clock;
    Workspace workspace(clock);
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    // Only the seed is set. The other options keep their defaults, which must agree with the
    // command's own defaults for the figures below to match.
    options.seed = 42u;
    for (int n = 1; n <= 4; ++n) {
        // `RunSimulation` works on the current record, so the scenario has to be selected first.
        // All four runs share one workspace and the same seed, so a result must not depend on the
        // scenarios simulated before it.
        workspace.scenarios().setRecNo(n);
        ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));
        const SimulationResult& result = workspace.results().slot(n);
        // The block starts at scenario n but runs to the end of the output, so it also holds the
        // scenarios after n.
        const std::string block = json.substr(json.find("\"scenario\": " + std::to_string(n)));
        for (const char* field : {"BreakEven", "COG", "Profit", "ROI", "ROE", "SDROE"}) {
            // The comma closes the number. Without it an expected 12.5 would also be found at the
            // start of 12.53.
            const std::string expected =
                std::string("\"") + field +
                "\": " + RoundTrip(workspace.scenarios().fieldAt(n, field).asDouble()) + ",";
            // Finding the value somewhere is not enough, as it could belong to a later scenario.
            // Comparing positions ties it to the first place where the field's name occurs, which
            // is scenario n's own.
            EXPECT_EQ(block.find(expected), block.find("\"" + std::string(field) + "\": "))
                << expected;
        }
        // The means are numbered from 1 to 5, and the text is built in the layout of the JSON
        // list, with a comma and a blank between numbers. The closing bracket added in the search
        // makes sure that no sixth number follows.
        std::string means = "\"outputMean\": [";
        for (int o = 1; o <= 5; ++o) {
            means += (o > 1 ? ", " : "") + RoundTrip(result.outputMean[o]);
        }
        EXPECT_NE(block.find(means + "]"), std::string::npos) << n;
        // The JSON keys are the line numbers of the analysis table, and `cell` takes the
        // scenario's column first and the line second.
        EXPECT_NE(
            block.find("\"3\": \"5/22/2006\", \"4\": \"" + workspace.analysis().cell(n, 4) + "\""),
            std::string::npos);
        EXPECT_NE(block.find("\"11\": \"" + workspace.analysis().cell(n, 11) + "\""),
                  std::string::npos);
        // The ROE profile is kept in `profileB`, whose first point has index 1. The first two
        // points show that the list starts there and not at index 0.
        EXPECT_NE(block.find("\"profileROE\": [" + RoundTrip(result.profileB[1]) + ", " +
                             RoundTrip(result.profileB[2]) + ", "),
                  std::string::npos);
        // The bracket right after point 1000 shows that the list ends with it.
        EXPECT_NE(block.find(", " + RoundTrip(result.profileA[1000]) + "],"), std::string::npos);
    }
    EXPECT_EQ(Count(json, "\"profileProfit\": ["), 4u);

    // Bit for bit the same when run again.
    EXPECT_EQ(Run({"simulate", file, "--seed", "42", "--format", "json", "--quantiles"}).out, json);
}

TEST_F(SimulateCommand, WithoutASeedEachRunRecordsItsOwn) {
    const CliRun run =
        Run({"simulate", file, "--scenario", "2", "--iterations", "1000", "--format=json"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The seed at the top is the one given by the user, hence null here, while the seed that was
    // really used is recorded with the scenario.
    EXPECT_NE(run.out.find("\"seed\": null,\n  \"iterations\": 1000,"), std::string::npos);
    // Including the scenario line and the indent in the key keeps the search from stopping at the
    // null seed at the top.
    const std::string key = "\"scenario\": 2,\n      \"seed\": ";
    const auto at = run.out.find(key);
    ASSERT_NE(at, std::string::npos);
    const auto from = at + key.size();
    const std::string seed = run.out.substr(from, run.out.find(',', from) - from);
    // Digits alone can be handed back to --seed, which refuses a sign.
    EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << seed;
    EXPECT_EQ(Count(run.out, "profileROE"), 0u);

    // That seed repeats the run.
    const CliRun again = Run({"simulate", file, "--scenario", "2", "--iterations", "1000",
                              "--format", "json", "--seed", seed});
    ASSERT_EQ(again.code, 0);
    // Cuts out the field's name and its number up to the comma. Comparing this as text demands
    // that every printed digit is the same.
    const auto breakEven = [](const std::string& text) {
        const auto from = text.find("\"BreakEven\": ");
        return text.substr(from, text.find(',', from) - from);
    };
    EXPECT_EQ(breakEven(again.out), breakEven(run.out));
}

TEST_F(SimulateCommand, TextIsTheAnalysisTable) {
    const CliRun run = Run({"simulate", file, "--seed", "7"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& text = run.out;
    // Each part is searched for by itself, so their order is not checked. A leading line break
    // ties a caption to the start of its line, and the one after "Scenario 4" shows that no
    // further column follows. The 10 % and 20 % in the captions are the defaults of the two
    // questions.
    for (const char* part :
         {"Scenario 1  Scenario 2  Scenario 3  Scenario 4\n", "\nDate In ", "5/22/2006",
          "\nEnd Date ", "10/29/2006", "\nExpected Break Even ($/lb) ",
          "\nThere is a 10 % chance of ROE below: ", "\nThe chance of failing to break even is: ",
          "\nThe chance of ROE below 20 % is: ", "\nSeed ", "Seed: 7 (every scenario)",
          "Iterations: 10000", "Scenario 3: Warning!: Out Weight less than 1,000 lbs"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.find("Scenario 5"), std::string::npos);
}

// --probability and --below ask the analysis table's two questions; both numbers and each
// scenario's description are in the text and in the JSON.
TEST_F(SimulateCommand, QuestionsAndDescriptionsInTextAndJson) {
    // The same run in this process, with the questions asked as the window asks them.
    const auto [level, chance] = test::AnswerQuestionsInProcess(2, 11u, "7.5", "-3");
    // An empty expected answer would also match a question the command left unanswered, so the
    // comparison needs real text to start from.
    ASSERT_FALSE(level.empty());
    ASSERT_FALSE(chance.empty());

    // The negative bound is joined to its option with an equals sign, while 7.5 follows as a word
    // of its own, so both ways of giving a value are used.
    const std::vector<std::string> common = {
        "simulate", file, "--scenario", "2", "--seed", "11", "--probability", "7.5", "--below=-3"};
    const CliRun text = Run(common);
    ASSERT_EQ(text.code, 0) << text.err;
    // The line that starts with `label`, and what it ends with.
    auto lineEnd = [&](const std::string& label) {
        const auto start = text.out.find("\n" + label);
        if (start == std::string::npos)
            return std::string("(no line)");
        // Both line breaks are left out: with one at 10 and the next at 40, the line is the 29
        // characters from 11 to 39.
        const std::string line =
            text.out.substr(start + 1, text.out.find('\n', start + 1) - start - 1);
        // Takes the last word of the line, which is the figure when one scenario is shown. A line
        // without a blank comes back whole, because `npos` + 1 is 0.
        return line.substr(line.find_last_of(' ') + 1);
    };
    EXPECT_EQ(lineEnd("Description "), "2"); // "Scenario 2"
    EXPECT_EQ(lineEnd("There is a 7.5 % chance of ROE below: "), level);
    EXPECT_EQ(lineEnd("The chance of ROE below -3 % is: "), chance);
    EXPECT_NE(text.out.find("\nProbability: 7.5 %\nBelow: -3 %\n"), std::string::npos) << text.out;

    // Only the format is added. The seed stays the same, so the JSON must hold the very answers
    // that the text gave.
    std::vector<std::string> asJson = common;
    asJson.insert(asJson.end(), {"--format", "json"});
    const CliRun json = Run(asJson);
    ASSERT_EQ(json.code, 0) << json.err;
    for (const std::string& part :
         {std::string("\n  ],\n  \"probability\": 7.5,\n  \"below\": -3\n}\n"),
          std::string("\"seed\": 11,\n      \"description\": \"Scenario 2\",\n"),
          "\"13\": \"" + level + "\"", "\"15\": \"" + chance + "\""}) {
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
    }

    // The defaults are the window's 10 and 20.
    const CliRun defaults = Run({"simulate", file, "--scenario", "2", "--format", "json"});
    ASSERT_EQ(defaults.code, 0) << defaults.err;
    // No seed is given, so only the questions are checked here and not their answers, which may
    // change from run to run.
    EXPECT_NE(defaults.out.find("\"probability\": 10,\n  \"below\": 20\n}"), std::string::npos);
}

TEST_F(SimulateCommand, QuantilesAlsoWithTextOutput) {
    const CliRun run = Run({"simulate", file, "--scenario", "1", "--seed", "3", "--quantiles"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto header = run.out.find("\nPoint\tProfit 1\tROE 1\n");
    ASSERT_NE(header, std::string::npos) << run.out;
    // Skipping the line break before the header makes the header the first line of `profiles`.
    const std::string profiles = run.out.substr(header + 1);
    EXPECT_EQ(Count(profiles, "\n"), 1001u); // the header and the 1000 points
    // Point 1 must come directly after the header: the first line break in the text is also the
    // one in front of "1".
    EXPECT_EQ(profiles.find("\n1\t"), profiles.find('\n'));
    EXPECT_NE(profiles.find("\n1000\t"), std::string::npos);
}

// Scenario 5 is passed over when no scenario is named. Asked for by number it is refused, which
// makes the exit code 1, yet the JSON is still written.
TEST_F(SimulateCommand, RefusedScenarioFailsWithItsMessages) {
    const CliRun run = Run({"simulate", file, "--scenario", "5", "--format", "json"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("scenario 5"), std::string::npos);
    EXPECT_NE(run.err.find("Blank value: Currency Low"), std::string::npos);
    // Warnings and the reason for the refusal stand in one list, in this order, and the figures
    // are null instead of being left out.
    EXPECT_NE(run.out.find("\"refused\": true,\n      \"messages\": [{\"title\": \"Warning!\", "
                           "\"text\": \"Out Weight less than 1,000 lbs\"}, {\"title\": "
                           "\"Warning\", \"text\": \"Blank value: Currency Low\"}],\n      "
                           "\"BreakEven\": null,"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"outputMean\": null"), std::string::npos);
}

// The scenarios of --scenario all run side by side; each one's results, messages and analysis
// column are exactly what it gives when it runs alone, and a refused one in between changes
// nothing for the others.
TEST_F(SimulateCommand, AllScenariosTogetherGiveWhatEachGivesAlone) {
    // Replaces the fixture's data file with one in which scenario 2 lacks a value that the
    // simulation needs.
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(2);
    // The record is opened for editing before the field is cleared, and the change is posted
    // before the table is written to the file.
    scenarios.edit();
    scenarios.field(scenario::CurrencyL).clear();
    scenarios.post();
    test::WriteDataFile(file, rations, scenarios);

    // Scenario n's block of the JSON output.
    const auto block = [](const std::string& json, int n) {
        // The brace and the indent before the name, and the comma after the number, let only the
        // head of scenario n's own block match.
        const auto from = json.find("    {\n      \"scenario\": " + std::to_string(n) + ",");
        if (from == std::string::npos) {
            return std::string("(no block)");
        }
        // The block ends at the first closing brace that stands alone behind four blanks. Braces
        // with a deeper indent do not match.
        return json.substr(from, json.find("\n    }", from) - from);
    };
    // Both kinds of run share these options, seed included, so they differ only in --scenario.
    const std::vector<std::string> options = {"--seed",   "5",    "--iterations", "3000",
                                              "--format", "json", "--quantiles"};
    std::vector<std::string> allArgs = {"simulate", file, "--scenario", "all"};
    allArgs.insert(allArgs.end(), options.begin(), options.end());
    const CliRun all = Run(allArgs);
    // One refused scenario is enough for exit code 1, although the other three were simulated.
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(Count(all.out, "\"refused\": false"), 3u);
    // The whole error text is compared, so the simulated scenarios must not add anything to it.
    EXPECT_EQ(all.err, "korva-cli: scenario 2 was not simulated: Blank value: Currency Low\n");
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::string> oneArgs = {"simulate", file, "--scenario", std::to_string(n)};
        oneArgs.insert(oneArgs.end(), options.begin(), options.end());
        const CliRun one = Run(oneArgs);
        EXPECT_EQ(one.code, n == 2 ? 1 : 0) << one.err;
        // Without this check two missing blocks would both read "(no block)" and pass as equal.
        EXPECT_NE(block(one.out, n), "(no block)");
        EXPECT_EQ(block(all.out, n), block(one.out, n)) << n;
    }
}

TEST_F(SimulateCommand, UnreadableFileFails) {
    const CliRun missing = Run({"simulate", (dir / "none.krv").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.empty());
    const std::string junk = (dir / "junk.krv").string();
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the command starts.
    std::ofstream(junk) << "not a data file";
    const CliRun bad = Run({"simulate", junk});
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.err.empty());
    EXPECT_TRUE(bad.out.empty());
}

TEST_F(SimulateCommand, BadArgumentsAreUsageErrors) {
    // Several values lie just outside what is accepted: 4294967296 is one more than the largest
    // 32-bit unsigned number, 100.01 is just over 100 %, and scenario 7 follows the last one, 6.
    // 1500 iterations are refused although 1000 and 3000 are accepted in the tests above. "1-2"
    // begins like a number but is not one as a whole.
    const std::vector<std::vector<std::string>> cases = {
        {"simulate"},
        {"simulate", file, file},
        {"simulate", file, "--iterations", "1500"},
        {"simulate", file, "--iterations", "0"},
        {"simulate", file, "--iterations", "-1000"},
        {"simulate", file, "--iterations", "20000000"},
        {"simulate", file, "--iterations", "1e4"},
        {"simulate", file, "--scenario", "7"},
        {"simulate", file, "--scenario", "0"},
        {"simulate", file, "--scenario", "x"},
        {"simulate", file, "--format", "xml"},
        {"simulate", file, "--seed", "-1"},
        {"simulate", file, "--seed", "4294967296"},
        {"simulate", file, "--seed"},
        {"simulate", file, "--bogus", "1"},
        {"simulate", file, "--probability", "-5"},
        {"simulate", file, "--probability", "150"},
        {"simulate", file, "--probability", "100.01"},
        {"simulate", file, "--probability", "ten"},
        {"simulate", file, "--probability", ""},
        {"simulate", file, "--probability"},
        {"simulate", file, "--below", "x"},
        {"simulate", file, "--below=1-2"},
    };
    for (const auto& args : cases) {
        const CliRun run = Run(args);
        // Exit code 2 marks a wrong command line, as against 1 for a run that failed. The last
        // argument is printed to tell the cases apart.
        EXPECT_EQ(run.code, 2) << args.back();
        EXPECT_NE(run.err.find("\nTry 'korva-cli simulate --help'.\n"), std::string::npos)
            << args.back();
        EXPECT_TRUE(run.out.empty()) << args.back();
    }
    // What was wrong comes first, in words.
    struct Said {
        std::vector<std::string> args;
        const char* message;
    };
    // An unknown option is named without its value, so "--bogus=3" gives the same message as
    // "--bogus".
    const Said said[] = {
        {{"simulate", file, "--bogus"}, "unknown option \"--bogus\""},
        {{"simulate", file, "--bogus=3"}, "unknown option \"--bogus\""},
        {{"simulate", file, "--probability", "150"},
         "--probability must be a probability in percent from 0 to 100, not \"150\""},
        {{"simulate", file, "--below", "x"}, "--below must be"},
    };
    for (const Said& s : said) {
        const CliRun run = Run(s.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(s.message), std::string::npos) << run.err;
    }
}

} // namespace
