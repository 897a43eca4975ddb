/*
 * Simulates scenarios of a data file and prints the results as an aligned text table or as one
 * JSON document. RunSimulateCommand reads the arguments, loads the file into a Workspace, sets the
 * two questions, runs the scenarios and copies their output statistics into ScenarioRun objects.
 * WriteJson or WriteText then combines those with what the same Workspace holds: records, analysis
 * cells and result slots. A refused scenario keeps its place in the output and turns the exit
 * status into a failure.
 */
#include "cli/simulate_command.h"

#include "cli/data_file_io.h"
#include "cli/json_dump.h"
#include "cli/run_arguments.h"
#include "cli/text_table.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korva::cli {

namespace {

// First and last analysis table row to print, both included. The JSON uses these row numbers as
// its keys, "3" to "15", so moving the range changes what readers of that output find.
constexpr int kFirstRow = 3;
constexpr int kLastRow = 15;
// Each name serves twice: to look up the scenario's field and as the key in the JSON.
const char* const kResultFields[] = {"BreakEven", "COG", "Profit", "ROI", "ROE", "SDROE"};

constexpr OptionHelp kQuantilesOption{
    "--quantiles", "",
    "also print each scenario's 1000-point profiles of the profit and of the ROE (a "
    "tab-separated block in text; default: not printed)"};

// The parser and the help both take this list, so an option added here is accepted and explained
// together. It still needs handling in ParseArguments if it is not one of the shared run options.
constexpr OptionHelp kSimulateOptions[] = {kScenarioOption, kSeedOption,      kIterationsOption,
                                           kFormatOption,   kQuantilesOption, kProbabilityOption,
                                           kBelowOption,    kQuietOption};

struct SimulateRequest {
    RunArguments run; // what every run command takes
    bool quantiles = false;
    QuestionNumbers questions;
};

// One scenario's outcome with the statistics only the JSON prints. They stay zero for a refused
// scenario, so `refused` has to be tested before they are used.
struct ScenarioRun : ScenarioRunOutcome {
    explicit ScenarioRun(ScenarioRunOutcome outcome) : ScenarioRunOutcome(std::move(outcome)) {}
    // The output statistics of this run.
    std::array<double, 5> outputMean{};
    std::array<double, 5> outputSD{};
};

// Reads the arguments; on a mistake says what was wrong on `err` and gives nothing.
std::optional<SimulateRequest> ParseArguments(const std::vector<std::string>& args,
                                              std::ostream& err) {
    SimulateRequest request;
    RunOptionHooks hooks;
    // The name is ignored, which holds only while --quantiles is the one switch in
    // kSimulateOptions that is not a shared run option. A second one would have to be told apart
    // here.
    hooks.takeSwitch = [&](const std::string&) { request.quantiles = true; }; // --quantiles
    hooks.takeValue = [&](const std::string& option, const std::string& value, std::ostream& e) {
        return TakeQuestionNumber(option, value, request.questions, "simulate", e);
    };
    const std::optional<RunArguments> arguments =
        ParseRunArguments(args, "simulate", kSimulateOptions, hooks, err);
    if (!arguments) {
        return std::nullopt;
    }
    // The hooks have already filled `quantiles` and `questions` during the parse, so only the
    // shared arguments remain to be copied.
    request.run = *arguments;
    return request;
}

// Writes values[first] to values[last], both included, so the caller can follow the array's own
// numbering: 0 to 4 for the five statistics, 1 to ProfilePointCount for the profiles, whose
// element 0 is not printed. The values 1.5 and 2 come out as [1.5, 2].
void WriteJsonArray(std::ostream& out, const double* values, int first, int last) {
    out << '[';
    for (int i = first; i <= last; ++i) {
        out << (i > first ? ", " : "") << JsonNumber(values[i]);
    }
    out << ']';
}

void WriteJson(std::ostream& out, const SimulateRequest& request, Workspace& workspace,
               const std::vector<ScenarioRun>& runs) {
    const RecordSet& scenarios = workspace.scenarios();
    WriteJsonRunHead(out, request.run);
    out << ",\n  \"scenarios\": [";
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ScenarioRun& run = runs[r];
        const int n = run.scenario;
        WriteScenarioJsonHead(out, run, scenarios, r == 0);
        for (const char* field : kResultFields) {
            const ConstField value = scenarios.fieldAt(n, field);
            // A refused scenario gives null whatever its record holds, so a number that is not
            // from this run is not shown as its result.
            out << ",\n      \"" << field << "\": "
                << (run.refused || value.isNull() ? "null" : JsonNumber(value.asDouble()));
        }
        out << ",\n      \"outputMean\": ";
        if (run.refused) {
            out << "null";
        } else {
            WriteJsonArray(out, run.outputMean.data(), 0, 4);
        }
        out << ",\n      \"outputSD\": ";
        if (run.refused) {
            out << "null";
        } else {
            WriteJsonArray(out, run.outputSD.data(), 0, 4);
        }
        out << ",\n      \"analysis\": {";
        for (int row = kFirstRow; row <= kLastRow; ++row) {
            out << (row > kFirstRow ? ", " : "") << '"' << row
                << "\": " << JsonString(workspace.analysis().cell(n, row));
        }
        out << '}';
        if (request.quantiles) {
            out << ",\n      \"profileProfit\": ";
            const SimulationResult& result = workspace.results().slot(n);
            WriteJsonArray(out, result.profileA.data(), 1, ProfilePointCount);
            out << ",\n      \"profileROE\": ";
            WriteJsonArray(out, result.profileB.data(), 1, ProfilePointCount);
        }
        out << "\n    }";
    }
    // The two questions every scenario's rows 13 and 15 answer.
    CloseJsonScenarios(out, runs.size());
    out << ",\n  \"probability\": " << JsonNumber(request.questions.probability)
        << ",\n  \"below\": " << JsonNumber(request.questions.below) << "\n}\n";
}

