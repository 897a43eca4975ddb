/*
 * Runs the chosen scenarios, evaluates marketing plans on each run and prints the answers as text
 * or JSON. RunPlansCommand works in fixed stages: parse, open the file, run all scenarios, check
 * that the given plans fit, evaluate, write. The workspace carries the runs from one stage to the
 * next, so evaluation must follow RunScenarios on the same workspace. Each scenario's result
 * travels in a ScenarioPlansRun, whose plans stay empty if the run or the evaluation was refused;
 * the writers and the exit status both go by that.
 */
#include "cli/plans_command.h"

#include "cli/data_file_io.h"
#include "cli/json_dump.h"
#include "cli/run_arguments.h"
#include "cli/text_table.h"
#include "data/plans_part.h"
#include "data/scenario_table.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/plans_view.h"
#include "evaluation/run_inputs.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korva::cli {

namespace {

constexpr OptionHelp kPlanOption{
    "--plan", "SPEC",
    "evaluate this plan (see below) for every chosen scenario instead of its own; repeat for "
    "more plans, listed in the order given (default: the scenario's plans kept in the file, or "
    "their defaults)",
    Occurs::Repeatable};

// The parser and the help text both take this table, so an option added here shows up in both.
// ParseArguments must then handle it too.
constexpr OptionHelp kPlansOptions[] = {kScenarioOption,    kSeedOption,  kIterationsOption,
                                        kProbabilityOption, kBelowOption, kPlanOption,
                                        kFormatOption,      kQuietOption};

struct PlansRequest {
    RunArguments run; // what every run command takes
    QuestionNumbers questions;
    std::vector<MarketingPlan> plans; // --plan, in the order given; none: the file's own
};

// Adds the evaluated plans to a run's outcome. Being an outcome itself, it can be passed on as one
// and still offers refused, scenario and messages. Empty plans mean that the run was refused or
// that its evaluation gave none.
struct ScenarioPlansRun : ScenarioRunOutcome {
    explicit ScenarioPlansRun(ScenarioRunOutcome outcome)
        : ScenarioRunOutcome(std::move(outcome)) {}
    std::optional<ScenarioPlans> plans;
};

std::optional<PlansRequest> ParseArguments(const std::vector<std::string>& args,
                                           std::ostream& err) {
    PlansRequest request;
    RunOptionHooks hooks;
    // The hook fills request.questions and request.plans while ParseRunArguments is still reading,
    // and the rest comes back as its result. It holds references to the local request, so it must
    // not outlive this function.
    hooks.takeValue = [&](const std::string& option, const std::string& value, std::ostream& e) {
        if (option != kPlanOption.name) {
            return TakeQuestionNumber(option, value, request.questions, "plans", e);
        }
        std::string problem;
        const std::optional<MarketingPlan> plan = ParsePlanSpec(value, problem);
        if (!plan) {
            e << "korva-cli plans: " << problem << '\n';
            return false;
        }
        // Appending keeps the order of the command line, which is also the order handed to the
        // evaluation.
        request.plans.push_back(*plan);
        return true;
    };
    const std::optional<RunArguments> arguments =
        ParseRunArguments(args, "plans", kPlansOptions, hooks, err);
    if (!arguments) {
        return std::nullopt;
    }
    // Only the run part is assigned; replacing the whole request here would lose what the hook has
    // stored.
    request.run = *arguments;
    return request;
}

// Why the given plans cannot be used for a scenario that ran (one of them does not fit its price
// mode), found before anything is evaluated; "" when they can.
std::string MisfitOf(const Workspace& workspace, int scenario,
                     const std::vector<MarketingPlan>& plans, const PlanQuestions& questions) {
    // Without inputs for the scenario no plan can be judged, so every plan passes and the result
    // is "".
    const RunInputs* inputs = workspace.runInputs(scenario);
    for (const MarketingPlan& plan : plans) {
        if (inputs != nullptr && !PlanFitsMode(plan.kind, inputs->model.canadianMode)) {
            // The evaluation refuses the plan by name before it runs anything.
            return PlansOfScenario(workspace, scenario, {plan}, questions).problem;
        }
    }
    return {};
}

std::string Description(const Workspace& workspace, int scenario) {
    const ConstField description = workspace.scenarios().fieldAt(scenario, scenario::Description);
    return description.isNull() ? std::string() : description.asString();
}

// The lines side by side: a column per line, a row per figure; every plan's parameters above.
void WriteTextScenario(std::ostream& out, const ScenarioPlansRun& run, const Workspace& workspace) {
    // Covers refused runs and refused evaluations alike. The description has to come from the
    // scenario table here, as there is no ScenarioPlans to take it from.
    if (!run.plans) {
        out << "Scenario " << run.scenario;
        if (const std::string description = Description(workspace, run.scenario);
            !description.empty()) {
            out << ": " << description;
        }
        out << "\n  refused\n";
        return;
    }
    const ScenarioPlans& plans = *run.plans;
    out << RunHeading(plans.scenario, plans.inputsChanged) << plans.description << "\n  "
        << PlansRunLine(plans) << '\n';
    for (const PlanOutcome& line : plans.lines) {
        // The line without a plan has no parameters to list, though it still gets its column in
        // the table below.
        if (line.plan.kind != PlanKind::None) {
            out << "  " << PlanName(line.plan.kind) << ": " << PlanParametersText(line.plan)
                << '\n';
        }
    }
    const auto captions = PlanColumnCaptions(plans.questions);
    // The table is built row by row but filled column by column. Row 0 starts with an empty cell
    // above the captions, then takes one name per line; each later row starts with its caption.
    std::vector<std::vector<std::string>> rows{{""}};
    for (const PlanOutcome& line : plans.lines) {
        rows[0].push_back(PlanName(line.plan.kind));
    }
    for (int figure = 0; figure < kPlanFigureCount; ++figure) {
        // Figure 0 takes captions[2] and becomes rows[1], because row 0 holds the names. The
        // offset of 2 is tied to the order of PlanColumnCaptions and must change with it.
        rows.push_back({captions[static_cast<std::size_t>(figure) + 2]});
    }
    for (const PlanOutcome& line : plans.lines) {
        const auto figures = PlanFigureTexts(line, workspace.formatSettings());
        for (std::size_t f = 0; f < figures.size(); ++f) {
            // Figure f goes to row f + 1, so PlanFigureTexts must keep the order of the captions
            // and give no more than kPlanFigureCount texts, or this indexes past the last row.
            rows[f + 1].push_back(figures[f]);
        }
    }
    // The captions flush left, the names and figures flush right.
    out << '\n' << TextTable(rows, {Flush::Left}, "  ");
}

void WriteText(std::ostream& out, const PlansRequest& request, const Workspace& workspace,
               const std::vector<ScenarioPlansRun>& runs) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
        out << (r > 0 ? "\n" : "");
        WriteTextScenario(out, runs[r], workspace);
    }
    out << "\nIterations: " << request.run.iterations << '\n';
    out << "Probability: " << request.questions.probabilityText << " %\n";
    out << "Below: " << request.questions.belowText << " %\n";
    // A seed is printed only if one was given. It applies to every scenario, hence one line for
    // all of them.
    if (request.run.seed) {
        out << "Seed: " << *request.run.seed << " (every scenario)\n";
    }
    // Messages come after all the tables, for refused scenarios too, so each repeats its scenario
    // number.
    for (const ScenarioPlansRun& run : runs) {
        for (const auto& message : run.messages) {
            out << "Scenario " << run.scenario << ": " << message.title << ": " << message.text
                << '\n';
        }
    }
}

