/*
 * Runs the command line tool: the first word picks a command from the given table, the remaining
 * words go to it, and its result becomes the exit code. Commands read their words through the
 * helpers here, which write the complaint to the error stream themselves and signal failure by
 * false or an empty optional. A command then only has to return kExitUsage, and RunCli adds the
 * line that points to its help. Results go to the output stream, and FinishOutput has the last
 * word on whether they arrived.
 */
#include "cli/command.h"

#include "cli/command_help.h"
#include "data/number_format.h"
#include "evaluation/analysis_table.h"
#include "korva_version.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace korva::cli {

namespace {

// The commands' names for a sentence: "new, dump, ... or report".
std::string CommandNames(std::span<const Command> commands) {
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        names += i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ";
        names += commands[i].name;
    }
    return names;
}

// "--help" or "-h" anywhere; whoever writes "--help=..." wants the help all the same.
bool AsksForHelp(const std::vector<std::string>& args) {
    // Each word counts, even one meant as an option's value, so a file named "-h" can't be passed
    // this way.
    return std::any_of(args.begin(), args.end(), [](const std::string& word) {
        return word == "-h" || OptionName(word) == "--help";
    });
}

// After the line that says what was wrong: where the help is, as GNU programs say it.
int PointToHelp(std::string_view command, std::ostream& err) {
    err << "Try 'korva-cli " << command << (command.empty() ? "" : " ") << "--help'.\n";
    return kExitUsage;
}

} // namespace

// Buffered text may fail only when it is written out, so the stream is flushed before its state is
// read. A failed write replaces whatever exit code the caller passed in.
int FinishOutput(CommandIo io, const char* what, int exitCode) {
    io.out.flush();
    if (!io.out) {
        io.err << "korva-cli: could not write the " << what << '\n';
        return kExitFailure;
    }
    return exitCode;
}

int RunCli(std::span<const Command> commands, const std::vector<std::string>& words, CommandIo io) {
    if (words.empty()) {
        io.err << "korva-cli: which command? " << CommandNames(commands) << '\n';
        return PointToHelp({}, io.err);
    }
    const std::string& name = words.front();
    if (name == "help" || name == "-h" || name == "--help") {
        PrintUsage(commands, io.out);
        return FinishOutput(io, "usage", kExitOk);
    }
    if (name == "--version") {
        io.out << "korva-cli " << kVersion << '\n' << kVersionCaption << '\n';
        return FinishOutput(io, "version", kExitOk);
    }
    for (const Command& c : commands) {
        if (c.name != name)
            continue;
        const std::vector<std::string> args(words.begin() + 1, words.end());
        // Tested before the command runs, so a request for help wins over faulty arguments beside
        // it.
        if (AsksForHelp(args)) {
            PrintCommandHelp(c, io.out);
            return FinishOutput(io, "help", kExitOk);
        }
        const int code = c.run(args, io);
        // Only the usage code gets the pointer to help; other codes pass through unchanged.
        return code == kExitUsage ? PointToHelp(c.name, io.err) : code;
    }
    io.err << "korva-cli: unknown " << (name.starts_with('-') ? "option" : "command") << " \""
           << OptionName(name) << "\"\n";
    return PointToHelp({}, io.err);
}

// The words are checked before their number, so a mistyped option is named as such and not
// reported as a wrong count. A lone "-" counts as an option too.
bool TakesPlainArguments(const std::vector<std::string>& args, std::size_t count,
                         std::string_view command, std::ostream& err) {
    for (const std::string& a : args) {
        if (!a.empty() && a.front() == '-') {
            err << "korva-cli " << command << ": unknown option \"" << OptionName(a) << "\"\n";
            return false;
        }
        if (a.empty()) {
            err << "korva-cli " << command << ": an empty file name\n";
            return false;
        }
    }
    if (args.size() != count) {
        err << "korva-cli " << command << ": give " << (count == 1 ? "one data file" : "the files")
            << '\n';
        return false;
    }
    return true;
}

// Expects i to be a valid index and leaves it on the last word used, so the caller's loop steps on
// by one as usual. The result points into `options`, which must outlive it.
std::optional<GivenOption> TakeOption(const std::vector<std::string>& args, std::size_t& i,
                                      std::span<const OptionHelp> options, std::string_view command,
                                      std::ostream& err) {
    const std::string& word = args[i];
    const std::string name = OptionName(word);
    const auto known = std::find_if(options.begin(), options.end(),
                                    [&](const OptionHelp& option) { return option.name == name; });
    if (known == options.end()) {
        err << "korva-cli " << command << ": unknown option \"" << name << "\"\n";
        return std::nullopt;
    }
    GivenOption given{&*known, {}};
    // The name is shorter than the word only if there is an '='. "--below=5" has a name of 7
    // characters, so the value starts at 8; "--below=" gives an empty value, not a missing one.
    const bool valueInWord = name.size() < word.size();
    if (known->value.empty()) {
        if (valueInWord) {
            err << "korva-cli " << command << ": " << name << " takes no value\n";
            return std::nullopt;
        }
        return given;
    }
    if (valueInWord) {
        given.value = word.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        // Taken whatever it looks like, so a negative number such as "-5" can follow its option.
        given.value = args[++i];
    } else {
        err << "korva-cli " << command << ": " << name << " needs a value\n";
        return std::nullopt;
    }
    return given;
}

// Any option other than "--probability" is treated as the return on equity. `numbers` changes only
// on success, and a repeated option overwrites the earlier value.
bool TakeQuestionNumber(std::string_view option, const std::string& value, QuestionNumbers& numbers,
                        std::string_view command, std::ostream& err) {
    const std::optional<double> number = ParseDouble(value, '.');
    const bool probability = option == "--probability";
    if (!number || !std::isfinite(*number) || (probability && !IsProbability(*number))) {
        err << "korva-cli " << command << ": " << option
            << (probability ? " must be a probability in percent from 0 to 100"
                            : " must be a return on equity in percent, a number")
            << ", not \"" << value << "\"\n";
        return false;
    }
    if (probability) {
        numbers.probabilityText = value;
        numbers.probability = *number;
    } else {
        numbers.belowText = value;
        numbers.below = *number;
    }
    return true;
}

std::string OptionName(const std::string& word) {
    // Without an '=' find gives npos, and substr then returns the whole word.
    return word.substr(0, word.find('='));
}

// Passes on the texts as typed, not the parsed numbers, and sets both cells on every call.
void AskQuestions(AnalysisTable& table, const QuestionNumbers& numbers) {
    table.setCell(0, AnalysisTable::ProbabilityRow, numbers.probabilityText);
    table.setCell(0, AnalysisTable::LevelRow, numbers.belowText);
}

} // namespace korva::cli
