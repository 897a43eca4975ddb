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
// The toolkit's own options ("-platform offscreen", "-style fusion") are not known here: read
// the words once before the toolkit starts only for help and version, and again afterwards,
// when the toolkit has taken its options out, for the rest.
ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& words);

// "Usage: korva [FILE.krv]" with the options, for --help.
std::string HelpText();
// "korva 2.11" and the version caption, for --version.
std::string VersionText();

} // namespace korva
