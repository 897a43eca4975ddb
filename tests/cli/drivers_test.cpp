// Runs `korva-cli drivers` as a user would and checks its output against runs made in process.
#include "cli_process.h"
#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/risk_drivers.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace korva;
using test::CliRun;
using test::Count;
using test::RoundTrip;
using test::ScenarioBlock;

// Covers the figures, the wording and the exit codes of the drivers command. The first test
// repeats the command's runs in a Workspace and looks for the same numbers in the JSON, which
// works because a seed gives the same run in both places. Other tests rewrite the data file before
// they start the command, to reach Canadian prices, an affordable price outside the search and a
// refused scenario. Usage errors end with code 2, while a refused scenario or an unreadable file
// ends with code 1.
class DriversCommand : public test::CliProcessTest {
protected:
    DriversCommand() : CliProcessTest("korva_drivers_test_") {}
};

TEST_F(DriversCommand, JsonHoldsWhatTheDriversOfAnInProcessRunAre) {
    const CliRun run = Run({"drivers", file, "--seed", "42", "--iterations", "3000",
                            "--probability", "12.5", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The start of the output is matched to the character, so key order, indentation and the echo
    // of the three options are all fixed here.
    EXPECT_EQ(run.out.rfind("{\n  \"seed\": 42,\n  \"iterations\": 3000,\n  \"probability\": "
                            "12.5,\n  \"scenarios\": [",
                            0),
              0u);
    // Without --scenario the command takes the four scenarios of the file, the same four the loop
    // below visits.
    EXPECT_EQ(Count(run.out, "\"refused\": false"), 4u);

    SteadyClock clock;
    Workspace workspace(clock);
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    // Seed and iterations must match the command line above, and so must the 12.5 given to
    // AffordablePriceOfScenario below, because the figures are compared as exact text.
    options.seed = 42u;
    options.iterations = 3000;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // RunSimulation is given no scenario number, so the record must be chosen first. The
        // drivers and the affordable price are then asked for by number, after the run they are
        // drawn from.
        workspace.scenarios().setRecNo(n);
        ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));
        const std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, n);
        ASSERT_TRUE(drivers.has_value());
        const AffordableAnswer affordable = AffordablePriceOfScenario(workspace, n, 12.5);
        ASSERT_TRUE(affordable.price.has_value());
        // Found is required because the block is searched further down for a number and the
        // outcome "found"; the other outcomes come with null.
        ASSERT_EQ(affordable.price->outcome, AffordableOutcome::Found);

        const std::string block = ScenarioBlock(run.out, n);
        EXPECT_NE(block.find("\"seed\": 42,"), std::string::npos);
        EXPECT_NE(block.find("\"mean_roe\": " + RoundTrip(drivers->meanRoe) + ","),
                  std::string::npos);
        for (const PriceDriver& price : drivers->prices) {
            // Name, stem and low end are searched for as one piece, so a range printed under
            // another price does not pass.
            const std::string line = "{\"name\": \"" + price.name + "\", \"stem\": \"" +
                                     price.stem + "\", \"low\": " + RoundTrip(price.range.low);
            const std::string tenths = "\"roe_low_tenth\": " + RoundTrip(price.roeLowTenth) +
                                       ", \"roe_high_tenth\": " + RoundTrip(price.roeHighTenth) +
                                       "}";
            const auto at = block.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            // `at` is where this price's object starts, so the first "roe_low_tenth" after it
            // should be its own. If the expected figures stood under a later price, they would be
            // found further on and the two positions would differ.
            EXPECT_EQ(block.find(tenths, at), block.find("\"roe_low_tenth\"", at)) << tenths;
        }
        EXPECT_NE(
            block.find("\"affordable_purchase_price\": " + RoundTrip(affordable.price->price) +
                       ",\n      \"affordable_outcome\": \"found\""),
            std::string::npos)
            << block;
        // The note goes with a null price, as AffordablePriceOutsideTheSearchIsNullWithANote
        // checks, so a price that was found must come without one.
        EXPECT_EQ(block.find("affordable_note"), std::string::npos);
    }
    // Bit for bit the same when run again.
    EXPECT_EQ(Run({"drivers", file, "--seed", "42", "--iterations", "3000", "--probability", "12.5",
                   "--format", "json"})
                  .out,
              run.out);
}