// The 1000-point profiles of profit and of ROE of every run, one line per point, tab-separated.
void WriteTextProfiles(std::ostream& out, const Workspace& workspace,
                       const std::vector<ScenarioRun>& runs) {
    out << "\nPoint";
    for (const ScenarioRun& run : runs) {
        out << "\tProfit " << run.scenario << "\tROE " << run.scenario;
    }
    out << '\n';
    for (std::size_t q = 1; q <= ProfilePointCount; ++q) {
        out << q;
        for (const ScenarioRun& run : runs) {
            // A refused run still writes both its tabs with nothing after them. Without these, the
            // values of the runs to its right would slide under the wrong headings.
            const bool ran = !run.refused;
            const SimulationResult& result = workspace.results().slot(run.scenario);
            out << '\t' << (ran ? JsonNumber(result.profileA[q]) : "") << '\t'
                << (ran ? JsonNumber(result.profileB[q]) : "");
        }
        out << '\n';
    }
}

// The analysis table's rows 3 to 15 with one column per scenario run, then the seeds and the
// messages the runs showed.
void WriteText(std::ostream& out, const SimulateRequest& request, const Workspace& workspace,
               const std::vector<ScenarioRun>& runs) {
    const AnalysisTable& table = workspace.analysis();
    // Every line needs one cell per run after its label, in the order of `runs`, or the columns no
    // longer match the header. The header's own label is blank.
    std::vector<std::vector<std::string>> lines; // label, then one text per run
    std::vector<std::string> header{""};
    for (const ScenarioRun& run : runs) {
        header.push_back("Scenario " + std::to_string(run.scenario));
    }
    lines.push_back(header);
    std::vector<std::string> descriptions{"Description"};
    for (const ScenarioRun& run : runs) {
        descriptions.push_back(
            workspace.scenarios().fieldAt(run.scenario, scenario::Description).asString());
    }
    lines.push_back(descriptions);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        std::vector<std::string> line{AnalysisRowLabel(table, row)};
        for (const ScenarioRun& run : runs) {
            // The word stands only in the first printed row; the rows below show whatever the
            // table's cells hold.
            line.push_back(run.refused && row == kFirstRow ? "refused"
                                                           : table.cell(run.scenario, row));
        }
        lines.push_back(line);
    }
    std::vector<std::string> seeds{"Seed"};
    for (const ScenarioRun& run : runs) {
        // Blank when the scenario was refused and no --seed was given, since no seed is known
        // then.
        seeds.push_back(run.seed ? std::to_string(*run.seed) : std::string());
    }
    lines.push_back(seeds);

    // The row names flush left, the scenarios' cells flush right.
    out << TextTable(lines, {Flush::Left});
    out << "\nIterations: " << request.run.iterations << '\n';
    // Text output prints the stored wording of the two numbers, while the JSON writes their
    // numeric values.
    out << "Probability: " << request.questions.probabilityText << " %\n";
    out << "Below: " << request.questions.belowText << " %\n";
    // Printed only for a seed that was asked for. Otherwise the table's Seed row is the place to
    // find what each scenario started from.
    if (request.run.seed) {
        out << "Seed: " << *request.run.seed << " (every scenario)\n";
    }
    for (const ScenarioRun& run : runs) {
        for (const auto& message : run.messages) {
            out << "Scenario " << run.scenario << ": " << message.title << ": " << message.text
                << '\n';
        }
    }
    if (request.quantiles) {
        WriteTextProfiles(out, workspace, runs);
    }
}

} // namespace

