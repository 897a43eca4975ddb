#include "cli/command_help.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korva::cli {

namespace {

constexpr std::size_t kUsageWidth = 80;
constexpr std::size_t kSummaryIndent = 6;
constexpr std::string_view kHelpOption = "-h, --help";

// The words of a text, split at spaces.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Writes `words` after `line`, breaking the line before a word that would pass the usage width;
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

// An option with what it takes: "--seed S", "--quantiles".
std::string OptionHead(const OptionHelp& option) {
    std::string head(option.name);
    if (!option.value.empty()) {
        head += ' ';
        head += option.value;
    }
    return head;
}

// The command's operands, then each option as the usage shows it; an option in brackets is one
// word, so a line never breaks inside it.
std::vector<std::string> SynopsisWords(const CommandHelp& help) {
    std::vector<std::string> words = Words(help.operands);
    for (const OptionHelp& option : help.options) {
        const std::string head = OptionHead(option);
        switch (option.occurs) {
        case Occurs::Required:
            words.push_back(head);
            break;
        case Occurs::Optional:
            words.push_back("[" + head + "]");
            break;
        case Occurs::Repeatable:
            words.push_back("[" + head + "]...");
            break;
        }
    }
    return words;
}

bool TakesAValue(const CommandHelp& help) {
    return std::any_of(help.options.begin(), help.options.end(),
                       [](const OptionHelp& option) { return !option.value.empty(); });
}

// The options, one entry each: what it takes, then what it does in a column of its own.
void WriteOptions(const CommandHelp& help, std::ostream& stream) {
    std::size_t width = kHelpOption.size();
    for (const OptionHelp& option : help.options) {
        width = std::max(width, OptionHead(option).size());
    }
    const std::size_t column = 2 + width + 2;
    const auto write = [&](const std::string& head, std::string_view text) {
        std::string line = "  " + head;
        line.resize(column, ' ');
        WriteWrapped(stream, line, Words(text), column);
    };
    stream << "\noptions:\n";
    for (const OptionHelp& option : help.options) {
        write(OptionHead(option), option.text);
    }
    write(std::string(kHelpOption), "print this help and exit");
    if (TakesAValue(help)) {
        stream << "An option's value may also follow an equals sign: --name=value.\n";
    }
}

// A line of the notes that starts with a space is printed as it is (a row of a table); any other
// line is a paragraph, wrapped.
void WriteNotes(std::string_view notes, std::ostream& stream) {
    while (!notes.empty()) {
        const std::size_t end = std::min(notes.find('\n'), notes.size());
        const std::string_view line = notes.substr(0, end);
        if (line.empty() || line.front() == ' ') {
            stream << line << '\n';
        } else {
            WriteWrapped(stream, std::string(), Words(line), 0);
        }
        notes.remove_prefix(std::min(end + 1, notes.size()));
    }
}

} // namespace

void PrintUsage(std::span<const Command> commands, std::ostream& stream) {
    stream << "usage: korva-cli COMMAND [ARGUMENTS]\n"
              "       korva-cli COMMAND --help\n"
              "       korva-cli --help | --version\n\ncommands:\n";
    for (const Command& c : commands) {
        // The command and its arguments, then the summary indented below them.
        const std::string head = "  " + std::string(c.name);
        WriteWrapped(stream, head + " ", SynopsisWords(*c.help), head.size() + 1);
        WriteWrapped(stream, std::string(kSummaryIndent, ' '), Words(c.help->summary),
                     kSummaryIndent);
    }
}

void PrintCommandHelp(const Command& command, std::ostream& stream) {
    const CommandHelp& help = *command.help;
    const std::string head = "usage: korva-cli " + std::string(command.name);
    WriteWrapped(stream, head + " ", SynopsisWords(help), head.size() + 1);
    std::string summary(help.summary);
    if (!summary.empty()) {
        summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    }
    stream << '\n';
    WriteWrapped(stream, std::string(), Words(summary + "."), 0);
    WriteOptions(help, stream);
    if (!help.notes.empty()) {
        stream << '\n';
        WriteNotes(help.notes, stream);
    }
    stream << "\nexample:\n  " << help.example << '\n';
}

} // namespace korva::cli