void WriteJsonLine(std::ostream& out, const PlanOutcome& line) {
    // A line whose run gave no number has no figures.
    const auto figure = [&line](double value) {
        // Only results pass through here. The share, price and cost are the plan's inputs and are
        // written as numbers even when the run gave none.
        return line.finite ? JsonNumber(value) : std::string("null");
    };
    out << "{\"kind\": \"" << PlanKindKey(line.plan.kind)
        << "\", \"share_percent\": " << JsonNumber(line.plan.sharePercent);
    // The line without a plan leaves out the price and cost keys altogether instead of writing
    // null.
    if (line.plan.kind != PlanKind::None) {
        out << ", \"price\": " << JsonNumber(line.plan.price)
            << ", \"cost\": " << JsonNumber(line.plan.cost);
    }
    out << ", \"mean_profit\": " << figure(line.meanProfit)
        << ", \"sd_profit\": " << figure(line.sdProfit)
        << ", \"mean_roe\": " << figure(line.meanRoe) << ", \"sd_roe\": " << figure(line.sdRoe)
        << ", \"loss_percent\": " << figure(line.lossPercent)
        << ", \"break_even_failure_percent\": " << figure(line.breakEvenFailurePercent)
        << ", \"below_percent\": " << figure(line.belowPercent)
        << ", \"roe_at_probability\": " << figure(line.roeAtProbability) << '}';
}

void WriteJson(std::ostream& out, const PlansRequest& request, const Workspace& workspace,
               const std::vector<ScenarioPlansRun>& runs) {
    WriteJsonRunHead(out, request.run);
    out << ",\n  \"probability\": " << JsonNumber(request.questions.probability)
        << ",\n  \"below\": " << JsonNumber(request.questions.below) << ",\n  \"scenarios\": [";
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ScenarioPlansRun& run = runs[r];
        // The head leaves the scenario's object open; both branches below continue it with a comma
        // and close it with the same brace. The last argument marks the first scenario.
        WriteScenarioJsonHead(out, run, workspace.scenarios(), r == 0);
        if (!run.plans) {
            // The same keys for every scenario, so a reader need not look for missing ones.
            out << ",\n      \"price_mode\": null,\n      \"plans\": null\n    }";
            continue;
        }
        out << ",\n      \"price_mode\": \"" << (run.plans->canadianMode ? "canadian" : "futures")
            << "\",\n      \"plans\": [";
        // The comma goes before each line but the first, so none trails after the last, which JSON
        // forbids.
        for (std::size_t i = 0; i < run.plans->lines.size(); ++i) {
            out << (i > 0 ? "," : "") << "\n        ";
            WriteJsonLine(out, run.plans->lines[i]);
        }
        out << "\n      ]\n    }";
    }
    CloseJsonScenarios(out, runs.size());
    out << "\n}\n";
}

} // namespace