const CommandHelp kSimulateHelp{
    "FILE.krv", "simulate scenarios (default: those with a purchase date)", kSimulateOptions,
    "Each scenario prints the analysis table's rows 3 to 15, its seed and its messages "
    "(text), or every result (JSON).\n"
    "Exit status: 0 done, 1 a scenario was refused or the file could not be read, 2 wrong "
    "arguments.\n",
    "korva-cli simulate herd.krv --scenario 2 --seed 2008 --format json"};

int RunSimulateCommand(const std::vector<std::string>& args, CommandIo io) {
    const std::optional<SimulateRequest> request = ParseArguments(args, io.err);
    if (!request) {
        return kExitUsage;
    }
    SteadyClock clock;
    Workspace workspace(clock); // "." and M/d/yyyy whatever the machine's locale
    if (!OpenDataFile(request->run.file, workspace.rations(), workspace.scenarios(),
                      workspace.plans(), io.err)) {
        return kExitFailure;
    }

    // Set before any scenario runs, so that rows 13 and 15 answer this command's numbers.
    AskQuestions(workspace.analysis(), request->questions);

    std::vector<ScenarioRun> runs;
    bool anyRefused = false;
    // The returned outcomes live as long as the loop and are used nowhere else, so each can be
    // moved into its ScenarioRun.
    for (ScenarioRunOutcome& outcome : RunScenarios(workspace, request->run, io)) {
        ScenarioRun run(std::move(outcome));
        anyRefused = anyRefused || run.refused;
        if (!run.refused) {
            const SimulationResult& result = workspace.results().slot(run.scenario);
            // The result numbers its outputs from 1 and ScenarioRun from 0: output 1 goes to
            // element 0 and output 5 to element 4.
            for (int o = 1; o <= 5; ++o) {
                run.outputMean[static_cast<std::size_t>(o - 1)] = result.outputMean[o];
                run.outputSD[static_cast<std::size_t>(o - 1)] = result.outputSD[o];
            }
        }
        runs.push_back(std::move(run));
    }

    if (request->run.json) {
        WriteJson(io.out, *request, workspace, runs);
    } else {
        WriteText(io.out, *request, workspace, runs);
    }
    // The results of the scenarios that ran are written even when another was refused; the refusal
    // shows only in the status handed on here.
    return FinishOutput(io, "results", anyRefused ? kExitFailure : kExitOk);
}

} // namespace korva::cli
