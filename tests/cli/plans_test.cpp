// Runs `korva-cli plans` and `korva-cli report plans` as a user would and checks their output
// against the same runs and plans evaluated in process.
#include "cli_process.h"
#include "data/marketing_plan.h"
#include "data/plans_part.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/plans_view.h"
#include "evaluation/run_inputs.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace korva;
using test::CliRun;
using test::Count;
using test::RoundTrip;
using test::ScenarioBlock;

// The plan lines of a scenario's JSON block, read back: per line each key with its value as
// written ("hedge", "50", "398.37...").
std::vector<std::map<std::string, std::string>> ParsedPlanLines(const std::string& block) {
    std::vector<std::map<std::string, std::string>> lines;
    const auto list = block.find("\"plans\": [");
    // A block without the list, such as one with nulls in its place, gives no lines, and the
    // caller's comparison of sizes reports it.
    if (list == std::string::npos)
        return lines;
    // The first ']' ends the list, which holds as long as the plan objects contain no array of
    // their own.
    const auto listEnd = block.find(']', list);
    // When there are no more braces, find gives npos, which is not below listEnd, so the loop
    // ends. A brace after the list ends it the same way.
    for (auto open = block.find('{', list); open < listEnd; open = block.find('{', open + 1)) {
        const auto close = block.find('}', open);
        std::map<std::string, std::string> fields;
        std::istringstream pairs(block.substr(open + 1, close - open - 1));
        // Splitting at commas is enough because a plan is a flat object whose values contain no
        // comma.
        for (std::string pair; std::getline(pairs, pair, ',');) {
            const auto colon = pair.find(':');
            // Takes blanks and quotes off both ends, so "\"kind\": \"hedge\"" becomes the key kind
            // with the value hedge, and a number keeps its digits as written.
            auto trim = [](std::string text) {
                const auto first = text.find_first_not_of(" \"");
                const auto last = text.find_last_not_of(" \"");
                // For text of nothing but blanks and quotes, `first` is npos and substr would
                // throw, so it gives an empty string.
                return first == std::string::npos ? std::string()
                                                  : text.substr(first, last - first + 1);
            };
            fields[trim(pair.substr(0, colon))] = trim(pair.substr(colon + 1));
        }
        lines.push_back(fields);
    }
    return lines;
}

// The lines the command wrote are the lines evaluated in process: the plan, then each figure
// read back to the same double.
void ExpectSameLines(const std::string& block, const std::vector<PlanOutcome>& expected) {
    const auto lines = ParsedPlanLines(block);
    // The loop indexes both vectors with the same i, so it may not start unless they are equally
    // long. The assertion leaves this function only; the calling test goes on.
    ASSERT_EQ(lines.size(), expected.size()) << block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const PlanOutcome& line = expected[i];
        auto number = [&](const char* key) {
            const auto it = lines[i].find(key);
            // A missing key becomes NaN, which is equal to nothing, so the comparison that uses it
            // fails under its own name instead of throwing. The comparisons are exact, with no
            // tolerance, so the command has to write enough digits to restore the double.
            return it == lines[i].end() ? std::nan("") : std::stod(it->second);
        };
        EXPECT_EQ(lines[i].at("kind"), PlanKindKey(line.plan.kind));
        EXPECT_EQ(number("share_percent"), line.plan.sharePercent);
        if (line.plan.kind != PlanKind::None) {
            EXPECT_EQ(number("price"), line.plan.price);
            EXPECT_EQ(number("cost"), line.plan.cost);
        } else {
            EXPECT_EQ(lines[i].count("price"), 0u) << "the unhedged line has no price";
        }
        EXPECT_EQ(number("mean_profit"), line.meanProfit);
        EXPECT_EQ(number("sd_profit"), line.sdProfit);
        EXPECT_EQ(number("mean_roe"), line.meanRoe);
        EXPECT_EQ(number("sd_roe"), line.sdRoe);
        EXPECT_EQ(number("loss_percent"), line.lossPercent);
        EXPECT_EQ(number("break_even_failure_percent"), line.breakEvenFailurePercent);
        EXPECT_EQ(number("below_percent"), line.belowPercent);
        EXPECT_EQ(number("roe_at_probability"), line.roeAtProbability);
        // Kind, share and the eight figures make 10 keys; price and cost make 12 for a real plan.
        // An additional key in the output would go unchecked above and is caught here.
        EXPECT_EQ(lines[i].size(), line.plan.kind == PlanKind::None ? 10u : 12u);
    }
}