const CommandHelp kPlansHelp{
    "FILE.krv", "each scenario's run with and without marketing plans, on the same draws",
    kPlansOptions,
    "Plans (SPEC): H is the share of the sale covered, in percent from 0 to 100; prices, "
    "premiums and the commission are in $/lb (US$ for hedge and put, C$ for forward and "
    "floor), 0 or more, written with a point:\n"
    "  hedge:H:F0[:C]  sell futures at F0 US$/lb, commission C US$/lb (default 0)\n"
    "  put:H:K:P       buy put options with strike K US$/lb, premium P US$/lb\n"
    "  forward:H:P0    sell forward at P0 C$/lb\n"
    "  floor:H:K:P     insure a floor price of K C$/lb for a premium of P C$/lb\n"
    "hedge and put fit scenarios priced on cattle futures, forward and floor scenarios priced "
    "in Canadian dollars (the Canadian mode). Without --plan each scenario gets the two plans "
    "of its price mode as the file keeps them, or else half the sale covered at the run's most "
    "likely selling price, no commission, a premium of $0.02/lb.\n"
    "\n"
    "Each scenario prints its run without a plan, then each plan: mean and spread of the "
    "profit and the ROE, and the analysis window's answers read off the line's ROE profile: "
    "the chance of failing to break even, of an ROE below X and the ROE at P percent "
    "probability. JSON also has loss_percent, counted: the share of iterations with a profit "
    "below $0/head.\n"
    "Exit status: 0 done, 1 a scenario was refused or the file could not be read, 2 wrong "
    "arguments or a plan that cannot be read or does not fit a scenario.\n",
    "korva-cli plans herd.krv --seed 7 --plan hedge:75:1.12 --plan put:50:1.10:0.02"};

// Returns the usage status for wrong arguments or a plan that does not fit, the failure status for
// an unreadable file or a refused scenario, and otherwise passes the success status to
// FinishOutput.
int RunPlansCommand(const std::vector<std::string>& args, CommandIo io) {
    const std::optional<PlansRequest> request = ParseArguments(args, io.err);
    if (!request) {
        return kExitUsage;
    }
    SteadyClock clock;
    Workspace workspace(clock); // "." and M/d/yyyy whatever the machine's locale
    if (!OpenDataFile(request->run.file, workspace.rations(), workspace.scenarios(),
                      workspace.plans(), io.err)) {
        return kExitFailure;
    }
    const PlanQuestions questions{request->questions.probability, request->questions.below};

    std::vector<ScenarioPlansRun> runs;
    // All scenarios run before the first plan is looked at, because MisfitOf needs the inputs of a
    // finished run. The outcomes are moved, so the returned list must not be read afterwards.
    for (ScenarioRunOutcome& outcome : RunScenarios(workspace, request->run, io)) {
        ScenarioPlansRun run(std::move(outcome));
        runs.push_back(std::move(run));
    }
    // Plans that do not fit a scenario are refused before any of them is evaluated; the first
    // misfit is the one named, as for any other argument error.
    for (const ScenarioPlansRun& run : runs) {
        // A refused run is left out here and counted below. A misfit elsewhere therefore wins:
        // with scenario 1 refused and a plan unfit for scenario 2, the command ends with the usage
        // status and writes no results.
        const std::string problem =
            run.refused ? std::string()
                        : MisfitOf(workspace, run.scenario, request->plans, questions);
        if (!problem.empty()) {
            io.err << "korva-cli plans: " << problem << '\n';
            return kExitUsage;
        }
    }

    // One failure does not stop the others. If the second of three scenarios is refused, the first
    // and third are still evaluated and printed, and the exit status reports the failure.
    bool failed = false;
    for (ScenarioPlansRun& run : runs) {
        if (run.refused) {
            failed = true;
            continue;
        }
        // With no --plan the evaluation picks the scenario's own plans and gives no problem text.
        // With given plans it can answer with a problem instead, which goes to the error stream so
        // that the results stay parseable.
        if (request->plans.empty()) {
            run.plans = PlansOfScenario(workspace, run.scenario, questions);
        } else {
            PlansAnswer answer =
                PlansOfScenario(workspace, run.scenario, request->plans, questions);
            if (!answer.plans) {
                io.err << "korva-cli plans: scenario " << run.scenario << ": " << answer.problem
                       << '\n';
            }
            // May move an empty value, which the next test counts as a failure and the writers
            // show as a refused scenario or as null plans.
            run.plans = std::move(answer.plans);
        }
        failed = failed || !run.plans;
    }

    if (request->run.json) {
        WriteJson(io.out, *request, workspace, runs);
    } else {
        WriteText(io.out, *request, workspace, runs);
    }
    return FinishOutput(io, "results", failed ? kExitFailure : kExitOk);
}

} // namespace korva::cli
