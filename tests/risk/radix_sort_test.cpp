#include "risk/radix_sort.h"
#include "support/scalar_reference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using korva::SortAscending;
using korva::testing::QuickSortAscending;

std::vector<std::vector<double>> sortInputs() {
    std::mt19937 generator(11);
    std::normal_distribution<double> normal(0.0, 50.0);
    std::uniform_int_distribution<int> small(-3, 3);
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> inputs = {
        {},
        {4.5},
        {2.0, -1.0},
        {0.0, -0.0, 1e-300, -1e-300, 5e-324, -5e-324, inf, -inf, 1.0, -1.0},
        std::vector<double>(3000, 7.25), // every digit shared: no pass moves anything
    };
    std::vector<double> spread(20000), fewValues(20000), descending(4000);
    for (std::size_t i = 0; i < spread.size(); ++i) {
        spread[i] = normal(generator);
        fewValues[i] = small(generator) * 0.5;
    }
    for (std::size_t i = 0; i < descending.size(); ++i) {
        descending[i] = 1e6 - static_cast<double>(i) * 123.5;
    }
    // Most keys in one outer bucket, alternating between two neighbouring values, beside a
    // spread and a far outlier: a bucket too large to spread again, and runs too long for
    // insertion.
    std::vector<double> clustered(90000);
    for (std::size_t i = 0; i < clustered.size(); ++i) {
        clustered[i] = i % 10 == 0 ? normal(generator) : 1.0 + (i % 2 == 0 ? 0.0 : 1e-15);
    }
    clustered[17] = 1e6;
    inputs.push_back(spread);
    inputs.push_back(fewValues);
    inputs.push_back(descending);
    inputs.push_back(clustered);
    return inputs;
}

TEST(SortAscending, OrdersLikeTheReferenceQuicksort) {
    std::vector<std::uint64_t> keys, scratch;
    for (const auto& input : sortInputs()) {
        std::vector<double> radix = input;
        SortAscending(radix.data(), radix.size(), keys, scratch);

        std::vector<double> quick(input.size() + 1);
        std::copy(input.begin(), input.end(), quick.begin() + 1);
        QuickSortAscending(quick.data(), 1, static_cast<int>(input.size()));

        ASSERT_TRUE(std::is_sorted(radix.begin(), radix.end()));
        // Same numbers in the same order; only the signs of equal zeros may differ.
        ASSERT_TRUE(std::equal(radix.begin(), radix.end(), quick.begin() + 1));
        // Nothing lost or invented: the same multiset of bit patterns.
        std::vector<std::uint64_t> a, b;
        for (double v : input) {
            a.push_back(std::bit_cast<std::uint64_t>(v));
        }
        for (double v : radix) {
            b.push_back(std::bit_cast<std::uint64_t>(v));
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
    }
}

TEST(SortAscending, NegativeZeroComesFirstAmongZeros) {
    std::vector<double> values = {0.0, -0.0, 0.0, -0.0};
    std::vector<std::uint64_t> keys, scratch;
    SortAscending(values.data(), values.size(), keys, scratch);
    EXPECT_TRUE(std::signbit(values[0]));
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_FALSE(std::signbit(values[2]));
    EXPECT_FALSE(std::signbit(values[3]));
}

} // namespace

namespace korva {
namespace {

TEST(SortKeysInto, OrdersKeysLikeTheStandardSort) {
    std::vector<std::vector<double>> inputs = sortInputs();
    // Keys spread over the whole key space, and a range narrower than the buckets.
    std::vector<double> extremes = {-1e308, 1e308, -5e-324, 5e-324, 0.0, 3.0, -3.0};
    std::vector<double> narrow;
    for (int i = 0; i < 5000; ++i) {
        narrow.push_back(std::nextafter(1.0, 2.0 + (i % 7)) + (i % 3) * 1e-16);
    }
    inputs.push_back(extremes);
    inputs.push_back(narrow);
    for (const auto& input : inputs) {
        std::vector<std::uint64_t> keys;
        for (const double v : input) {
            keys.push_back(OrderedKey(v));
        }
        std::vector<std::uint64_t> sorted(keys.size(), 0);
        SortKeysInto(keys.data(), keys.size(), sorted.data());
        std::vector<std::uint64_t> expected = keys;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected);
        for (const double v : input) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(ValueOfKey(OrderedKey(v))),
                      std::bit_cast<std::uint64_t>(v));
        }
    }
}

} // namespace
} // namespace korva
