#include "cli/command.h"

#include "data/number_format.h"
#include "evaluation/analysis_table.h"
#include "korva_version.h"

#include <cmath>
#include <ostream>

namespace korva::cli {

namespace {

constexpr std::size_t kUsageWidth = 80;
constexpr std::size_t kSummaryIndent = 6;

// The words of an argument list, an option in brackets ("[--seed S]") counting as one word.
std::vector<std::string> ArgumentWords(std::string_view arguments) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (const char c : arguments) {
        if (c == ' ' && depth == 0) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Writes `words` after `head`, breaking the line before a word that would pass the usage width;
// continuation lines start at `indent`.
void WriteWrapped(std::ostream& stream, std::string line, const std::vector<std::string>& words,
                  std::size_t indent) {
    bool first = true;
    for (const std::string& word : words) {
        const bool fits = line.size() + (first ? 0 : 1) + word.size() <= kUsageWidth;
        if (!first && !fits) {
            stream << line << '\n';
            line = std::string(indent, ' ') + word;
        } else {
            line += (first ? "" : " ") + word;
        }
        first = false;
    }
    stream << line << '\n';
}

} // namespace

int FinishOutput(CommandIo io, const char* what, int exitCode) {
    io.out.flush();
    if (!io.out) {
        io.err << "korva-cli: could not write the " << what << '\n';
        return kExitFailure;
    }
    return exitCode;
}

void PrintUsage(std::span<const Command> commands, std::ostream& stream) {
    stream << "usage: korva-cli COMMAND [ARGUMENTS]\n"
              "       korva-cli --help | --version\n\ncommands:\n";
    for (const Command& c : commands) {
        // The command and its arguments, then the summary indented below them; every line fits
        // a terminal of 80 columns.
        const std::string head = "  " + std::string(c.name);
        WriteWrapped(stream, head + " ", ArgumentWords(c.arguments), head.size() + 1);
        WriteWrapped(stream, std::string(kSummaryIndent, ' '), ArgumentWords(c.summary),
                     kSummaryIndent);
    }
}

int RunCli(std::span<const Command> commands, const std::vector<std::string>& words, CommandIo io) {
    if (words.empty()) {
        PrintUsage(commands, io.err);
        return kExitUsage;
    }
    const std::string& name = words.front();
    if (name == "help" || name == "-h" || name == "--help") {
        PrintUsage(commands, io.out);
        return kExitOk;
    }
    if (name == "--version") {
        io.out << "korva-cli " << kVersion << '\n' << kVersionCaption << '\n';
        return kExitOk;
    }
    for (const Command& c : commands) {
        if (c.name != name)
            continue;
        const int code = c.run(std::vector<std::string>(words.begin() + 1, words.end()), io);
        if (code == kExitUsage)
            PrintUsage(commands, io.err);
        return code;
    }
    io.err << "korva-cli: unknown command \"" << name << "\"\n";
    PrintUsage(commands, io.err);
    return kExitUsage;
}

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

std::optional<std::string> TakeOptionValue(const std::vector<std::string>& args, std::size_t& i,
                                           std::string& option, std::string_view command,
                                           std::ostream& err) {
    option = args[i];
    const auto equals = option.find('=');
    if (equals != std::string::npos) {
        std::string value = option.substr(equals + 1);
        option.resize(equals);
        return value;
    }
    if (i + 1 < args.size()) {
        return args[++i];
    }
    err << "korva-cli " << command << ": " << option << " needs a value\n";
    return std::nullopt;
}

bool IsQuestionOption(std::string_view option) {
    return option == "--probability" || option == "--below";
}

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
    return word.substr(0, word.find('='));
}

void AskQuestions(AnalysisTable& table, const QuestionNumbers& numbers) {
    table.setCell(0, AnalysisTable::ProbabilityRow, numbers.probabilityText);
    table.setCell(0, AnalysisTable::LevelRow, numbers.belowText);
}

} // namespace korva::cli
