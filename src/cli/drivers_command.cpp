/*
 * Simulates the scenarios of a data file and reports, for those not refused, how uncertain prices
 * move the return on equity and what purchase price keeps the chance of a loss within P percent.
 * Arguments are parsed into one request, the file is loaded into a workspace, and the shared run
 * code simulates the scenarios. The driver and price answers are then taken from that same
 * workspace and collected per scenario. Nothing goes to standard output until the collection is
 * complete; then either the text or the JSON writer prints it all.
 */
#include "cli/drivers_command.h"

#include "cli/data_file_io.h"
#include "cli/json_dump.h"
#include "cli/run_arguments.h"
#include "cli/text_table.h"
#include "data/number_format.h"
#include "data/scenario_table.h"
#include "evaluation/risk_drivers.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korva::cli {

namespace {

// Shares its name with kProbabilityOption but asks a different question: here P limits the chance
// of a loss, so the command lists this entry with its own help text.
constexpr OptionHelp kChanceOption{
    "--probability", "P",
    "the chance of a loss, in percent (0 to 100, default 10), that the affordable purchase price "
    "may carry"};

constexpr OptionHelp kDriversOptions[] = {kScenarioOption, kSeedOption,   kIterationsOption,
                                          kChanceOption,   kFormatOption, kQuietOption};

// The below fields of the question numbers keep their defaults here, since this command's option
// list has no --below.
struct DriversRequest {
    RunArguments run;       // what every run command takes
    QuestionNumbers chance; // only its probability: P, the chance of a loss
};

// Adds this command's two answers to the outcome of a run. For a refused scenario drivers stays
// empty and affordable keeps its default, so readers check before dereferencing.
struct ScenarioDriversRun : ScenarioRunOutcome {
    explicit ScenarioDriversRun(ScenarioRunOutcome outcome)
        : ScenarioRunOutcome(std::move(outcome)) {}
    std::optional<ScenarioDrivers> drivers;
    AffordableAnswer affordable;
};

// The hook captures request by reference and stores the probability while ParseRunArguments is
// still working; the common arguments are copied in afterwards. Without --probability the default
// of 10 stays in place. An empty result means wrong arguments, which the caller turns into
// kExitUsage.
std::optional<DriversRequest> ParseArguments(const std::vector<std::string>& args,
                                             std::ostream& err) {
    DriversRequest request;
    RunOptionHooks hooks;
    hooks.takeValue = [&](const std::string& option, const std::string& value, std::ostream& e) {
        return TakeQuestionNumber(option, value, request.chance, "drivers", e);
    };
    const std::optional<RunArguments> arguments =
        ParseRunArguments(args, "drivers", kDriversOptions, hooks, err);
    if (!arguments) {
        return std::nullopt;
    }
    request.run = *arguments;
    return request;
}

// Expects a value already in percent: 12.5 gives "12.50 %". A NaN or infinite mean is shown as
// "-".
std::string Percent(double value) {
    return std::isfinite(value) ? FormatFloat("#,##0.00", value) + " %" : std::string("-");
}

std::string DollarsPerPound(double value) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "$" + std::string.
    std::string text = "$";
    text += FormatFloat("#,##0.000", value);
    text += "/lb";
    return text;
}

// Gives the fixed word for the JSON affordable_outcome key. An answer without a search result is
// "unavailable"; the words for the other cases follow the outcome of the search.
const char* OutcomeName(const AffordableAnswer& affordable) {
    if (!affordable.price) {
        return "unavailable";
    }
    switch (affordable.price->outcome) {
    case AffordableOutcome::Found:
        return "found";
    case AffordableOutcome::None:
        return "none";
    case AffordableOutcome::NotBracketed:
        return "not_bracketed";
    }
    return "unavailable";
}

// What the affordable price is, in words, for text output and the JSON note.
std::string AffordableText(const AffordableAnswer& affordable) {
    if (!affordable.price) {
        return "not available: " + affordable.problem;
    }
    const AffordablePrice& price = *affordable.price;
    // lossShare is a fraction, so it is scaled first: 0.08 becomes "8.00 %".
    const std::string share = Percent(price.lossShare * 100.0);
    switch (price.outcome) {
    case AffordableOutcome::Found:
        return DollarsPerPound(price.price) + " (a loss in " + share + " of the iterations)";
    case AffordableOutcome::None:
        return "none (even at $0.000/lb a loss in " + share + " of the iterations)";
    case AffordableOutcome::NotBracketed:
        // When the search did not bracket the price, its upper end is quoted as a bound instead of
        // price.price, and the loss share is the one reached there.
        return "above " + DollarsPerPound(price.searchHigh) +
               ", the top of the search (a loss there in " + share + " of the iterations)";
    }
    return std::string();
}

