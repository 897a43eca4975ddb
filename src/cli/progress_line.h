#pragma once
// How far a command's scenario runs have come, for a person watching a terminal: one line on the
// error stream, "Simulating scenario 2 (1 of 3): 45 %, 1.5 s", written over in place (a carriage
// return, no new line) as the engines report, and erased when the runs are over, so the terminal
// is left as it was. Shown only where someone watches (the command says so: the error stream is
// a terminal and --quiet was not given) and only once the runs have taken longer than half a
// second, so quick runs show nothing.

#include "ports/clock.h"
#include "ports/progress_display.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korva::cli {

class ProgressLine {
public:
    static constexpr std::uint32_t kDelayMs = 500;

    // `scenarios`: the numbers of the scenarios about to run, in their order. Not `shown`: the
    // line writes nothing at all.
    ProgressLine(std::ostream& err, Clock& clock, bool shown, const std::vector<int>& scenarios);
    ~ProgressLine(); // erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Where the engine of the index-th scenario reports its run; from any thread.
    ProgressDisplay& scenarioProgress(std::size_t index);

    // Erases the line, if it was written; it stays away afterwards.
    void finish();

private:
    class ScenarioProgress;

    // Writes the line anew with the scenario whose engine reported last: of runs one after the
    // other the one running, of runs side by side each in turn.
    void update(const ScenarioProgress& scenario);

    std::ostream& err_;
    Clock& clock_;
    bool shown_;
    std::uint32_t start_;
    std::vector<std::unique_ptr<ScenarioProgress>> scenarios_;
    std::mutex writing_;    // the engines of scenarios run side by side report from their threads
    std::string text_;      // the text on the terminal now
    std::size_t width_ = 0; // the columns the line has taken up so far
    bool finished_ = false;
};

} // namespace korva::cli
