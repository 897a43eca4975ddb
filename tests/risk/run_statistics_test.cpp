#include "risk/run_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

bool SameBits(long double a, long double b) {
    // Only the 80 value bits of an x87 long double are significant; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

// x[0] + ... + x[count - 1] in extended precision, in that order.
long double ExtendedSum(const double* x, int count) {
    long double sum = 0.0L;
    for (int k = 0; k < count; ++k) {
        sum += x[k];
    }
    return sum;
}

// Each statistic of a batch, summed one array after the other in the order of the iterations,
// as the definition reads: the batch's measurement must give these bits for every number of
// inputs and outputs, however it groups its sums.
TEST(MeasureBatch, EqualsSumsOneArrayAtATimeForEveryShape) {
    constexpr int Count = 301;
    std::vector<std::vector<double>> data(SimulationRequest::MaxVariables +
                                          SimulationRequest::MaxOutputs + 1);
    for (std::size_t r = 0; r < data.size(); ++r) {
        for (int k = 0; k < Count; ++k) {
            // Values of different sizes and signs, so that the order of additions shows.
            data[r].push_back(std::sin(0.37 * k + 1.3 * r) * std::pow(10.0, r % 7) + 0.1 * k);
        }
    }
    for (const auto& [variables, outputs] :
         {std::pair{2, 1}, {2, 5}, {4, 5}, {6, 7}, {8, 16}, {3, 2}}) {
        SCOPED_TRACE(::testing::Message() << variables << " inputs, " << outputs << " outputs");
        IterationBatch batch;
        batch.count = Count;
        for (int v = 1; v <= variables; ++v) {
            batch.samples[static_cast<std::size_t>(v)] = data[static_cast<std::size_t>(v)].data();
        }
        for (int o = 1; o <= outputs; ++o) {
            batch.outputs[static_cast<std::size_t>(o)] =
                data[static_cast<std::size_t>(SimulationRequest::MaxVariables + o)].data();
        }
        BatchMoments moments;
        MeasureBatch(batch, variables, outputs, moments);

        EXPECT_EQ(moments.count, Count);
        std::vector<double> mean(static_cast<std::size_t>(variables) + 1);
        for (int i = 1; i <= variables; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            const double* x = batch.samples[ii];
            const long double sum = ExtendedSum(x, Count);
            EXPECT_TRUE(SameBits(moments.mean[ii], sum / Count)) << i;
            EXPECT_EQ(moments.min[ii], *std::min_element(x, x + Count)) << i;
            EXPECT_EQ(moments.max[ii], *std::max_element(x, x + Count)) << i;
            mean[ii] = static_cast<double>(sum / Count);
        }
        for (int i = 1; i <= variables; ++i) {
            for (int j = i; j <= variables; ++j) {
                const auto ii = static_cast<std::size_t>(i);
                const auto jj = static_cast<std::size_t>(j);
                double sum = 0.0;
                for (int k = 0; k < Count; ++k) {
                    sum += (batch.samples[ii][k] - mean[ii]) * (batch.samples[jj][k] - mean[jj]);
                }
                EXPECT_TRUE(SameBits(moments.comoment[ii][jj], static_cast<long double>(sum)))
                    << i << ',' << j;
            }
        }
        for (int o = 1; o <= outputs; ++o) {
            const auto oo = static_cast<std::size_t>(o);
            const double* y = batch.outputs[oo];
            const long double sum = ExtendedSum(y, Count);
            EXPECT_TRUE(SameBits(moments.outputMean[oo], sum / Count)) << o;
            const double m = static_cast<double>(sum / Count);
            double squares = 0.0;
            for (int k = 0; k < Count; ++k) {
                squares += (y[k] - m) * (y[k] - m);
            }
            EXPECT_TRUE(SameBits(moments.outputM2[oo], static_cast<long double>(squares))) << o;
        }
        EXPECT_TRUE(moments.finite);
    }
}

TEST(MeasureBatch, AnOutputThatIsNotFiniteMarksTheBatch) {
    std::vector<double> input = {1.0, 2.0, 3.0};
    std::vector<double> good = {1.0, 2.0, 3.0};
    std::vector<double> bad = {1.0, std::nan(""), 3.0};
    for (const bool withBad : {false, true}) {
        IterationBatch batch;
        batch.count = 3;
        batch.samples[1] = input.data();
        batch.samples[2] = input.data();
        batch.outputs[1] = good.data();
        batch.outputs[2] = withBad ? bad.data() : good.data();
        BatchMoments moments;
        MeasureBatch(batch, 2, 2, moments);
        EXPECT_EQ(moments.finite, !withBad);
    }
}

// Each variable's lowest and highest tenth: tracked output B summed in the order of the
// iterations over the levels below 0.1 and from 0.9 up, and the count of negative A values.
TEST(MeasureTenths, EqualSumsInTheOrderOfTheIterationsForEveryVariableCount) {
    constexpr int Count = 333;
    std::vector<std::vector<double>> levels(SimulationRequest::MaxVariables + 1);
    std::vector<double> b, a;
    for (int k = 0; k < Count; ++k) {
        // Terms of very different sizes, so that another order of addition shows in the bits;
        // levels exactly at 0.1 and 0.9 fall on the right sides.
        b.push_back(std::sin(0.7 * k) * std::pow(10.0, k % 9) - 3.0);
        a.push_back(k % 7 == 0 ? -0.0 : std::cos(0.3 * k));
        for (std::size_t v = 1; v < levels.size(); ++v) {
            const double level = std::fmod(0.137 * k * static_cast<double>(v) + 0.05, 1.0);
            levels[v].push_back(k % 50 == 3 ? 0.1 : k % 50 == 4 ? 0.9 : level);
        }
    }
    std::vector<const double*> rows(levels.size());
    for (std::size_t v = 0; v < levels.size(); ++v) {
        rows[v] = levels[v].data();
    }
    for (const int variables : {2, 3, 4, 8}) {
        SCOPED_TRACE(::testing::Message() << variables << " inputs");
        BatchMoments moments;
        MeasureTenths(rows.data(), b.data(), a.data(), Count, variables, moments);
        for (int v = 1; v <= variables; ++v) {
            const auto vv = static_cast<std::size_t>(v);
            double lowSum = 0.0, highSum = 0.0;
            std::int64_t low = 0, high = 0;
            for (int k = 0; k < Count; ++k) {
                if (levels[vv][static_cast<std::size_t>(k)] < 0.1) {
                    lowSum += b[static_cast<std::size_t>(k)];
                    ++low;
                } else if (levels[vv][static_cast<std::size_t>(k)] >= 0.9) {
                    highSum += b[static_cast<std::size_t>(k)];
                    ++high;
                }
            }
            EXPECT_EQ(moments.lowCount[vv], low) << v;
            EXPECT_EQ(moments.highCount[vv], high) << v;
            EXPECT_TRUE(SameBits(moments.lowSumB[vv], static_cast<long double>(lowSum))) << v;
            EXPECT_TRUE(SameBits(moments.highSumB[vv], static_cast<long double>(highSum))) << v;
        }
        const auto negative = std::count_if(a.begin(), a.end(), [](double x) { return x < 0.0; });
        EXPECT_EQ(moments.negativeCountA, negative);
    }
}

} // namespace
} // namespace korva
