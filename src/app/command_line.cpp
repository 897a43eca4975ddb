/*
 * Turns the program's argument words into one action: print help, print the version, refuse with a
 * reason, or start with an optional data file. A first pass looks only for help and version, a
 * second checks the words in order and stops at the first it must refuse.
 */
#include "app/command_line.h"

#include "korva_version.h"

namespace korva {

namespace {

bool IsHelp(std::string_view word) {
    return word == "-h" || word == "--help";
}

bool IsVersion(std::string_view word) {
    return word == "-v" || word == "--version";
}

} // namespace

ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& words) {
    // Help and version first, so that "korva --bogus --help" still helps.
    bool version = false;
    for (const std::string& word : words) {
        // Words after "--" are file names, so "-- --help" names a file.
        if (word == "--")
            break;
        if (IsHelp(word))
            return {ProgramCommandLine::Action::PrintHelp, {}, {}};
        // Only remembered, so a later help word still wins: "-v -h" prints help.
        version = version || IsVersion(word);
    }
    if (version)
        return {ProgramCommandLine::Action::PrintVersion, {}, {}};

    ProgramCommandLine line;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size 1 and passes as a file name.
        if (!optionsEnded && word.size() > 1 && word.front() == '-') {
            return {ProgramCommandLine::Action::Refuse, {}, "unknown option " + word};
        }
        if (word.empty())
            return {ProgramCommandLine::Action::Refuse, {}, "an empty file name"};
        // An empty name means none seen yet, which is why empty words are refused above.
        if (!line.dataFile.empty()) {
            return {ProgramCommandLine::Action::Refuse,
                    {},
                    "one data file at a time, not also " + word};
        }
        line.dataFile = word;
    }
    return line;
}

std::string HelpText() {
    return "Usage: korva [OPTION] [FILE.krv]\n"
           "Monte-Carlo risk analysis of feedlot cattle investments.\n"
           "\n"
           "Starts the KORVA desktop program. With FILE.krv, opens that scenario data file\n"
           "after the start, as the Open button does.\n"
           "\n"
           "  -h, --help     show this help and end\n"
           "  -v, --version  show the version and end\n"
           "\n"
           "The windowing toolkit's own options (-platform NAME, -style NAME, ...) are\n"
           "accepted as well. Without windows: korva-cli --help. Manual: man korva.\n";
}

std::string VersionText() {
    return std::string("korva ") + kVersion + "\n" + kVersionCaption + "\n";
}

} // namespace korva
