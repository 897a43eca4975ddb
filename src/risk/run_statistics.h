#pragma once
// The statistics of a run, gathered batch by batch instead of over arrays that keep every
// sample: per batch its size, minimum, maximum, mean and co-moments; batches are then merged in
// batch order (the pairwise update of Chan, Golub and LeVeque), so the result is the same
// whatever thread measured which batch.

#include "risk/simulation_result.h"

#include <array>
#include <cstdint>

namespace korva {

struct BatchMoments {
    static constexpr int Size = SimulationRequest::MaxVariables + 1;
    static constexpr int OutputSize = SimulationRequest::MaxOutputs + 1;

    std::int64_t count = 0;
    // Inputs 1 .. variable count.
    std::array<double, Size> min{};
    std::array<double, Size> max{};
    std::array<long double, Size> mean{};
    std::array<std::array<long double, Size>, Size> comoment{}; // [i][j] for j >= i
    // Outputs 1 .. output count.
    std::array<long double, OutputSize> outputMean{};
    std::array<long double, OutputSize> outputM2{};
    bool finite = true;
    // Tracked output B summed over each input's lowest and highest tenth of probability levels,
    // and the count of negative values of tracked output A. Sums, not means, so merging in batch
    // order gives the same bits whatever thread measured which batch.
    std::array<std::int64_t, Size> lowCount{};
    std::array<std::int64_t, Size> highCount{};
    std::array<long double, Size> lowSumB{};
    std::array<long double, Size> highSumB{};
    std::int64_t negativeCountA = 0;
};

// The lowest and highest tenths of one batch: probability[v][k] is the level variable v's
// sample k was taken at, trackedB and trackedA the tracked outputs (null when not tracked).
// Call after MeasureBatch, which resets the moments.
void MeasureTenths(const double* const* probability, const double* trackedB, const double* trackedA,
                   int count, int variables, BatchMoments& moments);

// The moments of one batch of `variables` inputs and `outputs` outputs.
void MeasureBatch(const IterationBatch& batch, int variables, int outputs, BatchMoments& moments);

// Adds `next` (the batch after those already in `total`) to `total`.
void MergeMoments(BatchMoments& total, const BatchMoments& next, int variables, int outputs);

} // namespace korva
