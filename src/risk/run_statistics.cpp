#include "risk/run_statistics.h"

#include <algorithm>
#include <cmath>

namespace korva {

void MeasureBatch(const IterationBatch& batch, int variables, int outputs, BatchMoments& moments) {
    const int count = batch.count;
    moments = BatchMoments{};
    moments.count = count;
    if (count <= 0) {
        return;
    }
    std::array<double, BatchMoments::Size> mean{};
    for (int i = 1; i <= variables; ++i) {
        const double* x = batch.samples[static_cast<std::size_t>(i)];
        double low = x[0];
        double high = x[0];
        long double sum = 0.0L;
        for (int k = 0; k < count; ++k) {
            low = std::min(low, x[k]);
            high = std::max(high, x[k]);
            sum += x[k];
        }
        const auto ii = static_cast<std::size_t>(i);
        moments.min[ii] = low;
        moments.max[ii] = high;
        moments.mean[ii] = sum / count;
        mean[ii] = static_cast<double>(moments.mean[ii]);
    }
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const double* x = batch.samples[ii];
        for (int j = i; j <= variables; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            const double* y = batch.samples[jj];
            double sum = 0.0;
            for (int k = 0; k < count; ++k) {
                sum += (x[k] - mean[ii]) * (y[k] - mean[jj]);
            }
            moments.comoment[ii][jj] = sum;
        }
    }
    for (int o = 1; o <= outputs; ++o) {
        const auto oo = static_cast<std::size_t>(o);
        const double* x = batch.outputs[oo];
        long double sum = 0.0L;
        bool finite = true;
        for (int k = 0; k < count; ++k) {
            sum += x[k];
            finite = finite && std::isfinite(x[k]);
        }
        moments.finite = moments.finite && finite;
        moments.outputMean[oo] = sum / count;
        const double m = static_cast<double>(moments.outputMean[oo]);
        double squares = 0.0;
        for (int k = 0; k < count; ++k) {
            squares += (x[k] - m) * (x[k] - m);
        }
        moments.outputM2[oo] = squares;
    }
}

void MeasureTenths(const double* const* probability, const double* trackedB, const double* trackedA,
                   int count, int variables, BatchMoments& moments) {
    constexpr double LowTenth = 0.1;
    constexpr double HighTenth = 0.9;
    if (trackedB != nullptr) {
        for (int v = 1; v <= variables; ++v) {
            const auto vv = static_cast<std::size_t>(v);
            const double* p = probability[vv];
            std::int64_t low = 0;
            std::int64_t high = 0;
            double lowSum = 0.0;
            double highSum = 0.0;
            for (int k = 0; k < count; ++k) {
                if (p[k] < LowTenth) {
                    ++low;
                    lowSum += trackedB[k];
                } else if (p[k] >= HighTenth) {
                    ++high;
                    highSum += trackedB[k];
                }
            }
            moments.lowCount[vv] = low;
            moments.highCount[vv] = high;
            moments.lowSumB[vv] = lowSum;
            moments.highSumB[vv] = highSum;
        }
    }
    if (trackedA != nullptr) {
        std::int64_t negative = 0;
        for (int k = 0; k < count; ++k) {
            negative += trackedA[k] < 0.0 ? 1 : 0;
        }
        moments.negativeCountA = negative;
    }
}

void MergeMoments(BatchMoments& total, const BatchMoments& next, int variables, int outputs) {
    if (next.count == 0) {
        return;
    }
    if (total.count == 0) {
        total = next;
        return;
    }
    const long double na = static_cast<long double>(total.count);
    const long double nb = static_cast<long double>(next.count);
    const long double n = na + nb;
    std::array<long double, BatchMoments::Size> delta{};
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        total.min[ii] = std::min(total.min[ii], next.min[ii]);
        total.max[ii] = std::max(total.max[ii], next.max[ii]);
        delta[ii] = next.mean[ii] - total.mean[ii];
    }
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        for (int j = i; j <= variables; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            total.comoment[ii][jj] += next.comoment[ii][jj] + delta[ii] * delta[jj] * na * nb / n;
        }
        total.mean[ii] += delta[ii] * nb / n;
    }
    for (int o = 1; o <= outputs; ++o) {
        const auto oo = static_cast<std::size_t>(o);
        const long double d = next.outputMean[oo] - total.outputMean[oo];
        total.outputM2[oo] += next.outputM2[oo] + d * d * na * nb / n;
        total.outputMean[oo] += d * nb / n;
    }
    for (int v = 1; v <= variables; ++v) {
        const auto vv = static_cast<std::size_t>(v);
        total.lowCount[vv] += next.lowCount[vv];
        total.highCount[vv] += next.highCount[vv];
        total.lowSumB[vv] += next.lowSumB[vv];
        total.highSumB[vv] += next.highSumB[vv];
    }
    total.negativeCountA += next.negativeCountA;
    total.count += next.count;
    total.finite = total.finite && next.finite;
}

} // namespace korva
