#pragma once
// A triangular random variable given by its lowest, most likely and highest value. The engine
// maps a probability onto a value with Quantile; the variable's own moments go into the run's
// result beside the sample statistics.

#include <cmath>

namespace korva {

class TTriangle {
public:
    TTriangle() = default;
    // All fields zero but the variable's number in its run (from 1; negative: not part of a run).
    explicit TTriangle(int index) : Index(index) {}

    // Stores the triangle and computes the derived fields in order. Throws std::invalid_argument
    // naming the variable and the wrong value unless all three are finite numbers with
    // low <= mostLikely <= high; the variable is then left as it was. The scenario checks refuse
    // such triples before a run, so this guards other callers.
    void SetParams(double low, double mostLikely, double high);

    // The value at cumulative probability u in [0, 1].
    double Quantile(double u) const {
        if (u < ModeFraction) {
            return Low + std::sqrt(u * LowerSpan);
        }
        return High - std::sqrt((1.0 - u) * UpperSpan);
    }

    double PeakDensity = 0.0;  // 2 / R, the density at the mode
    double ModeFraction = 0.0; // (MostLikely - Low) / R, the probability below the mode
    double LowerSpan = 0.0;    // (MostLikely - Low) * (High - Low)
    double UpperSpan = 0.0;    // (High - Low) * (High - MostLikely)
    int Index = 0;
    double Low = 0.0;
    double MostLikely = 0.0;
    double High = 0.0;
    double Mean = 0.0;
    double Variance = 0.0;
    double StdDev = 0.0;
};

} // namespace korva