void WriteTextScenario(std::ostream& out, const ScenarioDriversRun& run,
                       const Workspace& workspace) {
    const ConstField description =
        workspace.scenarios().fieldAt(run.scenario, scenario::Description);
    out << "Scenario " << run.scenario;
    if (!description.isNull() && !description.asString().empty()) {
        out << ": " << description.asString();
    }
    out << '\n';
    // Returning here keeps the dereference of drivers below valid, and leaves out the price lines,
    // which have no answer to show.
    if (run.refused || !run.drivers) {
        out << "  refused\n";
        return;
    }
    const ScenarioDrivers& drivers = *run.drivers;
    out << "  Seed: " << drivers.seed << '\n';
    out << "  Mean ROE: " << Percent(drivers.meanRoe) << '\n';
    const std::vector<std::string> header{"Price", "Stem", "ROE lowest tenth", "ROE highest tenth"};
    // The header is the first row, so its titles take part in the table layout together with the
    // prices.
    std::vector<std::vector<std::string>> rows{header};
    for (const PriceDriver& price : drivers.prices) {
        rows.push_back(
            {price.name, price.stem, Percent(price.roeLowTenth), Percent(price.roeHighTenth)});
    }
    // Names flush left, numbers flush right.
    out << TextTable(rows, {Flush::Left, Flush::Left}, "  ");
    out << "  Purchase price: " << DollarsPerPound(drivers.purchasePrice) << '\n';
    out << "  Affordable purchase price: " << AffordableText(run.affordable) << '\n';
}

// Prints the scenario blocks separated by a blank line, then the settings common to the run, and
// finally the messages of all scenarios together, each labelled with its scenario number.
void WriteText(std::ostream& out, const DriversRequest& request, const Workspace& workspace,
               const std::vector<ScenarioDriversRun>& runs) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
        out << (r > 0 ? "\n" : "");
        WriteTextScenario(out, runs[r], workspace);
    }
    out << "\nIterations: " << request.run.iterations << '\n';
    // Uses the text as typed, so an input of 5 is echoed as "5 %" and not reformatted to two
    // decimals.
    out << "Affordable with a chance of a loss of at most: " << request.chance.probabilityText
        << " %\n";
    if (request.run.seed) {
        out << "Seed: " << *request.run.seed << " (every scenario)\n";
    }
    for (const ScenarioDriversRun& run : runs) {
        for (const auto& message : run.messages) {
            out << "Scenario " << run.scenario << ": " << message.title << ": " << message.text
                << '\n';
        }
    }
}

void WriteJsonAffordable(std::ostream& out, const AffordableAnswer& affordable) {
    // The presence test comes first, so the outcome is read only when a search result exists.
    const bool found = affordable.price && affordable.price->outcome == AffordableOutcome::Found;
    out << ",\n      \"affordable_purchase_price\": "
        << (found ? JsonNumber(affordable.price->price) : "null")
        << ",\n      \"affordable_outcome\": \"" << OutcomeName(affordable) << '"';
    // These figures describe the search itself, so they are written even when it found no price;
    // the key above is null then, and the note below puts the reason in words.
    if (affordable.price) {
        out << ",\n      \"loss_percent\": " << JsonNumber(affordable.price->lossShare * 100.0)
            << ",\n      \"search_high\": " << JsonNumber(affordable.price->searchHigh);
    }
    if (!found) {
        out << ",\n      \"affordable_note\": " << JsonString(AffordableText(affordable));
    }
}

