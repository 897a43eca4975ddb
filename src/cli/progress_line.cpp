/*
 * Turns the progress reports of several engines into one terminal line that is rewritten in place.
 * Each engine gets its own ScenarioProgress, which stores the percentage; its repaint() calls
 * ProgressLine::update(), which composes and writes the text. The text, its width and the finished
 * flag are shared by all engines and are touched only under the mutex. Engines must have stopped
 * reporting before the ProgressLine is destroyed, as it owns their displays.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <ostream>
#include <utility>

namespace korva::cli {

// One scenario's run as its engine reports it.
class ProgressLine::ScenarioProgress final : public ProgressDisplay {
public:
    ScenarioProgress(ProgressLine& line, std::size_t index, int scenario)
        : line_(line), index_(index), scenario_(scenario) {}

    std::size_t index() const { return index_; }
    int scenario() const { return scenario_; }

    int progressValue() const override { return percent_.load(); }
    // Stores the value only; nothing reaches the terminal until repaint() is called.
    void setProgressValue(int percent) override { percent_.store(percent); }
    // The line counts the seconds of all runs together, so the engine's panel texts (its own
    // run's milliseconds) have no place in it.
    std::string panelText(int) const override { return {}; }
    void setPanelText(int, const std::string&) override {}
    void repaint() override { line_.update(*this); }

private:
    ProgressLine& line_;
    const std::size_t index_; // in the order of the runs
    const int scenario_;
    std::atomic<int> percent_{0};
};

ProgressLine::ProgressLine(std::ostream& err, Clock& clock, bool shown,
                           const std::vector<int>& scenarios)
    : err_(err), clock_(clock), shown_(shown), start_(shown ? clock.tickCount() : 0) {
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        scenarios_.push_back(std::make_unique<ScenarioProgress>(*this, i, scenarios[i]));
    }
}

ProgressLine::~ProgressLine() {
    finish();
}

// An index beyond the list given to the constructor throws std::out_of_range.
ProgressDisplay& ProgressLine::scenarioProgress(std::size_t index) {
    return *scenarios_.at(index);
}

void ProgressLine::update(const ScenarioProgress& scenario) {
    if (!shown_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(writing_);
    // Unsigned subtraction stays right across a wrap: from start 4294967000 to tick 204 gives 500,
    // just enough to show the line.
    const std::uint32_t elapsed = clock_.tickCount() - start_; // the tick count wraps
    if (finished_ || elapsed < kDelayMs) {
        return;
    }
    char seconds[32];
    const auto end = std::to_chars(seconds, seconds + sizeof seconds, elapsed / 1000.0,
                                   std::chars_format::fixed, 1);
    std::string text = "Simulating scenario " + std::to_string(scenario.scenario()) + " (" +
                       std::to_string(scenario.index() + 1) + " of " +
                       std::to_string(scenarios_.size()) +
                       "): " + std::to_string(scenario.progressValue()) + " %, ";
    text.append(seconds, end.ptr);
    text += " s";
    // Reports within the same percent and tenth of a second give the same text and are not written
    // again.
    if (text == text_) {
        return;
    }
    // Spaces cover what is left of a longer text before.
    err_ << '\r' << text << std::string(width_ - std::min(width_, text.size()), ' ') << std::flush;
    text_ = std::move(text);
    // The width never shrinks. After 50 columns, a text of 47 gets 3 spaces, and finish() blanks
    // all 50.
    width_ = std::max(width_, text_.size());
}

void ProgressLine::finish() {
    const std::lock_guard<std::mutex> lock(writing_);
    if (!finished_ && width_ > 0) {
        err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    }
    // Set even if nothing was written, so late reports stay silent and a second call, as from the
    // destructor, does nothing.
    finished_ = true;
}

} // namespace korva::cli
