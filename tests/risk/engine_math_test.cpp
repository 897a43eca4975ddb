#include "risk/engine_math.h"
#include "support/same_bits.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

using test::SameBits;

// Within `units` units in the last place of `expected`.
bool WithinUlps(double actual, double expected, int units) {
    if (actual == expected) {
        return true;
    }
    const double ulp =
        std::nextafter(std::fabs(expected), std::numeric_limits<double>::infinity()) -
        std::fabs(expected);
    return std::fabs(actual - expected) <= units * ulp;
}

struct FunctionCase {
    const char* name;
    double (*one)(double);
    void (*many)(const double*, double*, int);
    bool (*inLanes)(int, const double*, double*, int);
    double (*library)(double);
    double low, high; // the arguments the engine gives it
};

double Log(double x) {
    return std::log(x);
}

double Exp(double x) {
    return std::exp(x);
}

const FunctionCase Functions[] = {
    {"log", EngineLog, EngineLogs, EngineLogsInLanes, Log, 1e-12, 1.0},
    {"exp", EngineExp, EngineExps, EngineExpsInLanes, Exp, -1800.0, 0.0},
};

std::vector<double> Arguments(const FunctionCase& f, int count) {
    std::vector<double> x;
    for (int k = 0; k < count; ++k) {
        const double t = (k + 0.5) / count;
        // Logarithms of the polar method's radii cluster near 1 and reach down to tiny ones.
        x.push_back(f.library == Log ? std::pow(f.high, t) * std::pow(f.low, 1.0 - t) + 0.0
                                     : f.low + (f.high - f.low) * t * t);
    }
    return x;
}

// An array gives, value by value, the bits of the one-value function, whatever its length (the
// vector functions take two or four at a time and pad the rest).
TEST(EngineMath, AnArrayHasTheBitsOfOneValueAtATime) {
    for (const FunctionCase& f : Functions) {
        SCOPED_TRACE(f.name);
        for (const int count : {0, 1, 2, 3, 4, 5, 7, 9, 2048}) {
            const std::vector<double> x = Arguments(f, count);
            std::vector<double> y(x.size(), -1.0);
            f.many(x.data(), y.data(), count);
            for (int k = 0; k < count; ++k) {
                ASSERT_TRUE(SameBits(y[k], f.one(x[k]))) << count << ": " << x[k];
            }
            std::vector<double> inPlace = x;
            f.many(inPlace.data(), inPlace.data(), count);
            EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.end(), y.begin(),
                                   [](double a, double b) { return SameBits(a, b); }))
                << count;
        }
    }
}

// Every kind of vector function, the one every x86-64 processor runs and the AVX2 and AVX-512
// ones where the processor has them, stays within two units in the last place of the C library's
// one-value result (one for most arguments; two near the smallest doubles): what keeps a run within
// 1e-15 relative of the results of those.
TEST(EngineMath, EveryKindIsWithinTwoUnitsInTheLastPlaceOfTheLibrary) {
    for (const FunctionCase& f : Functions) {
        SCOPED_TRACE(f.name);
        const std::vector<double> x = Arguments(f, 5001);
        for (const int lanes : {0, 2, 4, 8}) {
            std::vector<double> y(x.size());
            if (lanes == 0) {
                f.many(x.data(), y.data(), static_cast<int>(x.size()));
            } else if (!f.inLanes(lanes, x.data(), y.data(), static_cast<int>(x.size()))) {
                continue; // this kind is not available on this machine or build
            }
            for (std::size_t k = 0; k < x.size(); ++k) {
                ASSERT_TRUE(WithinUlps(y[k], f.library(x[k]), 2))
                    << lanes << " lanes, " << x[k] << ": " << y[k] << " vs " << f.library(x[k]);
            }
        }
    }
}

TEST(EngineMath, ExactValuesAndTheEnds) {
    EXPECT_EQ(EngineLog(1.0), 0.0);
    EXPECT_EQ(EngineExp(0.0), 1.0);
    EXPECT_EQ(EngineExp(-1800.0), 0.0); // far beyond the smallest double: 0, as exp gives
    EXPECT_EQ(EngineLog(0.0), -std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace korva
