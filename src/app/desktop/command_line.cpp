/*
 * Turns the argument words into one action for the program to carry out, without printing or
 * opening anything itself. A first pass looks only for help and version; a second goes through the
 * words in order, skips the toolkit's options when asked to, and returns at the first word it
 * refuses. Words that survive both passes leave at most one data file name, whose existence is not
 * checked here.
 */
#include "app/desktop/command_line.h"

#include "korva_version.h"

namespace korva {

namespace {

bool IsHelp(std::string_view word) {
    return word == "-h" || word == "--help";
}

bool IsVersion(std::string_view word) {
    return word == "-v" || word == "--version";
}

// How many words the toolkit takes for `word` (the option and its value), 0 when it is none of
// the toolkit's options. The toolkit reads "-name" and "--name" alike.
int ToolkitOptionWords(std::string_view word) {
    // A lone "-" is too short to be an option; "--" gets past this test but is empty once its
    // dashes are gone, and matches no name.
    if (word.size() < 2 || word.front() != '-')
        return 0;
    word.remove_prefix(word.substr(0, 2) == "--" ? 2 : 1);
    static constexpr std::string_view kWithValue[] = {"platform",
                                                      "platformpluginpath",
                                                      "platformtheme",
                                                      "plugin",
                                                      "qwindowgeometry",
                                                      "qwindowicon",
                                                      "qwindowtitle",
                                                      "session",
                                                      "display",
                                                      "geometry",
                                                      "style",
                                                      "stylesheet",
                                                      "name",
                                                      "title",
                                                      "visual",
                                                      "fn",
                                                      "font",
                                                      "bg",
                                                      "background",
                                                      "fg",
                                                      "foreground",
                                                      "btn",
                                                      "button",
                                                      "im",
                                                      "inputstyle",
                                                      "ncols",
                                                      "cmap",
                                                      "qmljsdebugger"};
    static constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "nograb",
                                                  "dograb",  "sync",        "testability"};
    // The character after the name must be '=', so "stylesheet=a.qss" is not taken for "style":
    // there the next character is 's'.
    for (std::string_view name : kWithValue) {
        if (word == name)
            return 2;
        // "-qmljsdebugger=port:..." and "-style=fusion" carry their value.
        if (word.size() > name.size() && word.substr(0, name.size()) == name &&
            word[name.size()] == '=')
            return 1;
    }
    for (std::string_view name : kFlags) {
        if (word == name)
            return 1;
    }
    return 0;
}

} // namespace

ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& words,
                                          bool toolkitOptionsIn) {
    // Help and version first, so that "korva --bogus --help" still helps.
    bool version = false;
    for (const std::string& word : words) {
        // Words after "--" are file names, so "korva -- --help" asks for a file called "--help".
        if (word == "--")
            break;
        if (IsHelp(word))
            return {ProgramCommandLine::Action::PrintHelp, {}, {}};
        // Only remembered, not returned, because a later help word still wins: "-v --help" prints
        // the help.
        version = version || IsVersion(word);
    }
    if (version)
        return {ProgramCommandLine::Action::PrintVersion, {}, {}};

    ProgramCommandLine line;
    bool optionsEnded = false;
    int toolkitWordsLeft = 0;
    for (const std::string& word : words) {
        // The value of a toolkit option is dropped unread, so "offscreen" in "-platform offscreen"
        // is not mistaken for the data file. If the value is missing at the end, the loop simply
        // finishes.
        if (toolkitWordsLeft > 0) {
            --toolkitWordsLeft;
            continue;
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && toolkitOptionsIn) {
            // The count includes the option itself: "-platform" gives 2, of which 1 is left for
            // the next word, while "-style=fusion" gives 1 and leaves nothing to skip.
            toolkitWordsLeft = ToolkitOptionWords(word);
            if (toolkitWordsLeft > 0) {
                --toolkitWordsLeft;
                continue;
            }
        }
        // A single "-" is not refused here and goes on as a file name.
        if (!optionsEnded && word.size() > 1 && word.front() == '-') {
            return {ProgramCommandLine::Action::Refuse, {}, "unknown option " + word};
        }
        // An empty dataFile means that no file was given, so an empty word has to be refused
        // before it is stored; the test for a second file below relies on this too.
        if (word.empty())
            return {ProgramCommandLine::Action::Refuse, {}, "an empty file name"};
        if (!line.dataFile.empty()) {
            return {ProgramCommandLine::Action::Refuse,
                    {},
                    "one data file at a time, not also " + word};
        }
        line.dataFile = word;
    }
    return line;
}

// The exit statuses are written out in the text, so they must be changed together with
// kNoDisplayExit and kCommandLineUsageExit.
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
           "accepted as well. Without windows: korva-cli --help. Manual: man korva.\n"
           "\n"
           "Exit status: 0 when the main window is closed, 1 when there is no display to\n"
           "show the windows on, 2 when the command line is wrong.\n";
}

// Starting from a std::string makes each + join text.
std::string VersionText() {
    return std::string("korva ") + kVersion + "\n" + kVersionCaption + "\n";
}

} // namespace korva
