#pragma once
// korva-cli commands. Each command lives in its own file, declares its run function in its own
// header, and is listed with one line in the command table of main.cpp.

#include <charconv>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva {
class AnalysisTable;
}

namespace korva::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the command could not do its work (unreadable file, ...)
constexpr int kExitUsage = 2;   // bad arguments: the dispatcher prints the usage

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

// `args` are the words after the command's name. A command that is given arguments it does not
// take returns kExitUsage (after saying what was wrong, if it likes).
using CommandFunction = int (*)(const std::vector<std::string>& args, CommandIo io);

struct Command {
    std::string_view name;
    std::string_view arguments; // as shown in the usage: "FILE.krv"
    std::string_view summary;   // one line of help
    CommandFunction run;
};

// Flushes what the command printed. When its output could not be written (a full device, a
// closed pipe) says "korva-cli: could not write the <what>" and gives kExitFailure; otherwise
// `exitCode`.
int FinishOutput(CommandIo io, const char* what, int exitCode);

// The usage text: one line per command.
void PrintUsage(std::span<const Command> commands, std::ostream& stream);

// Runs the command named by words[0]. No words, an unknown command, or a command that returns
// kExitUsage: usage on `err` and 2. "help", "-h" and "--help" print the usage on `out`,
// "--version" the version.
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

// The value of the option args[i], given as "--name=value" or as the next word (then i moves on
// to it); `option` becomes the bare "--name". Without a value: says so on err for `command` and
// gives nothing.
std::optional<std::string> TakeOptionValue(const std::vector<std::string>& args, std::size_t& i,
                                           std::string& option, std::string_view command,
                                           std::ostream& err);

// The two questions of the analysis table (rows 13 and 15) as --probability P and --below X give
// them: the texts as typed, and their numbers.
struct QuestionNumbers {
    std::string probabilityText = "10";
    double probability = 10.0;
    std::string belowText = "20";
    double below = 20.0;
};

// True for "--probability" and "--below".
bool IsQuestionOption(std::string_view option);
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
