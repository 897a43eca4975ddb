#pragma once
// The Monte-Carlo engine. For one run it holds a few triangular variables, draws correlated
// samples of them, lets the caller evaluate a model per iteration into Outputs, and condenses
// the outputs into means, deviations and, for two tracked outputs, a sorted 1000-point profile
// kept per scenario slot. While it works it drives a progress display, using per-phase time
// estimates that it refines after every run.
//
// All containers are 1-based (see vector_matrix.h). Everything a run needs is allocated in
// Setup; Run and OutputStatistics allocate nothing.

#include "data/clock.h"
#include "data/format_settings.h"
#include "risk/progress_display.h"
#include "risk/random_stream.h"
#include "risk/triangle.h"
#include "risk/vector_matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korva {

class TRiskSimulation {
public:
    static constexpr int ProfilePoints = 1000;
    static constexpr int PhaseCount = 8;

    // Create(ScenarioCount): an empty run, CurrentScenario 1, the result store zeroed and the
    // phase weights at their starting estimates. Time comes from `clock`, which must outlive
    // the engine.
    TRiskSimulation(int scenarioCount, Clock& clock);
    ~TRiskSimulation();
    TRiskSimulation(const TRiskSimulation&) = delete;
    TRiskSimulation& operator=(const TRiskSimulation&) = delete;

    // Starts a run: resets the progress, takes mark 0, drops the previous run, creates the
    // variables (Index 1 .. variableCount) and all per-run containers, then takes mark 1.
    // variableCount must be even and iterationCount a positive multiple of 1000.
    void Setup(int variableCount, int iterationCount, int outputCount);

    // The variable at 0-based position (its Index is position + 1).
    TTriangle& Variable(int position) { return *Variables[static_cast<std::size_t>(position)]; }

    // Requested correlation of variables i and j (1-based), clamped to [-1, 1]. Only pairs
    // within the first half or within the second half of the variables act on the draws.
    void SetCorrelation(int i, int j, double r);

    // Draws IterationCount correlated samples of every variable into Samples and computes the
    // sample statistics of the inputs. Records the generator state it started from in RunSeed.
    void Run();

    // Means and deviations of every output; the tracked outputs' results go into slot
    // CurrentScenario.
    void OutputStatistics();

    void MarkTime();
    // The weight of the phase now running.
    double PhaseWeight() const;
    void ShowProgress();
    void UpdatePhaseWeights();
    // "<label>: %6.3f seconds" with the seconds since RunStart.
    std::string ElapsedText(const std::string& label) const;
    // Frees all per-run containers and variables.
    void ClearRun();

    // Zeroes the means, deviations and profile points of one scenario slot.
    void ClearSlot(int slot);

    // Called by TTriangle::SetParams of a registered variable.
    void StoreTheoreticalMoments(int index, double mean, double variance, double stdDev);

    std::array<std::uint32_t, 10> TickMarks{};
    std::array<double, PhaseCount + 3> PhaseWeights{}; // positions 1 .. 8 used
    int MarkCount = 0;
    std::vector<std::unique_ptr<TTriangle>> Variables;
    int VariableCount = 0;
    int IterationCount = 0;
    int ScenarioCount = 0;
    TMatrix QuantileTableA, QuantileTableB; // ScenarioCount x 1000 profile points
    TVector MeanA, SdA, MeanB, SdB;         // per scenario slot
    int TrackedOutputA = 0;
    int TrackedOutputB = 0;
    TMatrix Outputs; // output x iteration, written by the caller
    TVector OutputMean, OutputSD;
    TMatrix Samples; // variable x iteration
    TVector InputMin, InputMax, InputMean, TheoreticalMean, InputSD, TheoreticalSD;
    TMatrix InputCovariance, TheoreticalCovariance, InputCorrelation, TargetCorrelation;
    TMatrix CholeskyFactor;
    int CurrentScenario = 1;
    std::uint32_t RunStart = 0;
    ProgressDisplay* StatusBar = nullptr; // not owned; may be null
    double Progress = 0.0;

    // Separators of the elapsed-time texts.
    FormatSettings Format;

    // The random stream the run draws from; the caller reseeds it before every run.
    RandomStream Random;
    // The generator state the last Run started from: seeding with it repeats that run.
    std::uint32_t RunSeed = 0;

private:
    int OutputCount() const { return Outputs.rows() - 1; }
    void FactorBlock(int lo, int hi);
    void DrawNormals();
    void CorrelateAndMap();
    void InputRanges();
    void InputCovariances();
    void StoreProfile(const double* outcomes, TMatrix& table, int slot);

    Clock& clock_;
    // Scratch space sized in Setup so that the iteration loops allocate nothing.
    std::vector<double> blockNormals_;
    std::vector<double> sortBuffer_;
    std::vector<std::uint64_t> sortKeys_;
    std::vector<std::uint64_t> sortScratch_;
};

// Sorts values[lo .. hi] ascending: quicksort with the middle element as pivot and Hoare's
// partition. The profiles use RadixSortAscending, which gives the same order in linear time; this
// stays as the reference the tests hold it against.
void QuickSortAscending(double* values, int lo, int hi);

} // namespace korva
