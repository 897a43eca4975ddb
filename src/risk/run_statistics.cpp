#include "risk/run_statistics.h"

#include "risk/vector_versions.h"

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

// Up to eight variables side by side, as the lanes of one vector register (eight with AVX-512,
// four or two with less): each lane's range, sums and counts still run in the order of the
// iterations, so every version gives the bits of one variable at a time.
constexpr int Side = 8;
static_assert(SimulationRequest::MaxVariables <= Side);
using Row = std::array<double, Side>;

// A stretch of iterations as rows: a few kilobytes, which stay in the cache.
constexpr int StretchIterations = 128;
using Stretch = std::array<Row, StretchIterations>;

// visit(row, k) for k = 0 .. count - 1, where row[v] = column[v][k] for v < columns and the
// other lanes are as `rows` had them: the iterations are turned into rows a stretch at a time.
template <class Visit>
KORVA_VECTOR_BODY void ForEachRow(const double* const* column, int columns, int count,
                                  Stretch& rows, const Visit& visit) {
    for (int first = 0; first < count; first += StretchIterations) {
        const int stretch = std::min(StretchIterations, count - first);
        for (int v = 0; v < columns; ++v) {
            const double* values = column[v] + first;
            for (int k = 0; k < stretch; ++k) {
                rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] = values[k];
            }
        }
        for (int k = 0; k < stretch; ++k) {
            visit(rows[static_cast<std::size_t>(k)], first + k);
        }
    }
}

struct RangeAndComomentSums {
    Row low{}, high{};
    std::array<Row, Side> comoment{}; // [i][j], of which j >= i is wanted
};

// The inputs' ranges and the sums of the products of their deviations from the batch means, each
// in the order of the iterations. `Variables` rows of products are formed, so that the sums stay
// in registers.
template <int Variables>
KORVA_VECTOR_BODY void RangeAndComomentsLoop(const double* const* x, const double* mean, int count,
                                             RangeAndComomentSums& sums) {
    alignas(64) Stretch rows{};
    Row meanRow{};
    Row low{}, high{};
    for (std::size_t v = 0; v < Side; ++v) {
        meanRow[v] = mean[v];
        low[v] = x[v][0];
        high[v] = x[v][0];
    }
    std::array<Row, Variables> comoment{};
    ForEachRow(x, Variables, count, rows, [&](const Row& value, int) {
        Row deviation;
        for (std::size_t v = 0; v < Side; ++v) {
            low[v] = std::min(low[v], value[v]);
            high[v] = std::max(high[v], value[v]);
            deviation[v] = value[v] - meanRow[v];
        }
        for (std::size_t i = 0; i < Variables; ++i) {
            for (std::size_t j = 0; j < Side; ++j) {
                comoment[i][j] += deviation[i] * deviation[j];
            }
        }
    });
    sums.low = low;
    sums.high = high;
    std::copy(comoment.begin(), comoment.end(), sums.comoment.begin());
}

KORVA_VECTOR_TEMPLATE_VERSIONS((template <int Variables>), (<Variables>), void, RangeAndComomentsOf,
                               RangeAndComomentsLoop,
                               (const double* const* x, const double* mean, int count,
                                RangeAndComomentSums& sums),
                               (x, mean, count, sums))

// Range and co-moments of the `variables` inputs x[0 ..] around their batch means, into the
// batch's moments (1-based).
void RangeAndComoments(const double* const* x, const double* mean, int count, int variables,
                       BatchMoments& moments) {
    // Every lane gets a column; those past the last variable repeat it and are left out. An odd
    // count takes the next even version.
    std::array<const double*, Side> columns{};
    Row means{};
    for (int v = 0; v < Side; ++v) {
        const int from = std::min(v, variables - 1);
        columns[static_cast<std::size_t>(v)] = x[from];
        means[static_cast<std::size_t>(v)] = mean[from];
    }
    RangeAndComomentSums sums;
    switch ((variables + 1) / 2) {
    case 1:
        RangeAndComomentsOf<2>(columns.data(), means.data(), count, sums);
        break;
    case 2:
        RangeAndComomentsOf<4>(columns.data(), means.data(), count, sums);
        break;
    case 3:
        RangeAndComomentsOf<6>(columns.data(), means.data(), count, sums);
        break;
    default:
        RangeAndComomentsOf<8>(columns.data(), means.data(), count, sums);
        break;
    }
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        moments.min[ii] = sums.low[ii - 1];
        moments.max[ii] = sums.high[ii - 1];
        for (int j = i; j <= variables; ++j) {
            moments.comoment[ii][static_cast<std::size_t>(j)] =
                sums.comoment[ii - 1][static_cast<std::size_t>(j - 1)];
        }
    }
}

struct TenthSums {
    Row lowSum{}, highSum{};
    std::array<std::int64_t, Side> low{}, high{};
};

// Tracked output B summed over the iterations whose level lies in each variable's lowest and
// highest tenth, in the order of the iterations. Adding +0 for the others leaves a sum's bits
// as they are (a sum that starts at +0 is never -0).
KORVA_VECTOR_BODY void TenthsLoop(const double* const* probability, const double* trackedB,
                                  int count, int variables, TenthSums& sums) {
    constexpr double LowTenth = 0.1;
    constexpr double HighTenth = 0.9;
    alignas(64) Stretch rows{};
    Row lowSum{}, highSum{};
    std::array<std::int64_t, Side> low{}, high{};
    ForEachRow(probability, variables, count, rows, [&](const Row& level, int k) {
        const double b = trackedB[k];
        for (std::size_t v = 0; v < Side; ++v) {
            const bool isLow = level[v] < LowTenth;
            const bool isHigh = level[v] >= HighTenth;
            lowSum[v] += isLow ? b : 0.0;
            highSum[v] += isHigh ? b : 0.0;
            low[v] += isLow ? 1 : 0;
            high[v] += isHigh ? 1 : 0;
        }
    });
    sums = {lowSum, highSum, low, high};
}

KORVA_VECTOR_VERSIONS(void, TenthsOf, TenthsLoop,
                      (const double* const* probability, const double* trackedB, int count,
                       int variables, TenthSums& sums),
                      (probability, trackedB, count, variables, sums))

KORVA_VECTOR_BODY std::int64_t NegativeCountLoop(const double* values, int count) {
    std::int64_t negative = 0;
    for (int k = 0; k < count; ++k) {
        negative += values[k] < 0.0 ? 1 : 0;
    }
    return negative;
}

KORVA_VECTOR_VERSIONS(std::int64_t, NegativeCount, NegativeCountLoop,
                      (const double* values, int count), (values, count))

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
    std::array<double, Size> mean{};
    for (int i = 1; i <= variables; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        moments.mean[ii] = inputSum[ii - 1] / count;
        mean[ii] = static_cast<double>(moments.mean[ii]);
    }
    RangeAndComoments(x, mean.data() + 1, count, variables, moments);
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
    if (trackedB != nullptr && count > 0) {
        TenthSums sums;
        TenthsOf(probability + 1, trackedB, count, variables, sums);
        for (int v = 1; v <= variables; ++v) {
            const auto vv = static_cast<std::size_t>(v);
            moments.lowCount[vv] = sums.low[vv - 1];
            moments.highCount[vv] = sums.high[vv - 1];
            moments.lowSumB[vv] = sums.lowSum[vv - 1];
            moments.highSumB[vv] = sums.highSum[vv - 1];
        }
    }
    if (trackedA != nullptr) {
        moments.negativeCountA = NegativeCount(trackedA, count);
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
