#pragma once
// The simulation as it was first written: one scalar loop per phase over arrays that keep every
// sample and every output. It stays here as the reference the batched engine is held against:
// same random stream, same acceptance rule, same order of every operation, sums in iteration
// order, a plain sort for the profiles.

#include "risk/normal_cdf.h"
#include "risk/random_stream.h"
#include "risk/triangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace korva::testing {

struct ReferenceCorrelation {
    int i = 0;
    int j = 0;
    double r = 0.0;
};

struct ReferenceRequest {
    std::vector<std::array<double, 3>> triangles; // (low, most likely, high) per variable
    std::vector<ReferenceCorrelation> correlations;
    int iterations = 1000;
    std::uint32_t seed = 0;
    int outputCount = 5;
    int trackedA = 3;
    int trackedB = 5;
};

// The model of one iteration: samples s[1 .. n] in, outputs[1 .. outputCount] out.
using ReferenceModel = std::function<void(const double* s, double* outputs)>;

// Everything is 1-based like the engine's containers.
struct ReferenceResult {
    std::vector<double> outputMean, outputSD;
    std::array<double, 1001> profileA{}, profileB{};
    std::vector<double> inputMin, inputMax, inputMean, inputSD;
    std::vector<std::vector<double>> inputCorrelation;
    bool finite = true;
    // Every iteration k = 1 .. m: the level each variable's quantile was taken at, and the
    // outputs.
    std::vector<std::vector<double>> probability; // [variable][k]
    std::vector<std::vector<double>> outputs;     // [output][k]
};

// Sorts values[lo .. hi] ascending: quicksort with the middle element as pivot and Hoare's
// partition, the order the profiles were first defined by.
inline void QuickSortAscending(double* values, int lo, int hi) {
    // Partition as usual, then recurse into the smaller side and loop on the larger one so the
    // stack stays shallow whatever the data; the resulting order is the same.
    while (lo < hi) {
        int left = lo;
        int right = hi;
        const double pivot = values[lo + (hi - lo) / 2];
        do {
            while (values[left] < pivot) {
                ++left;
            }
            while (values[right] > pivot) {
                --right;
            }
            if (left <= right) {
                std::swap(values[left], values[right]);
                ++left;
                --right;
            }
        } while (left <= right);
        if (right - lo < hi - left) {
            if (lo < right) {
                QuickSortAscending(values, lo, right);
            }
            lo = left;
        } else {
            if (left < hi) {
                QuickSortAscending(values, left, hi);
            }
            hi = right;
        }
    }
}

