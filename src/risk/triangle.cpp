#include "risk/triangle.h"

#include "data/number_format.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace korva {

namespace {

std::string Shown(double value) {
    return FormatFloat("0.##########", value, '.', ',');
}

// Why (low, mostLikely, high) is not a triangle, or empty when it is one.
std::string CornerProblem(double low, double mostLikely, double high) {
    const std::pair<const char*, double> corners[] = {
        {"lowest", low}, {"most likely", mostLikely}, {"highest", high}};
    for (const auto& [name, value] : corners) {
        if (!std::isfinite(value)) {
            return std::string("the ") + name + " value is not a finite number";
        }
    }
    if (mostLikely < low) {
        return "the most likely value " + Shown(mostLikely) + " is below the lowest value " +
               Shown(low);
    }
    if (high < mostLikely) {
        return "the highest value " + Shown(high) + " is below the most likely value " +
               Shown(mostLikely);
    }
    return {};
}

} // namespace

void TTriangle::SetParams(double low, double mostLikely, double high) {
    const std::string problem = CornerProblem(low, mostLikely, high);
    if (!problem.empty()) {
        throw std::invalid_argument("Triangle " + std::to_string(Index) + ": " + problem + ".");
    }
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
}

} // namespace korva
