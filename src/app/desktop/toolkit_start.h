#pragma once
// The windowing toolkit's start, made to end cleanly when it cannot: with no display the toolkit
// ends the process with an abort (and a core dump) after several lines of its own. While it
// starts, its messages are held; a start that fails ends with one line on standard error and
// kNoDisplayExit, a start that succeeds passes the held messages on as they were.

#include <optional>
#include <string>

namespace korva {

// Why the windows cannot be shown before the toolkit tries ("neither DISPLAY nor WAYLAND_DISPLAY
// is set"); none when a display or a platform is named in the environment.
std::optional<std::string> MissingDisplay();

// The one line for a start that failed: "korva: no display to show the windows on (...)".
std::string NoDisplayLine(const std::string& why);

// Holds the toolkit's messages from construction until started(); a fatal one meanwhile ends
// the process as said above. One at a time.
class ToolkitStart {
public:
    ToolkitStart();
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // The toolkit is up: the held messages go out, and messages are no longer held.
    void started();
};

} // namespace korva
