// The batch loops give the same bits as the one-value-at-a-time functions, at the edges too.
#include "risk/batch_math.h"
#include "risk/normal_cdf.h"
#include "risk/triangle.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace korva {
namespace {

// Comparing integer images tells 0.0 from -0.0, which == on doubles calls equal, and makes a
// difference in the last bit fail.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(BatchMath, NormalCdfBatchIsNormalCdfBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    // The fixed values sit on, just beyond and well beyond both ends at 60, beside signed zeros,
    // infinities and a NaN, so that each special case lands among ordinary values in one batch.
    std::vector<double> x = {0.0,    -0.0,  60.0, -60.0, std::nextafter(60.0, 61.0),
                             -61.0,  61.0,  inf,  -inf,  std::numeric_limits<double>::quiet_NaN(),
                             1e-300, -38.5, 38.5};
    std::mt19937 generator(3);
    std::normal_distribution<double> normal(0.0, 2.0);
    for (int i = 0; i < 1001; ++i) { // an odd count leaves a tail after the vector loop
        x.push_back(normal(generator));
    }
    const int count = static_cast<int>(x.size());
    std::vector<double> p(x.size()), work(x.size());
    NormalCdfBatch(x.data(), p.data(), work.data(), count);
    for (int k = 0; k < count; ++k) {
        const double expected = NormalCdf(x[static_cast<std::size_t>(k)]);
        // A NaN may carry different payload bits, so here only being NaN is compared.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(p[static_cast<std::size_t>(k)])) << k;
        } else {
            EXPECT_EQ(Bits(p[static_cast<std::size_t>(k)]), Bits(expected))
                << "x = " << x[static_cast<std::size_t>(k)];
        }
    }
}

TEST(BatchMath, QuantileBatchIsQuantileBitForBit) {
    struct Case {
        double low, mostLikely, high;
    };
    // The most likely value lies at (2.65 - 2) / (4 - 2) = 0.325 of the width in the first
    // triangle, at 0 in the second and at 1 in the third; the fourth has no width at all.
    const Case cases[] = {{2.0, 2.65, 4.0}, {0.79, 0.79, 0.83}, {-1.5, 0.5, 0.5}, {3.0, 3.0, 3.0}};
    for (const Case& c : cases) {
        TTriangle triangle(1);
        triangle.SetParams(c.low, c.mostLikely, c.high);
        // The mode's own fraction and the double next to it towards 0 fall on either side of the
        // switch between the two arms of the triangle.
        std::vector<double> u = {0.0, 1.0, triangle.ModeFraction,
                                 std::nextafter(triangle.ModeFraction, 0.0), 0.5};
        for (int i = 0; i < 301; ++i) {
            u.push_back(i / 300.0);
        }
        std::vector<double> out(u.size());
        QuantileBatch(triangle, u.data(), out.data(), static_cast<int>(u.size()));
        for (std::size_t k = 0; k < u.size(); ++k) {
            EXPECT_EQ(Bits(out[k]), Bits(triangle.Quantile(u[k]))) << c.low << " u = " << u[k];
        }
    }
}

TEST(BatchMath, CombineRowsSumsInTheFactorsOrder) {
    // Row values whose sum depends on the order of addition.
    const std::vector<double> a = {1e16, 0.0, -0.0, 3.0};
    const std::vector<double> b = {1.0, -0.0, -0.0, 0.1};
    const std::vector<double> c = {-1e16, 0.0, -0.0, 0.2};
    // Rows and factors are numbered from 1, so entry 0 is only a placeholder and must not be read
    // as a row.
    const double* rows[] = {nullptr, a.data(), b.data(), c.data()};
    const double factor[] = {0.0, 1.0, 1.0, 1.0};
    std::vector<double> y(a.size());
    CombineRows(factor, rows, 1, 3, y.data(), static_cast<int>(y.size()));
    for (std::size_t k = 0; k < y.size(); ++k) {
        // Starting from +0.0 matters in the third column: 0.0 + -0.0 is 0.0, while a sum started
        // from the first row would stay -0.0 and differ in its sign bit.
        double expected = 0.0;
        for (int p = 1; p <= 3; ++p) {
            expected += factor[p] * rows[p][k];
        }
        EXPECT_EQ(Bits(y[k]), Bits(expected)) << k;
    }
    EXPECT_EQ(y[0], 0.0); // (1e16 + 1) - 1e16 rounds the 1 away
}

} // namespace
} // namespace korva