// Fixture for comparing the command with the same work done in this process. A test that needs its
// own data calls WriteFile first, since both the command and RunInProcess read `file` from disk.
// RunInProcess leaves its runs in `workspace`, where the plans can then be evaluated for
// comparison with the output.
class PlansCommand : public test::CliProcessTest {
protected:
    PlansCommand() : CliProcessTest("korva_plans_test_") {}

    // The data file with scenario 3 in Canadian price mode and `plans` kept after the tables.
    void WriteFile(const PlanBook& plans, bool canadianThird = false) {
        RecordSet scenarios = CreateScenarioTable();
        // Scenario 3 is changed only on request; tests that want four scenarios priced on futures
        // leave it alone.
        if (canadianThird) {
            scenarios.setRecNo(3);
            scenarios.edit();
            scenarios.field("CanadianPrice").setString("2");
            scenarios.post();
        }
        const std::vector<std::uint8_t> bytes =
            WriteScenarioFile(CreateRationTable(), scenarios, plans);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before a command is started. Truncating removes the rest of a longer earlier file.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The scenarios run in this process as the command runs them, with the file's plans.
    void RunInProcess(const std::vector<int>& numbers, std::uint32_t seed, int iterations) {
        std::vector<std::uint8_t> bytes;
        {
            // The inner scope closes the file as soon as its bytes are read.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ScenarioFileContent content = ReadScenarioFile(bytes);
        // The plans must be copied out before the next line moves `content` away.
        workspace.plans() = content.plans;
        ApplyScenarioFile(std::move(content), workspace.rations(), workspace.scenarios());
        SimulationOptions options;
        // Seed and iterations have to be those of the command being checked; with others the
        // figures would not agree.
        options.seed = seed;
        options.iterations = iterations;
        CollectingPrompts prompts;
        PlainProgressDisplay bar;
        for (const int n : numbers) {
            workspace.scenarios().setRecNo(n);
            // A failed assertion leaves this helper but not the test, which is why the callers
            // wrap it in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options)) << n;
        }
    }

    std::string Tool(const std::string& command) {
        const std::filesystem::path out = dir / "tool.txt";
        // The command goes through the shell, so callers quote the paths they put in it. Its
        // output goes to a file in the test's directory that the next call overwrites, and its
        // error output is dropped.
        const int status =
            std::system((command + " >" + test::ShellQuote(out.string()) + " 2>/dev/null").c_str());
        EXPECT_EQ(status, 0) << command;
        return test::ReadAll(out);
    }

    // Must stay above `workspace`: members are built in the order they are declared, and the
    // workspace is built from the clock.
    SteadyClock clock;
    Workspace workspace{clock};
};

// Without --plan a scenario gets its modes' plans with their defaults; the lines are the ones
// evaluated in process, and the unhedged line is the run `simulate` prints, digit for digit.
TEST_F(PlansCommand, JsonIsThePlansOfTheSameRunInProcess) {
    const CliRun run = Run({"plans", file, "--scenario", "1", "--seed", "42", "--iterations",
                            "3000", "--probability", "12.5", "--below", "150", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("{\n  \"seed\": 42,\n  \"iterations\": 3000,\n  \"probability\": "
                            "12.5,\n  \"below\": 150,\n  \"scenarios\": [\n    {\n      "
                            "\"scenario\": 1,\n      \"seed\": 42,\n      \"description\": "
                            "\"Scenario 1\",\n      \"refused\": false,",
                            0),
              0u)
        << run.out;
    // --scenario 1 leaves the other scenarios out altogether.
    EXPECT_EQ(Count(run.out, "\"scenario\": "), 1u);

    ASSERT_NO_FATAL_FAILURE(RunInProcess({1}, 42u, 3000));
    // The two numbers are the --probability and --below of the command line above.
    const std::optional<ScenarioPlans> plans = PlansOfScenario(workspace, 1, {12.5, 150.0});
    ASSERT_TRUE(plans);
    // The unhedged run, then the hedge and the put that go with a futures scenario. The indexes 1
    // and 2 below rely on this count.
    ASSERT_EQ(plans->lines.size(), 3u);
    EXPECT_NE(run.out.find("\"price_mode\": \"futures\",\n      \"plans\": ["), std::string::npos);
    ExpectSameLines(ScenarioBlock(run.out, 1), plans->lines);
    EXPECT_EQ(plans->lines[1].plan.kind, PlanKind::Hedge);
    EXPECT_EQ(plans->lines[2].plan.kind, PlanKind::Put);

    // The same scenario, seed and iterations, so the means that `simulate` prints belong to the
    // run under the unhedged line.
    const CliRun simulated = Run({"simulate", file, "--scenario", "1", "--seed", "42",
                                  "--iterations", "3000", "--format", "json"});
    ASSERT_EQ(simulated.code, 0) << simulated.err;
    // outputMean: break-even, cost of gain, profit, ROI, ROE.
    const auto at = simulated.out.find("\"outputMean\": [");
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> means;
    // 15 is the length of "\"outputMean\": [", so the text starts at the first number; taking 15
    // off the count as well ends it just before the bracket.
    std::string rest = simulated.out.substr(at + 15, simulated.out.find(']', at) - at - 15);
    // Cuts a number off the front at each ", ". The last has no separator after it and is added
    // once the loop is done.
    for (std::size_t comma; (comma = rest.find(", ")) != std::string::npos;
         rest.erase(0, comma + 2)) {
        means.push_back(rest.substr(0, comma));
    }
    means.push_back(rest);
    // With five values, index 2 is the profit and index 4 the ROE, in the order noted above.
    ASSERT_EQ(means.size(), 5u);
    const auto none = run.out.find("{\"kind\": \"none\"");
    ASSERT_NE(none, std::string::npos);
    const std::string unhedged = run.out.substr(none, run.out.find('}', none) - none);
    // The means are compared as text, not as numbers, so both commands must print the same digits.
    // The comma at the end keeps a longer number that begins the same from passing.
    EXPECT_NE(unhedged.find("\"mean_profit\": " + means[2] + ","), std::string::npos) << unhedged;
    EXPECT_NE(unhedged.find("\"mean_roe\": " + means[4] + ","), std::string::npos) << unhedged;
}

// --plan gives every chosen scenario exactly those plans, in their order, after the unhedged run.
TEST_F(PlansCommand, GivenPlansAreEvaluatedForEveryScenario) {
    // The plans are given both as a separate word and after "=", and the last hedge leaves out its
    // optional commission.
    const CliRun run =
        Run({"plans", file, "--seed", "5", "--iterations", "1000", "--plan", "put:25:1.05:0.03",
             "--plan=hedge:100:1.1:0.001", "--plan", "hedge:40:0.95", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Count(run.out, "\"refused\": false"), 4u);
    // Four scenarios with the unhedged line and three plans each: 4 x 4 = 16.
    EXPECT_EQ(Count(run.out, "{\"kind\": "), 16u);

    ASSERT_NO_FATAL_FAILURE(RunInProcess({1, 2, 3, 4}, 5u, 1000));
    // The same plans in the order given, with the omitted commission as 0. The two hedges stay
    // separate lines, so plans of one kind are not merged.
    const std::vector<MarketingPlan> given = {{PlanKind::Put, 25, 1.05, 0.03},
                                              {PlanKind::Hedge, 100, 1.1, 0.001},
                                              {PlanKind::Hedge, 40, 0.95, 0}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // The empty braces take the default probability and limit, matching a command line that
        // sets neither.
        const PlansAnswer answer = PlansOfScenario(workspace, n, given, {});
        ASSERT_TRUE(answer.plans) << answer.problem;
        ExpectSameLines(ScenarioBlock(run.out, n), answer.plans->lines);
    }
}

// The plans kept in the data file are the scenario's own; a kind not kept takes its defaults.
// The text shows each plan's parameters and the lines side by side, as the window words them.
TEST_F(PlansCommand, PlansKeptInTheFileAreUsed) {
    // Scenario 1 keeps a put but no hedge, and scenario 3 a floor but no forward contract, so each
    // shows one kept plan beside one default.
    PlanBook kept;
    kept.set(1, {PlanKind::Put, 80, 1.0, 0.03});
    kept.set(3, {PlanKind::Floor, 100, 1.25, 0.02});
    WriteFile(kept, true);
    const CliRun run =
        Run({"plans", file, "--scenario", "1", "--seed", "9", "--iterations", "1000"});
    ASSERT_EQ(run.code, 0) << run.err;

    ASSERT_NO_FATAL_FAILURE(RunInProcess({1}, 9u, 1000));
    const std::optional<ScenarioPlans> plans = PlansOfScenario(workspace, 1, {});
    ASSERT_TRUE(plans);
    // Makes sure that the plan survived being written and read back before the texts made from it
    // are used as the expected ones.
    ASSERT_EQ(plans->lines[2].plan, (MarketingPlan{PlanKind::Put, 80, 1.0, 0.03}));
    const FormatSettings format;
    const auto unhedged = PlanFigureTexts(plans->lines[0], format);
    const auto hedge = PlanFigureTexts(plans->lines[1], format);
    const auto put = PlanFigureTexts(plans->lines[2], format);
    // The hedge's text is taken from the plan, since its defaults are not fixed here. The put's is
    // spelled out, which fixes the wording and the four decimals: 1.0 is shown as US$1.0000/lb.
    const std::string expected =
        "Scenario 1: Scenario 1\n  Seed 9, 1,000 iterations\n  Futures hedge: " +
        PlanParametersText(plans->lines[1].plan) +
        "\n  Put option floor: 80 % with strike US$1.0000/lb, premium US$0.0300/lb\n\n";
    EXPECT_EQ(run.out.rfind(expected, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Unhedged run  Futures hedge  Put option floor\n"), std::string::npos);
    // Each figure's row: its caption, then the lines' figures in their order.
    for (const auto& [caption, figure] :
         {std::pair{"Mean ROE", 1}, std::pair{"Chance of failing to break even", 3},
          std::pair{"ROE at 10 % probability", 5}}) {
        const auto row = run.out.find("\n  " + std::string(caption) + " ");
        ASSERT_NE(row, std::string::npos) << caption;
        // `row` is at the newline before the caption, so the search for the end starts one further
        // on; from `row` itself it would find that same newline.
        const std::string line = run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1);
        const auto f = static_cast<std::size_t>(figure);
        const auto a = line.find(" " + unhedged[f] + " ");
        // Starting after `a` requires the hedge's figure to stand to the right of the unhedged
        // one, even when both read the same.
        const auto b = line.find(" " + hedge[f] + " ", a + 1);
        ASSERT_NE(a, std::string::npos) << line;
        ASSERT_NE(b, std::string::npos) << line;
        // The put is the last column and nothing follows it, so it is compared with the end of the
        // line. The space before it is included so that a longer figure with the same ending does
        // not pass.
        EXPECT_EQ(line.substr(line.size() - put[f].size() - 1), " " + put[f]) << line;
    }
    // Neither option was given, so 10 % and 20 % are the defaults.
    EXPECT_NE(run.out.find("\nIterations: 1000\nProbability: 10 %\nBelow: 20 %\nSeed: 9 (every "
                           "scenario)\n"),
              std::string::npos)
        << run.out;

    // The Canadian scenario's own floor, in JSON.
    const CliRun canadian =
        Run({"plans", file, "--scenario", "3", "--iterations", "1000", "--format", "json"});
    ASSERT_EQ(canadian.code, 0) << canadian.err;
    EXPECT_NE(canadian.out.find("\"price_mode\": \"canadian\""), std::string::npos);
    EXPECT_NE(canadian.out.find("{\"kind\": \"floor\", \"share_percent\": 100, \"price\": 1.25, "
                                "\"cost\": 0.02, \"mean_profit\": "),
              std::string::npos)
        << canadian.out;
    // The file keeps no forward contract for scenario 3, so it appears once, with the default
    // share of 50.
    EXPECT_EQ(Count(canadian.out, "{\"kind\": \"forward\", \"share_percent\": 50,"), 1u);
}

// A plan that cannot be read, or that does not fit a chosen scenario's price mode, stops the
// command with its name and prints no results.
TEST_F(PlansCommand, BadPlansAreUsageErrorsNamingThem) {
    // No plans are kept, and scenario 3 is Canadian while the others stay on futures, so that both
    // kinds of misfit can be tested.
    WriteFile({}, true);
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The first two cannot be read: an unknown kind, and a put without its premium.
    // "hedge:150:1.1" can be read, but 150 is above the 100 a share may reach. The last case names
    // no scenario, so the hedge fits 1 and 2 and is stopped at 3.
    const Case cases[] = {
        {{"--plan", "swap:50:1"},
         "korva-cli plans: The plan \"swap:50:1\" is not one of hedge:H:F0[:C], put:H:K:P, "
         "forward:H:P0 or floor:H:K:P.\n"},
        {{"--plan", "put:50:1.1"},
         "korva-cli plans: The plan \"put:50:1.1\" must be written "
         "put:H:K:P.\n"},
        {{"--plan=hedge:150:1.1"},
         "korva-cli plans: The plan \"hedge:150:1.1\" cannot be used. The share covered by the "
         "futures hedge must be a number from 0 to 100.\n"},
        {{"--plan"}, "korva-cli plans: --plan needs a value\n"},
        {{"--below", "x"}, "korva-cli plans: --below must be"},
        {{"--scenario", "1", "--plan", "forward:50:1.3"},
         "korva-cli plans: The forward contract does not fit scenario 1, which is priced on "
         "cattle futures.\n"},
        {{"--plan", "hedge:50:1.1"},
         "korva-cli plans: The futures hedge does not fit scenario 3, which is priced in Canadian "
         "dollars.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> args = {"plans", file, "--iterations", "1000"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Run(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Try 'korva-cli plans --help'.\n");
        // Nothing may be printed even for the scenarios the plan does fit, so the plans have to be
        // checked before results are written.
        EXPECT_EQ(run.out, "");
    }
}

// `report plans` prints the plans of the seeded runs, the file's own among them, into a PDF.
TEST_F(PlansCommand, ReportPrintsThePlansOfTheSeededRuns) {
    // The shell finds both tools or gives a status other than 0. On a machine without them the
    // test is skipped, since that says nothing about the report.
    if (std::system("{ command -v pdfinfo && command -v pdftotext; } >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    }
    PlanBook kept;
    kept.set(2, {PlanKind::Hedge, 75, 1.125, 0.004});
    // Scenario 3 is left on futures here, so the four scenarios get the same kinds of plan.
    WriteFile(kept);
    const std::string pdf = (dir / "plans.pdf").string();
    const CliRun run =
        Run({"report", "plans", file, "--pdf", pdf, "--seed", "2008", "--below", "150"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string info = Tool("pdfinfo " + test::ShellQuote(pdf));
    EXPECT_NE(info.find("Title:           Marketing Plans - scenarios\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    // 612 x 792 points is US Letter: 8.5 and 11 inches at 72 points to the inch.
    EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
    // -layout keeps the words of a table row on one line, and the final "-" sends the text to
    // standard output, where Tool picks it up.
    const std::string text = Tool("pdftotext -layout " + test::ShellQuote(pdf) + " -");

    // The report was given no number of iterations, so this run must use the program's default;
    // the heading checked below shows it as 10,000.
    ASSERT_NO_FATAL_FAILURE(RunInProcess({1, 2, 3, 4}, 2008u, kDefaultIterations));
    // 10 is the default probability, as none was given, and 150 is the --below from the command
    // line.
    const std::vector<ScenarioPlans> all = CollectPlans(workspace, {10.0, 150.0});
    ASSERT_EQ(all.size(), 4u);
    for (const ScenarioPlans& plans : all) {
        SCOPED_TRACE(plans.scenario);
        EXPECT_NE(text.find(RunHeading(plans.scenario, plans.inputsChanged) + plans.description),
                  std::string::npos);
        for (const PlanOutcome& line : plans.lines) {
            // The text is looked for anywhere in the PDF: this shows that the figure was printed,
            // not in which column or on which page.
            EXPECT_NE(text.find(PlanParametersText(line.plan)), std::string::npos)
                << PlanParametersText(line.plan);
            for (const std::string& figure : PlanFigureTexts(line, FormatSettings())) {
                EXPECT_NE(text.find(figure), std::string::npos) << figure;
            }
        }
    }
    // Written out by hand, unlike the texts above, so a fault in PlanParametersText would show.
    // The commission kept as 0.004 is printed with four decimals, 0.0040.
    EXPECT_NE(text.find("75 % at US$1.1250/lb, commission US$0.0040/lb"), std::string::npos);
    EXPECT_NE(text.find("Seed 2008, 10,000 iterations"), std::string::npos);
    EXPECT_NE(text.find("150 %"), std::string::npos);
    EXPECT_NE(text.find("Annualized Return on Equity (ROE)"), std::string::npos);
}

// The text of `key` in a JSON object written one string per key: "13": "24.61%".
std::string JsonText(const std::string& json, const std::string& key) {
    const std::string start = "\"" + key + "\": \"";
    const auto at = json.find(start);
    if (at == std::string::npos) {
        // The text names the missing key, so a failed comparison with a figure says what was not
        // found.
        return "(no " + key + ")";
    }
    const auto from = at + start.size();
    // The value ends at the next quote, so it must not contain an escaped one. For the key 13 in
    // the example this gives 24.61%.
    return json.substr(from, json.find('"', from) - from);
}

// The figures of the text output's row that begins with `caption`, as printed.
std::vector<std::string> TextRow(const std::string& out, std::size_t from,
                                 const std::string& caption) {
    // `from` lets a caller start at one scenario's heading, since the captions come back in each
    // scenario. The two spaces after the caption are the column gap and keep a longer caption from
    // matching.
    const auto row = out.find("\n  " + caption + "  ", from);
    if (row == std::string::npos) {
        // No figures at all, which the caller's check of the size turns into a failure before it
        // reads the first one.
        return {};
    }
    // The 3 passes the newline and the two spaces of indentation. The same 3 and the caption's
    // length are taken off the count, so the text ends at the end of the row.
    const std::string line =
        out.substr(row + 3 + caption.size(), out.find('\n', row + 1) - row - 3 - caption.size());
    std::vector<std::string> figures;
    std::istringstream words(line);
    // Splitting at blanks gives one word per column as long as a figure has no space in it, as in
    // "24.61%".
    for (std::string word; words >> word;) {
        figures.push_back(word);
    }
    return figures;
}

// The analysis window and the plans answer the same three questions of the same run: the
// unhedged line says what the analysis table's rows 13 to 15 say, to the printed digit.
TEST_F(PlansCommand, TheUnhedgedLineAnswersAsTheAnalysisTablePrintsIt) {
    // No --iterations, so both commands use their default. The 25 and the 180 appear again in the
    // captions searched for below and must be changed together with them.
    const std::vector<std::string> common = {file, "--seed",  "2008", "--probability",
                                             "25", "--below", "180"};
    // Puts the command's name first, then the shared words, so the two runs differ in nothing but
    // the command and the output format.
    auto args = [&](const char* command, std::vector<std::string> more) {
        std::vector<std::string> all = {command};
        all.insert(all.end(), common.begin(), common.end());
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const CliRun simulate = Run(args("simulate", {"--format", "json"}));
    ASSERT_EQ(simulate.code, 0) << simulate.err;
    const CliRun plans = Run(args("plans", {}));
    ASSERT_EQ(plans.code, 0) << plans.err;
    for (int n = 1; n <= 4; ++n) {
        const std::string analysis = ScenarioBlock(simulate.out, n);
        // The colon belongs to the heading of a scenario's block; its rows are searched for from
        // there on.
        const auto block = plans.out.find("Scenario " + std::to_string(n) + ": ");
        ASSERT_NE(block, std::string::npos) << plans.out;
        for (const auto& [caption, row] : {std::pair{"ROE at 25 % probability", "13"},
                                           std::pair{"Chance of failing to break even", "14"},
                                           std::pair{"Chance of ROE below 180 %", "15"}}) {
            const std::vector<std::string> figures = TextRow(plans.out, block, caption);
            // The unhedged run and the two plans of a futures scenario give three columns.
            ASSERT_EQ(figures.size(), 3u) << caption << " of scenario " << n << "\n" << plans.out;
            // The first column is the unhedged run. Both sides are compared as printed, so the two
            // commands must also round and format alike.
            EXPECT_EQ(figures[0], JsonText(analysis, row)) << "scenario " << n << ", " << caption;
        }
    }
}

} // namespace
