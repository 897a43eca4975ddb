#include "cli/command.h"

#include "korva_version.h"

#include <ostream>

namespace korva::cli {

void PrintUsage(std::span<const Command> commands, std::ostream& stream) {
    stream << "usage: korva-cli COMMAND [ARGUMENTS]\n"
              "       korva-cli --help | --version\n\ncommands:\n";
    for (const Command& c : commands) {
        std::string head = "  " + std::string(c.name) + " " + std::string(c.arguments);
        if (head.size() < 32)
            head.resize(32, ' ');
        else
            head += "  ";
        stream << head << c.summary << '\n';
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

bool TakesPlainArguments(const std::vector<std::string>& args, std::size_t count) {
    if (args.size() != count)
        return false;
    for (const std::string& a : args) {
        if (a.empty() || a.front() == '-')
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

} // namespace korva::cli
