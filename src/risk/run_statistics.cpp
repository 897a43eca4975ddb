#include "risk/run_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korva {

namespace {

// The batch's sums are many short chains of additions, each of which must keep its own order to
// give the same bits. Adding up to four of them in one loop lets their additions overlap instead
// of each waiting on the one before.
constexpr int Lanes = 4;

// results[l] = step(... step(step(results[l], l, 0), l, 1) ..., l, count - 1) for lanes l < N
// together: a sum when step adds, a range when it takes the smaller or larger value.
template <int N, class Value, class Step>
void FoldTogether(int count, Value* results, const Step& step) {
    std::array<Value, N> r;
    std::copy(results, results + N, r.begin());
    for (int k = 0; k < count; ++k) {
        // Unrolled, so that the results stay in registers.
#pragma GCC unroll 4
        for (int l = 0; l < N; ++l) {
            r[static_cast<std::size_t>(l)] = step(r[static_cast<std::size_t>(l)], l, k);
        }
    }
    std::copy(r.begin(), r.end(), results);
}

// results[l] for lanes l = 0 .. lanes - 1, in groups of at most four of about equal size.
template <class Value, class Step>
void Fold(int lanes, int count, Value* results, const Step& step) {
    for (int first = 0; first < lanes;) {
        const int left = lanes - first;
        const int groups = (left + Lanes - 1) / Lanes;
        const int size = (left + groups - 1) / groups;
        const auto lane = [&](Value r, int l, int k) { return step(r, first + l, k); };
        switch (size) {
        case 4:
            FoldTogether<4>(count, results + first, lane);
            break;
        case 3:
            FoldTogether<3>(count, results + first, lane);
            break;
        case 2:
            FoldTogether<2>(count, results + first, lane);
            break;
        default:
            FoldTogether<1>(count, results + first, lane);
            break;
        }
        first += size;
    }
}

// sums[l] = the sum of term(l, k) over k, in the order of k.
template <class Value, class Term> void AddUp(int lanes, int count, Value* sums, const Term& term) {
    std::fill(sums, sums + lanes, Value{0});
    Fold(lanes, count, sums,
         [&](Value sum, int l, int k) { return sum + static_cast<Value>(term(l, k)); });
}

} // namespace

void MeasureBatch(const IterationBatch& batch, int variables, int outputs, BatchMoments& moments) {
    const int count = batch.count;
    moments = BatchMoments{};
    moments.count = count;
    if (count <= 0) {
        return;
    }
    constexpr int Size = BatchMoments::Size;
    // Inputs: range and mean.
    const double* const* x = batch.samples.data() + 1; // x[i - 1] is input i
    std::array<long double, Size> inputSum{};
    AddUp(variables, count, inputSum.data(), [&](int i, int k) { return x[i][k]; });
    for (int i = 1; i <= variables; ++i) {
        moments.min[static_cast<std::size_t>(i)] = x[i - 1][0];
        moments.max[static_cast<std::size_t>(i)] = x[i - 1][0];
    }
    Fold(variables, count, moments.min.data() + 1,
         [&](double low, int i, int k) { return std::min(low, x[i][k]); });
    Fold(variables, count, moments.max.data() + 1,
         [&](double high, int i, int k) { return std::max(high, x[i][k]); });
    std::array<double, Size> mean{};
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        moments.mean[ii] = inputSum[ii - 1] / count;
        mean[ii] = static_cast<double>(moments.mean[ii]);
    }
    // Co-moments of every pair i <= j.
    struct Pair {
        const double* x;
        const double* y;
        double meanX, meanY;
        std::size_t i, j;
    };
    std::array<Pair, Size*(Size + 1) / 2> pairs{};
    int pairCount = 0;
    for (int i = 1; i <= variables; ++i) {
        for (int j = i; j <= variables; ++j) {
            const auto ii = static_cast<std::size_t>(i);
            const auto jj = static_cast<std::size_t>(j);
            pairs[static_cast<std::size_t>(pairCount++)] = {x[i - 1], x[j - 1], mean[ii],
                                                            mean[jj], ii,       jj};
        }
    }
    std::array<double, Size*(Size + 1) / 2> comoment{};
    AddUp(pairCount, count, comoment.data(), [&](int p, int k) {
        const Pair& pair = pairs[static_cast<std::size_t>(p)];
        return (pair.x[k] - pair.meanX) * (pair.y[k] - pair.meanY);
    });
    for (int p = 0; p < pairCount; ++p) {
        const Pair& pair = pairs[static_cast<std::size_t>(p)];
        moments.comoment[pair.i][pair.j] = comoment[static_cast<std::size_t>(p)];
    }
    // Outputs: whether all are finite, mean and sum of squared deviations.
    const double* const* y = batch.outputs.data() + 1; // y[o - 1] is output o
    for (int o = 0; o < outputs; ++o) {
        moments.finite = moments.finite &&
                         std::all_of(y[o], y[o] + count, [](double v) { return std::isfinite(v); });
    }
    std::array<long double, BatchMoments::OutputSize> outputSum{};
    AddUp(outputs, count, outputSum.data(), [&](int o, int k) { return y[o][k]; });
    std::array<double, BatchMoments::OutputSize> outputMean{};
    for (int o = 1; o <= outputs; ++o) {
        const auto oo = static_cast<std::size_t>(o);
        moments.outputMean[oo] = outputSum[oo - 1] / count;
        outputMean[oo - 1] = static_cast<double>(moments.outputMean[oo]);
    }
    std::array<double, BatchMoments::OutputSize> squares{};
    AddUp(outputs, count, squares.data(), [&](int o, int k) {
        const double d = y[o][k] - outputMean[static_cast<std::size_t>(o)];
        return d * d;
    });
    for (int o = 1; o <= outputs; ++o) {
        const auto oo = static_cast<std::size_t>(o);
        moments.outputM2[oo] = squares[oo - 1];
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
