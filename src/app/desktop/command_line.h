#pragma once
// The desktop program's command line: "korva [FILE.krv]", "--help" and "--version". It is read
// with the standard library only, so that help and version are answered before the windowing
// system starts, and work without a display.

#include <string>
#include <string_view>
#include <vector>

namespace korva {

struct ProgramCommandLine {
    enum class Action {
        Start,        // start the windows; open `dataFile` after start when it is not empty
        PrintHelp,    // print HelpText() and end with 0
        PrintVersion, // print VersionText() and end with 0
        Refuse,       // print `error` and the help hint, end with kCommandLineUsageExit
    };
    Action action = Action::Start;
    std::string dataFile;
    std::string error;
};

inline constexpr int kCommandLineUsageExit = 2;

// `words` are the arguments after the program name. "-h"/"--help" wins over everything, then
// "-v"/"--version"; both count anywhere before a "--". Any other word starting with '-' is
// refused, and so is more than one file; after "--" every word is a file name.
//
// Read before the toolkit starts, `toolkitOptionsIn` is true: the toolkit's own options
// ("-platform offscreen", "-style fusion", with "-" or "--") and their values are passed over, so
// that a wrong command line is refused before the toolkit needs a display. The words are read
// again afterwards, when the toolkit has taken its options out.
ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& words,
                                          bool toolkitOptionsIn = false);

// The exit status when there is no display to show the windows on.
inline constexpr int kNoDisplayExit = 1;

// "Usage: korva [FILE.krv]" with the options, for --help.
std::string HelpText();
// "korva 2.11" and the version caption, for --version.
std::string VersionText();

} // namespace korva
