#pragma once
// The arguments every command that runs scenarios takes: one data file, --scenario N|all,
// --seed S, --iterations M, --format text|json and --quiet, each option that takes a value also
// as --name=value. A command lists these options and its own in its help's option list, which is
// what its parser takes, and takes its own through RunOptionHooks.

#include "cli/command.h"
#include "data/record_set.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"
#include "risk/simulation_result.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::cli {

// Beyond this a run would need more than a few hundred megabytes for its sorted outcomes.
inline constexpr long long kMaxIterations = 10000000;

// The help of these options names the numbers.
static_assert(kMaxIterations == 10000000 && kDefaultIterations == 10000);

inline constexpr OptionHelp kScenarioOption{
    "--scenario", "N|all",
    "simulate only scenario N (1 to 6), or every scenario with a purchase date (all, the "
    "default)"};
inline constexpr OptionHelp kSeedOption{
    "--seed", "S",
    "start every scenario's random numbers from S (0 to 4294967295), so the results repeat bit "
    "for bit (default: new numbers for every run)"};
inline constexpr OptionHelp kIterationsOption{
    "--iterations", "M",
    "run M iterations, a positive multiple of 1000 up to 10000000 (default 10000)"};
inline constexpr OptionHelp kQuietOption{
    "--quiet", "",
    "show no progress (by default a run longer than half a second shows its scenario, percent "
    "and seconds in one line on standard error when that is a terminal, erased when done)"};
inline constexpr OptionHelp kFormatOption{"--format", "text|json",
                                          "print the results as text or as JSON (default text)"};

struct RunArguments {
    std::string file;
    std::optional<int> scenario; // none: every scenario with a purchase date
    std::optional<std::uint32_t> seed;
    int iterations = kDefaultIterations;
    bool json = false;
    bool quiet = false; // no progress line
};

// A command's own options (those of its list that are not the ones above). Each hook may be
// empty.
struct RunOptionHooks {
    // Takes a switch of the command.
    std::function<void(const std::string& option)> takeSwitch;
    // Takes the value of an option of the command; on a bad value says so on err and gives false.
    std::function<bool(const std::string& option, const std::string& value, std::ostream& err)>
        takeValue;
};

// Reads the arguments of `command`, which takes the options of `options`; on a mistake says what
// was wrong on `err` and gives nothing.
std::optional<RunArguments> ParseRunArguments(const std::vector<std::string>& args,
                                              std::string_view command,
                                              std::span<const OptionHelp> options,
                                              const RunOptionHooks& hooks, std::ostream& err);

// The scenarios to run: the one asked for, or every scenario with a purchase date.
std::vector<int> ScenariosToRun(const RunArguments& arguments, const RecordSet& scenarios);

// One scenario's run: whether it was refused, the seed it started from, and what it showed.
struct ScenarioRunOutcome {
    int scenario = 0;
    bool refused = false;
    std::optional<std::uint32_t> seed; // none if it never ran and no seed was given
    std::vector<CollectingPrompts::Message> messages;
};

// Runs the scenarios the arguments name side by side, with their seed (the same for every
// scenario: common random numbers) and iteration count, and gives their outcomes in scenario
// order; says on io.err which were not simulated and why. While they run, a progress line on
// io.err when it is a terminal and the arguments are not quiet (see cli/progress_line.h).
std::vector<ScenarioRunOutcome> RunScenarios(Workspace& workspace, const RunArguments& arguments,
                                             CommandIo io);

// A double with the shortest text that reads back to it; null when it is not finite.
std::string JsonNumber(double value);

// Opens the JSON document of a run command with the run's "seed" (null when none was given) and
// "iterations"; the command writes its own keys after them.
void WriteJsonRunHead(std::ostream& out, const RunArguments& run);
// Closes the "scenarios" array that holds `count` scenario objects.
void CloseJsonScenarios(std::ostream& out, std::size_t count);

// Opens scenario `run`'s object in the JSON of a run command (after a "," unless it is the
// first): its "scenario", "seed", "description" (from `scenarios`), "refused" and "messages";
// the command writes its own keys after them and closes the object.
void WriteScenarioJsonHead(std::ostream& out, const ScenarioRunOutcome& run,
                           const RecordSet& scenarios, bool first);

} // namespace korva::cli
