#pragma once
// The Monte-Carlo engine. A run takes a request (price triangles, correlations, iteration count,
// seed) and a model, draws correlated samples of the triangles batch by batch over all
// processors, lets the model turn each batch into outputs, gathers the statistics of inputs and
// outputs on the way and sorts the two tracked outputs into their profiles. It returns all of
// that as one SimulationResult and keeps nothing of the run but its time marks.
//
// While it works it drives a progress display, using per-phase time estimates that it refines
// after every run. A run has four phases: 1 setup, 2 the batches, 3 the profiles, 4 the caller's
// storing and display of the result, which the caller ends with FinishRun.

#include "data/format_settings.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "risk/simulation_result.h"

#include <array>
#include <cstdint>
#include <string>

namespace korva {

class TRiskSimulation {
public:
    static constexpr int PhaseCount = 4;
    // Iterations per batch: 2048, or fewer (a multiple of 256, at least 256) so that a run has
    // some 40 batches for the progress display to step through. It depends on the iteration
    // count alone, so the order in which partial sums meet never depends on the threads.
    static int BatchIterations(int iterations);

    // Time comes from `clock`, which must outlive the engine. The phase weights start at their
    // first estimates.
    explicit TRiskSimulation(Clock& clock);

    // Phases 1 to 3 of a run. Throws std::invalid_argument for a request that cannot be run
    // (the message names the value), std::bad_alloc when memory runs out.
    SimulationResult Simulate(const SimulationRequest& request, const BatchModel& model);

    // Ends phase 4: progress 100 %, the last time mark, the phase weights refined.
    void FinishRun();

    // "<label>: %6.3f seconds" with the seconds since RunStart.
    std::string ElapsedText(const std::string& label) const;

    // The progress protocol, public so that its display can be checked on its own.
    void MarkTime();
    double PhaseWeight() const; // the weight of the phase now running
    void ShowProgress();
    void UpdatePhaseWeights();

    std::array<std::uint32_t, PhaseCount + 2> TickMarks{};
    std::array<double, PhaseCount + 1> PhaseWeights{}; // positions 1 .. PhaseCount used
    int MarkCount = 0;
    std::uint32_t RunStart = 0;
    double Progress = 0.0;
    ProgressDisplay* StatusBar = nullptr; // not owned; may be null
    // Separators of the elapsed-time texts.
    FormatSettings Format;

private:
    void StartRun();
    Clock& clock_;
};

} // namespace korva