inline ReferenceResult RunScalarReference(const ReferenceRequest& request,
                                          const ReferenceModel& model) {
    const int n = static_cast<int>(request.triangles.size());
    const int m = request.iterations;
    const int h = n / 2;
    std::vector<TTriangle> variables(static_cast<std::size_t>(n + 1), TTriangle(-1));
    for (int v = 1; v <= n; ++v) {
        const auto& c = request.triangles[static_cast<std::size_t>(v - 1)];
        variables[static_cast<std::size_t>(v)].SetParams(c[0], c[1], c[2]);
    }
    std::vector<std::vector<double>> target(static_cast<std::size_t>(n + 1),
                                            std::vector<double>(static_cast<std::size_t>(n + 1)));
    for (int i = 1; i <= n; ++i) {
        target[i][i] = 1.0;
    }
    for (const ReferenceCorrelation& c : request.correlations) {
        const double r = std::clamp(c.r, -1.0, 1.0);
        target[c.i][c.j] = target[c.j][c.i] = r;
    }

    // Cholesky factor of each half; a block that is not positive definite keeps a partial one.
    auto factor = target;
    for (auto& row : factor) {
        std::fill(row.begin(), row.end(), 0.0);
    }
    for (const auto& [lo, hi] : {std::pair{1, h}, std::pair{h + 1, n}}) {
        for (int i = lo; i <= hi; ++i) {
            double s = target[i][i];
            for (int p = lo; p < i; ++p) {
                s -= factor[i][p] * factor[i][p];
            }
            if (!(s > 0.0)) {
                break;
            }
            factor[i][i] = std::sqrt(s);
            for (int k = i + 1; k <= hi; ++k) {
                double t = target[k][i];
                for (int p = lo; p < i; ++p) {
                    t -= factor[k][p] * factor[i][p];
                }
                factor[k][i] = t / factor[i][i];
            }
        }
    }

    // Normal draws, variable by variable.
    RandomStream random;
    random.Seed(request.seed);
    std::vector<std::vector<double>> samples(static_cast<std::size_t>(n + 1),
                                             std::vector<double>(static_cast<std::size_t>(m + 1)));
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= m; ++k) {
            samples[i][k] = random.StandardNormal();
        }
    }

    // Correlation within each half and mapping onto the triangles.
    ReferenceResult result;
    result.probability.assign(static_cast<std::size_t>(n + 1),
                              std::vector<double>(static_cast<std::size_t>(m + 1)));
    std::vector<double> z(static_cast<std::size_t>(n + 1));
    for (const auto& [lo, hi] : {std::pair{1, h}, std::pair{h + 1, n}}) {
        for (int k = 1; k <= m; ++k) {
            for (int j = lo; j <= hi; ++j) {
                z[j] = samples[j][k];
            }
            for (int j = lo; j <= hi; ++j) {
                double y = 0.0;
                for (int p = lo; p <= j; ++p) {
                    y += factor[j][p] * z[p];
                }
                const double p = NormalCdf(y);
                result.probability[j][k] = p;
                samples[j][k] = variables[j].Quantile(p);
            }
        }
    }

    result.inputMin.assign(static_cast<std::size_t>(n + 1), 0.0);
    result.inputMax = result.inputMean = result.inputSD = result.inputMin;
    for (int i = 1; i <= n; ++i) {
        double low = samples[i][1];
        double high = samples[i][1];
        long double sum = 0.0L;
        for (int k = 1; k <= m; ++k) {
            low = std::min(low, samples[i][k]);
            high = std::max(high, samples[i][k]);
            sum += samples[i][k];
        }
        result.inputMin[i] = low;
        result.inputMax[i] = high;
        result.inputMean[i] = static_cast<double>(sum / m);
    }
    std::vector<std::vector<double>> covariance(
        static_cast<std::size_t>(n + 1), std::vector<double>(static_cast<std::size_t>(n + 1)));
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= m; ++k) {
                sum +=
                    (samples[i][k] - result.inputMean[i]) * (samples[j][k] - result.inputMean[j]);
            }
            covariance[i][j] = sum / (m - 1);
        }
    }
    result.inputCorrelation = covariance;
    for (int i = 1; i <= n; ++i) {
        result.inputCorrelation[i][i] = 1.0;
        for (int j = 1; j < i; ++j) {
            covariance[i][j] = covariance[j][i];
            double d = std::sqrt(covariance[i][i] * covariance[j][j]);
            if (d == 0.0) {
                d = 1e-11;
            }
            result.inputCorrelation[i][j] = result.inputCorrelation[j][i] = covariance[i][j] / d;
        }
    }
    for (int j = 1; j <= n; ++j) {
        result.inputSD[j] = std::sqrt(covariance[j][j]);
    }

    // The model, then the output statistics and the two profiles.
    const int outputs = request.outputCount;
    std::vector<std::vector<double>> out(static_cast<std::size_t>(outputs + 1),
                                         std::vector<double>(static_cast<std::size_t>(m + 1)));
    std::vector<double> s(static_cast<std::size_t>(n + 1));
    std::vector<double> o(static_cast<std::size_t>(outputs + 1));
    for (int k = 1; k <= m; ++k) {
        for (int i = 1; i <= n; ++i) {
            s[i] = samples[i][k];
        }
        model(s.data(), o.data());
        for (int q = 1; q <= outputs; ++q) {
            out[q][k] = o[q];
            result.finite = result.finite && std::isfinite(o[q]);
        }
    }
    result.outputMean.assign(static_cast<std::size_t>(outputs + 1), 0.0);
    result.outputSD = result.outputMean;
    for (int q = 1; q <= outputs; ++q) {
        double sum = 0.0;
        for (int k = 1; k <= m; ++k) {
            sum += out[q][k];
        }
        const double mean = sum / m;
        double squares = 0.0;
        for (int k = 1; k <= m; ++k) {
            squares += (mean - out[q][k]) * (mean - out[q][k]);
        }
        result.outputMean[q] = mean;
        result.outputSD[q] = std::sqrt(squares / (m - 1));
        for (const auto& [tracked, profile] : {std::pair{request.trackedA, &result.profileA},
                                               std::pair{request.trackedB, &result.profileB}}) {
            if (q != tracked) {
                continue;
            }
            std::vector<double> sorted = out[q];
            QuickSortAscending(sorted.data(), 1, m);
            const int perPoint = m / 1000;
            for (int p = 1; p <= 1000; ++p) {
                double pointSum = 0.0;
                for (int k = (p - 1) * perPoint + 1; k <= p * perPoint; ++k) {
                    pointSum += sorted[static_cast<std::size_t>(k)];
                }
                (*profile)[static_cast<std::size_t>(p)] = pointSum / perPoint;
            }
        }
    }
    result.outputs = std::move(out);
    return result;
}

// True when a and b agree within `relative` of the larger magnitude, or of `scale` when both are
// far smaller than the quantity they are a statistic of (a mean near 0, say).
inline bool CloseRelative(double a, double b, double relative, double scale = 0.0) {
    const double limit = relative * std::max({std::fabs(a), std::fabs(b), scale});
    return std::fabs(a - b) <= limit;
}

} // namespace korva::testing