// Fields after the head begin with their own comma and newline, so pieces from different writers
// can follow one another without a trailing comma. Passing r == 0 tells the head writer which
// entry is the first.
void WriteJson(std::ostream& out, const DriversRequest& request, const Workspace& workspace,
               const std::vector<ScenarioDriversRun>& runs) {
    WriteJsonRunHead(out, request.run);
    out << ",\n  \"probability\": " << JsonNumber(request.chance.probability)
        << ",\n  \"scenarios\": [";
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ScenarioDriversRun& run = runs[r];
        WriteScenarioJsonHead(out, run, workspace.scenarios(), r == 0);
        if (run.drivers) {
            const ScenarioDrivers& drivers = *run.drivers;
            out << ",\n      \"mean_roe\": " << JsonNumber(drivers.meanRoe)
                << ",\n      \"purchase_price\": " << JsonNumber(drivers.purchasePrice)
                << ",\n      \"prices\": [";
            for (std::size_t p = 0; p < drivers.prices.size(); ++p) {
                const PriceDriver& price = drivers.prices[p];
                out << (p > 0 ? "," : "") << "\n        {\"name\": " << JsonString(price.name)
                    << ", \"stem\": " << JsonString(price.stem)
                    << ", \"low\": " << JsonNumber(price.range.low)
                    << ", \"most_likely\": " << JsonNumber(price.range.mostLikely)
                    << ", \"high\": " << JsonNumber(price.range.high)
                    << ", \"roe_low_tenth\": " << JsonNumber(price.roeLowTenth)
                    << ", \"roe_high_tenth\": " << JsonNumber(price.roeHighTenth) << '}';
            }
            // With no prices the bracket closes on the same line and gives [], otherwise it goes
            // on a line of its own.
            out << (drivers.prices.empty() ? "]" : "\n      ]");
            WriteJsonAffordable(out, run.affordable);
        } else {
            // The same keys for every scenario, so a reader need not look for missing ones.
            out << ",\n      \"mean_roe\": null,\n      \"purchase_price\": null"
                << ",\n      \"prices\": null,\n      \"affordable_purchase_price\": null"
                << ",\n      \"affordable_outcome\": \"unavailable\""
                << ",\n      \"affordable_note\": \"not simulated\"";
        }
        out << "\n    }";
    }
    CloseJsonScenarios(out, runs.size());
    out << "\n}\n";
}

} // namespace

const CommandHelp kDriversHelp{
    "FILE.krv", "what drives each scenario's risk, and the purchase price it can afford",
    kDriversOptions,
    "Simulates the scenarios as simulate does and prints, per scenario, the mean ROE over the "
    "iterations with each uncertain price in the lowest and in the highest tenth of its range, "
    "and the highest purchase price ($/lb, to 0.001) at which at most P percent of the "
    "iterations make a loss, searched on the seed of the scenario's run.\n"
    "Exit status: 0 done, 1 a scenario was refused or has no affordable price, or the file "
    "could not be read, 2 wrong arguments.\n",
    "korva-cli drivers herd.krv --seed 2008 --probability 5"};

int RunDriversCommand(const std::vector<std::string>& args, CommandIo io) {
    const std::optional<DriversRequest> request = ParseArguments(args, io.err);
    if (!request) {
        return kExitUsage;
    }
    // Declared before the workspace built on it, so it is destroyed after the workspace.
    SteadyClock clock;
    Workspace workspace(clock); // "." and M/d/yyyy whatever the machine's locale
    if (!OpenDataFile(request->run.file, workspace.rations(), workspace.scenarios(),
                      workspace.plans(), io.err)) {
        return kExitFailure;
    }

    std::vector<ScenarioDriversRun> runs;
    bool failed = false;
    for (ScenarioRunOutcome& outcome : RunScenarios(workspace, request->run, io)) {
        // Moves the outcome out of the loop variable; from here on the scenario number and refusal
        // are read from run.
        ScenarioDriversRun run(std::move(outcome));
        // A refused scenario is skipped here but still added to runs, so it appears in the output
        // as refused.
        if (!run.refused) {
            run.drivers = DriversOfScenario(workspace, run.scenario);
            run.affordable =
                AffordablePriceOfScenario(workspace, run.scenario, request->chance.probability);
            // The missing price is reported on the error stream at once, and the loop goes on, so
            // one scenario's problem does not cost the others their results.
            if (!run.affordable.price) {
                io.err << "korva-cli: scenario " << run.scenario
                       << ": no affordable purchase price: " << run.affordable.problem << '\n';
            }
        }
        // Once set, failed stays set. A present search result counts as an answer whatever its
        // outcome, so None and NotBracketed do not set it.
        failed = failed || run.refused || !run.drivers || !run.affordable.price;
        runs.push_back(std::move(run));
    }

    if (request->run.json) {
        WriteJson(io.out, *request, workspace, runs);
    } else {
        WriteText(io.out, *request, workspace, runs);
    }
    // Results are printed even when a scenario failed, and the exit code then carries the failure.
    // With no failure, the code can still become kExitFailure if the output cannot be written.
    return FinishOutput(io, "results", failed ? kExitFailure : kExitOk);
}

} // namespace korva::cli
