#pragma once
// A triangular random variable given by its lowest, most likely and highest value. The engine
// maps a probability onto a value with Quantile; SetParams also hands the variable's own moments
// to the simulation it is registered with.

#include <cmath>

namespace korva {

class TRiskSimulation;

class TTriangle {
public:
    // All fields zero, then the owner (not owned; may be null) and the index in the owner
    // (from 1; a negative index means the variable is not registered).
    TTriangle(TRiskSimulation* owner, int index) : Owner(owner), Index(index) {}

    // Stores the triangle, computes the derived fields in order and, when registered, writes
    // Mean, Variance and StdDev into the owner's theoretical moments. Expects
    // Low <= MostLikely <= High; the scenario checks refuse anything else before a run.
    void SetParams(double low, double mostLikely, double high);

    // The value at cumulative probability u in [0, 1].
    double Quantile(double u) const {
        if (u < ModeFraction) {
            return Low + std::sqrt(u * LowerSpan);
        }
        return High - std::sqrt((1.0 - u) * UpperSpan);
    }

    TRiskSimulation* Owner = nullptr;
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