TEST_F(DriversCommand, TextNamesEveryPriceByItsStem) {
    const CliRun run =
        Run({"drivers", file, "--scenario", "1", "--seed", "7", "--iterations", "2000"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The spaces are part of the check: names fill a column of 14, so "Barley Price" (12) is
    // followed by two spaces and "Basis" (5) by nine. The 10 % is the default, since no
    // --probability is given.
    for (const char* part :
         {"Scenario 1", "\n  Seed: 7\n", "\n  Mean ROE: ", "ROE lowest tenth  ROE highest tenth\n",
          "\n  Barley Price  BPrice  ", "\n  Future Price  FPrice  ", "\n  Basis         Basis  ",
          "\n  Currency      Currency  ", "\n  Purchase price: $",
          "\n  Affordable purchase price: $", "Iterations: 2000\n",
          "Affordable with a chance of a loss of at most: 10 %\n", "Seed: 7 (every scenario)\n"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("Scenario 2"), std::string::npos);
}

TEST_F(DriversCommand, CanadianPriceModeHasTwoPrices) {
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(3);
    scenarios.edit();
    // This puts scenario 3 in Canadian price mode, where the drivers are the barley and Canadian
    // prices in place of the four that the text test lists.
    scenarios.field("CanadianPrice").setString("2");
    scenarios.post();
    // The command reads its data from disk, so the edited table has to be written before Run.
    test::WriteDataFile(file, CreateRationTable(), scenarios);
    const CliRun run =
        Run({"drivers", file, "--scenario", "3", "--iterations", "1000", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The count shows that the futures price, the basis and the currency are gone, which finding
    // the two names alone would not.
    EXPECT_EQ(Count(run.out, "{\"name\": "), 2u);
    EXPECT_NE(run.out.find("{\"name\": \"Barley Price\", \"stem\": \"BPrice\""), std::string::npos);
    EXPECT_NE(run.out.find("{\"name\": \"Canadian Price\", \"stem\": \"CPrice\""),
              std::string::npos);
}

// No affordable price: null, the outcome and a note that says why.
TEST_F(DriversCommand, AffordablePriceOutsideTheSearchIsNullWithANote) {
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(1);
    scenarios.edit();
    // Cheap fat cattle: even free feeders lose money now and then.
    scenarios.field("FPriceL").setDouble(0.1);
    scenarios.field("FPriceM").setDouble(0.3);
    scenarios.field("FPriceH").setDouble(1.2);
    scenarios.post();
    test::WriteDataFile(file, CreateRationTable(), scenarios);
    struct Case {
        const char* probability;
        const char* json;
        const char* text;
    };
    // At 0 % no loss is accepted, and this data loses even with feeders at $0.000, so the outcome
    // is "none". At 100 % any share of losses is accepted, so the top of the search, $320.000,
    // still qualifies and no upper bound is found: "not_bracketed". The expected texts stop before
    // the loss figure, which depends on the run.
    const Case cases[] = {
        {"0",
         "\"affordable_purchase_price\": null,\n      \"affordable_outcome\": \"none\","
         "\n      \"loss_percent\": ",
         "  Affordable purchase price: none (even at $0.000/lb a loss in "},
        {"100",
         "\"affordable_purchase_price\": null,\n      \"affordable_outcome\": "
         "\"not_bracketed\",\n      \"loss_percent\": ",
         "  Affordable purchase price: above $320.000/lb, the top of the search (a loss there "
         "in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        // No --format here: the text run uses these words as they are, and the JSON run adds to a
        // copy, so both print the same simulation.
        const std::vector<std::string> common = {
            "drivers",       file,          "--scenario",   "1",   "--seed", "3",
            "--probability", c.probability, "--iterations", "1000"};
        std::vector<std::string> json = common;
        json.insert(json.end(), {"--format", "json"});
        const CliRun jsonRun = Run(json);
        ASSERT_EQ(jsonRun.code, 0) << jsonRun.err;
        EXPECT_NE(jsonRun.out.find(c.json), std::string::npos) << jsonRun.out;
        EXPECT_NE(jsonRun.out.find("\"affordable_note\": \""), std::string::npos);
        const CliRun textRun = Run(common);
        ASSERT_EQ(textRun.code, 0) << textRun.err;
        EXPECT_NE(textRun.out.find(c.text), std::string::npos) << textRun.out;
    }
}

// --scenario all runs the scenarios side by side; each one's drivers and affordable price are
// what it gives alone, and a refused one in between changes nothing for the others.
TEST_F(DriversCommand, AllScenariosTogetherGiveWhatEachGivesAlone) {
    RecordSet scenarios = CreateScenarioTable();
    scenarios.setRecNo(2);
    scenarios.edit();
    // A blank low currency value is what gets scenario 2 refused. It sits between good scenarios,
    // so an effect on its neighbours would show.
    scenarios.field(scenario::CurrencyL).clear();
    scenarios.post();
    test::WriteDataFile(file, CreateRationTable(), scenarios);

    // Shared by the joint run and the single ones; a different seed or number of iterations would
    // make their blocks differ.
    const std::vector<std::string> options = {"--seed", "5",        "--iterations",
                                              "2000",   "--format", "json"};
    std::vector<std::string> allArgs = {"drivers", file, "--scenario", "all"};
    allArgs.insert(allArgs.end(), options.begin(), options.end());
    const CliRun all = Run(allArgs);
    // One refused scenario is enough for code 1, although the other three are still simulated and
    // printed.
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(Count(all.out, "\"refused\": false"), 3u);
    EXPECT_EQ(all.err, "korva-cli: scenario 2 was not simulated: Blank value: Currency Low\n");
    // The refused scenario keeps its block, with nulls and the outcome "unavailable", so a reader
    // of the JSON still finds it by number.
    EXPECT_NE(ScenarioBlock(all.out, 2)
                  .find("\"prices\": null,\n      \"affordable_purchase_price\": "
                        "null,\n      \"affordable_outcome\": \"unavailable\""),
              std::string::npos)
        << all.out;
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::string> oneArgs = {"drivers", file, "--scenario", std::to_string(n)};
        oneArgs.insert(oneArgs.end(), options.begin(), options.end());
        const CliRun one = Run(oneArgs);
        EXPECT_EQ(one.code, n == 2 ? 1 : 0) << one.err;
        // Two missing blocks would compare equal in the next check, so a missing one is ruled out
        // first.
        EXPECT_NE(ScenarioBlock(one.out, n), "(no block)");
        EXPECT_EQ(ScenarioBlock(all.out, n), ScenarioBlock(one.out, n)) << n;
    }
}

TEST_F(DriversCommand, BadArgumentsAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are compared as the beginning of the error text, so some stop short of its end.
    // --below and --quantiles are options of `simulate` and must be unknown here. 101 and 7 lie
    // just beyond the ranges 0 to 100 and 1 to 6.
    const Case cases[] = {
        {{"drivers"}, "korva-cli drivers: which data file?\n"},
        {{"drivers", file, file}, "korva-cli drivers: only one data file"},
        {{"drivers", file, "--iterations", "1500"},
         "korva-cli drivers: --iterations must be a positive multiple of 1000 up to 10000000, "
         "not \"1500\""},
        {{"drivers", file, "--scenario", "7"},
         "korva-cli drivers: --scenario must be 1 to 6 or all, not \"7\""},
        {{"drivers", file, "--format", "xml"},
         "korva-cli drivers: --format must be text or json, not \"xml\""},
        {{"drivers", file, "--seed", "-1"}, "korva-cli drivers: --seed must be a whole number"},
        {{"drivers", file, "--probability", "101"},
         "korva-cli drivers: --probability must be a probability in percent from 0 to 100, not "
         "\"101\""},
        {{"drivers", file, "--probability=x"}, "korva-cli drivers: --probability must be"},
        {{"drivers", file, "--probability"}, "korva-cli drivers: --probability needs a value"},
        {{"drivers", file, "--below", "5"}, "korva-cli drivers: unknown option \"--below\""},
        {{"drivers", file, "--quantiles"}, "korva-cli drivers: unknown option \"--quantiles\""},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.args);
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : "no file");
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        // What follows the first newline must be exactly the hint. If there were no newline, npos
        // + 1 would wrap to 0 and the whole text would be compared, which fails as well.
        EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Try 'korva-cli drivers --help'.\n");
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(DriversCommand, UnreadableFileFails) {
    // Nothing in this test creates the file. The command line itself is well formed, so the code
    // is 1 and not the 2 of a usage error; the wording of the message is left open.
    const CliRun missing = Run({"drivers", (dir / "none.krv").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_TRUE(missing.out.empty());
}

} // namespace
