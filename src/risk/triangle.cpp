#include "risk/triangle.h"

#include "risk/risk_simulation.h"

#include <algorithm>

namespace korva {

void TTriangle::SetParams(double low, double mostLikely, double high) {
    Low = low;
    MostLikely = mostLikely;
    High = high;
    // A zero range would divide by zero; only the density and the mode fraction use R, the
    // spans keep the true differences so a point triangle has both spans 0.
    double range = High - Low;
    if (range == 0.0) {
        range = 1e-10;
    }
    PeakDensity = 2.0 / range;
    ModeFraction = (MostLikely - Low) / range;
    LowerSpan = (MostLikely - Low) * (High - Low);
    UpperSpan = (High - Low) * (High - MostLikely);
    Mean = (Low + MostLikely + High) / 3.0;
    Variance = (Low * Low + MostLikely * MostLikely + High * High - Low * MostLikely - Low * High -
                MostLikely * High) /
               18.0;
    // Rounding can leave a point triangle's variance a hair below zero.
    StdDev = std::sqrt(std::max(Variance, 0.0));
    if (Index >= 0 && Owner != nullptr) {
        Owner->StoreTheoreticalMoments(Index, Mean, Variance, StdDev);
    }
}

} // namespace korva
