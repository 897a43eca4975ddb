/*
 * Reads the command line shared by the commands that simulate, runs the chosen scenarios together
 * and writes the common pieces of their JSON. ParseRunArguments fills a RunArguments, handling the
 * shared options itself and passing a command's own to its hooks; RunScenarios turns that into one
 * outcome per scenario. The JSON writers leave their objects open, so the caller has to add its
 * own keys and closing braces between and after them.
 */
#include "cli/run_arguments.h"

#include "cli/command.h"
#include "cli/json_dump.h"
#include "cli/progress_line.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "evaluation/run_side_by_side.h"
#include "ports/progress_display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace korva::cli {

namespace {

// Decides whether ParseRunArguments handles an option itself or gives it to the hooks. An option
// added to TakeRunOption must be listed here too, or it never gets there.
bool IsRunOption(std::string_view name) {
    for (const OptionHelp& option :
         {kScenarioOption, kSeedOption, kIterationsOption, kFormatOption, kQuietOption}) {
        if (option.name == name) {
            return true;
        }
    }
    return false;
}

bool TakeRunOption(const std::string& option, const std::string& value, RunArguments& arguments,
                   std::string_view command, std::ostream& err) {
    if (option == "--scenario") {
        if (value == "all") {
            // No number means every scenario with a purchase date, which is how ScenariosToRun
            // reads it.
            arguments.scenario.reset();
            return true;
        }
        const auto n = ParseWhole<int>(value);
        // The message writes the upper bound as a plain 6, so a change of ScenarioColumns must
        // change that text too.
        if (!n || *n < 1 || *n > AnalysisTable::ScenarioColumns) {
            err << "korva-cli " << command << ": --scenario must be 1 to 6 or all, not \"" << value
                << "\"\n";
            return false;
        }
        arguments.scenario = *n;
    } else if (option == "--seed") {
        const auto seed = ParseWhole<std::uint32_t>(value);
        if (!seed) {
            err << "korva-cli " << command
                << ": --seed must be a whole number from 0 to 4294967295, not \"" << value
                << "\"\n";
            return false;
        }
        arguments.seed = *seed;
    } else if (option == "--iterations") {
        const auto m = ParseWhole<long long>(value);
        // The number is read as long long and held to kMaxIterations before the cast below, so it
        // always fits an int.
        if (!m || !IsIterationCount(*m) || *m > kMaxIterations) {
            err << "korva-cli " << command
                << ": --iterations must be a positive multiple of 1000 up to " << kMaxIterations
                << ", not \"" << value << "\"\n";
            return false;
        }
        arguments.iterations = static_cast<int>(*m);
    } else if (option == "--format") {
        if (value != "text" && value != "json") {
            err << "korva-cli " << command << ": --format must be text or json, not \"" << value
                << "\"\n";
            return false;
        }
        arguments.json = value == "json";
    } else if (option == "--quiet") {
        arguments.quiet = true;
    }
    return true;
}

} // namespace

std::optional<RunArguments> ParseRunArguments(const std::vector<std::string>& args,
                                              std::string_view command,
                                              std::span<const OptionHelp> options,
                                              const RunOptionHooks& hooks, std::ostream& err) {
    RunArguments arguments;
    // A flag of its own, because an empty word also counts as the data file and would leave
    // arguments.file looking unset.
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.empty() || word.front() != '-') {
            if (haveFile) {
                err << "korva-cli " << command << ": only one data file, not also \"" << word
                    << "\"\n";
                return std::nullopt;
            }
            arguments.file = word;
            haveFile = true;
            continue;
        }
        const std::optional<GivenOption> given = TakeOption(args, i, options, command, err);
        if (!given) {
            return std::nullopt;
        }
        const std::string name(given->option->name);
        bool taken = true;
        if (IsRunOption(name)) {
            // An option whose help names no value is a switch. When the command has set no hook
            // for it, the option is accepted and has no effect.
            taken = TakeRunOption(name, given->value, arguments, command, err);
        } else if (given->option->value.empty()) {
            if (hooks.takeSwitch) {
                hooks.takeSwitch(name);
            }
        } else if (hooks.takeValue) {
            taken = hooks.takeValue(name, given->value, err);
        }
        if (!taken) {
            return std::nullopt;
        }
    }
    if (!haveFile) {
        err << "korva-cli " << command << ": which data file?\n";
        return std::nullopt;
    }
    return arguments;
}

