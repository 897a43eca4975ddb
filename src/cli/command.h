#pragma once
// korva-cli commands. Each command lives in its own file, declares its run function and its help
// in its own header, and is listed with one line in the command table of cli/command_table.h.

#include <charconv>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva {
class AnalysisTable;
class Clock;
} // namespace korva

namespace korva::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the command could not do its work (unreadable file, ...)
constexpr int kExitUsage = 2;   // bad arguments: the dispatcher says where the help is

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    // The time a long run's progress line measures.
    Clock& clock;
    // Whether err is a terminal, where someone watches a long run's progress line: main asks the
    // system once; tests, whose error stream is a file, say it themselves.
    bool errIsTerminal = false;
};

// `args` are the words after the command's name. A command that is given arguments it does not
// take says what was wrong in one line on err and returns kExitUsage.
using CommandFunction = int (*)(const std::vector<std::string>& args, CommandIo io);

// How often an option may be given.
enum class Occurs { Optional, Required, Repeatable };

// One option of a command. A command's parser takes exactly the options of its list and its help
// lists them from the same entries, so what the help says and what the command takes agree.
struct OptionHelp {
    std::string_view name;  // "--seed"
    std::string_view value; // what it takes, as the help shows it ("S"); empty for a switch
    std::string_view text;  // what it does, the values it takes and its default
    Occurs occurs = Occurs::Optional;
};

// What `korva-cli COMMAND --help` prints; the overall usage takes the command's lines from it.
// Each command keeps its help beside its parser.
struct CommandHelp {
    std::string_view operands; // the words that are not options, as shown: "FILE.krv"
    std::string_view summary;  // one line
    std::span<const OptionHelp> options;
    // After the options: paragraphs, one per line, wrapped to the terminal; a line that starts
    // with a space is printed as it is (a row of a table). May be empty.
    std::string_view notes;
    std::string_view example; // one command line
};

struct Command {
    std::string_view name;
    const CommandHelp* help;
    CommandFunction run;
};

// Flushes what the command printed. When its output could not be written (a full device, a
// closed pipe) says "korva-cli: could not write the <what>" and gives kExitFailure; otherwise
// `exitCode`.
int FinishOutput(CommandIo io, const char* what, int exitCode);

// Runs the command named by words[0]; "--help" or "-h" anywhere after it prints the command's
// own help on `out` instead. No words, an unknown command, or a command that returns kExitUsage:
// a line on `err` that says where the help is, and 2. "help", "-h" and "--help" alone print the
// overall usage on `out`, "--version" the version.
int RunCli(std::span<const Command> commands, const std::vector<std::string>& words, CommandIo io);

// For commands: true when args is exactly `count` words none of which looks like an option.
// Otherwise says what was wrong on err for `command` (an option it does not know, or the number
// of words) and gives false.
bool TakesPlainArguments(const std::vector<std::string>& args, std::size_t count,
                         std::string_view command, std::ostream& err);

// A whole number that fills the whole text and fits the type; nothing otherwise.
template <typename Number> std::optional<Number> ParseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// An option as given: which of the command's options, and its value ("" for a switch).
struct GivenOption {
    const OptionHelp* option = nullptr;
    std::string value;
};

// The option args[i] among `options`, with its value given as "--name=value" or as the next word
// (then i moves on to it). An option not in the list, a switch given a value or an option
// without its value: says so on err for `command` and gives nothing.
std::optional<GivenOption> TakeOption(const std::vector<std::string>& args, std::size_t& i,
                                      std::span<const OptionHelp> options, std::string_view command,
                                      std::ostream& err);

// The two questions of the analysis table (rows 13 and 15) as --probability P and --below X give
// them: the texts as typed, and their numbers.
struct QuestionNumbers {
    std::string probabilityText = "10";
    double probability = 10.0;
    std::string belowText = "20";
    double below = 20.0;
};

inline constexpr OptionHelp kProbabilityOption{
    "--probability", "P",
    "ask for the return on equity (ROE) that each scenario falls below with P percent chance "
    "(0 to 100, default 10)"};
inline constexpr OptionHelp kBelowOption{
    "--below", "X", "ask for the chance of an ROE below X percent (a number, default 20)"};

// Takes the value of --probability (a number from 0 to 100) or --below (any number) into
// `numbers`. On a value that is not such a number: says so on err for `command` and gives false.
bool TakeQuestionNumber(std::string_view option, const std::string& value, QuestionNumbers& numbers,
                        std::string_view command, std::ostream& err);
// Types the two numbers into column 0 of the analysis table's question rows, as the user does in
// the analysis window, so every run answers them.
void AskQuestions(AnalysisTable& table, const QuestionNumbers& numbers);

// The name of an option word: "--seed" of "--seed=7".
std::string OptionName(const std::string& word);

} // namespace korva::cli