std::vector<int> ScenariosToRun(const RunArguments& arguments, const RecordSet& scenarios) {
    // A scenario asked for by number is passed on without looking at its purchase date; the date
    // only decides which ones run by default.
    if (arguments.scenario) {
        return {*arguments.scenario};
    }
    return ScenariosWithPurchaseDate(scenarios);
}

std::vector<ScenarioRunOutcome> RunScenarios(Workspace& workspace, const RunArguments& arguments,
                                             CommandIo io) {
    SimulationOptions options;
    options.iterations = arguments.iterations;
    options.seed = arguments.seed;
    PlainProgressDisplay statusBar;
    // What each scenario shows is collected and written in their order.
    const std::vector<int> numbers = ScenariosToRun(arguments, workspace.scenarios());
    // Sized once and never grown, because `toRun` keeps pointers to the elements. Each scenario
    // collects into its own entry, so messages of runs side by side do not mix.
    std::vector<CollectingPrompts> prompts(numbers.size());
    ProgressLine progress(io.err, io.clock, io.errIsTerminal && !arguments.quiet, numbers);
    std::vector<ScenarioToRun> toRun;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        toRun.push_back({numbers[i], &prompts[i], &progress.scenarioProgress(i)});
    }
    // The flags are read by position: ran[i], prompts[i] and numbers[i] belong to the same
    // scenario.
    const std::vector<bool> ran = RunSimulationsSideBySide(workspace, toRun, statusBar, options);
    progress.finish(); // before anything else is said on the error stream

    std::vector<ScenarioRunOutcome> outcomes;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ScenarioRunOutcome outcome;
        outcome.scenario = numbers[i];
        outcome.refused = !ran[i];
        outcome.messages = prompts[i].messages;
        // A scenario that ran reports the seed kept with its result, which is known even when no
        // --seed was given. A refused one has no result from this run, so it reports the seed
        // asked for, or none.
        outcome.seed = outcome.refused ? arguments.seed
                                       : std::optional(workspace.results().slot(numbers[i]).seed);
        if (outcome.refused) {
            // The last message shown is taken as the reason, with a plain word in its place when
            // there was none.
            const std::string why =
                outcome.messages.empty() ? std::string("refused") : outcome.messages.back().text;
            io.err << "korva-cli: scenario " << outcome.scenario << " was not simulated: " << why
                   << '\n';
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// JSON has no notation for infinity or NaN, hence the null. The shortest form of a double is far
// below 64 characters, so the conversion result needs no error check; 0.1 gives 0.1 and 10.0 gives
// 10.
std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value); // round trip
    return std::string(buffer, written.ptr);
}

void WriteJsonRunHead(std::ostream& out, const RunArguments& run) {
    out << "{\n  \"seed\": " << (run.seed ? std::to_string(*run.seed) : "null")
        << ",\n  \"iterations\": " << run.iterations;
}

// The caller has written the opening bracket. With no scenarios the array closes on the same line
// as [], otherwise on a line of its own below the last object.
void CloseJsonScenarios(std::ostream& out, std::size_t count) {
    out << (count == 0 ? "]" : "\n  ]");
}

void WriteScenarioJsonHead(std::ostream& out, const ScenarioRunOutcome& run,
                           const RecordSet& scenarios, bool first) {
    // A null description is written as null without quotes, so a reader can tell it from text.
    const ConstField description = scenarios.fieldAt(run.scenario, scenario::Description);
    out << (first ? "" : ",") << "\n    {\n      \"scenario\": " << run.scenario
        << ",\n      \"seed\": " << (run.seed ? std::to_string(*run.seed) : "null")
        << ",\n      \"description\": "
        << (description.isNull() ? std::string("null") : JsonString(description.asString()))
        << ",\n      \"refused\": " << (run.refused ? "true" : "false")
        << ",\n      \"messages\": [";
    for (std::size_t i = 0; i < run.messages.size(); ++i) {
        out << (i > 0 ? ", " : "") << "{\"title\": " << JsonString(run.messages[i].title)
            << ", \"text\": " << JsonString(run.messages[i].text) << '}';
    }
    out << ']';
}

} // namespace korva::cli
