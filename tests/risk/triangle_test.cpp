/*
 * Exercises a triangular distribution given by its lowest, most likely and highest values. Each
 * test builds a TTriangle, calls SetParams, then reads the derived fields and maps probabilities
 * from 0 to 1 to values through Quantile. The cases run from an ordinary triangle through a single
 * point and a mode at either end to corners that SetParams must refuse with an exception.
 */
#include "risk/triangle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace korva {
namespace {

TEST(Triangle, FeedGrainTriangleHasItsMoments) {
    TTriangle t(-1);
    t.SetParams(2.0, 2.65, 4.0);
    EXPECT_NEAR(t.Mean, 2.8833333333, 1e-9);
    EXPECT_NEAR(t.Variance, 0.1734722222, 1e-9);
    EXPECT_NEAR(t.StdDev, 0.4165000, 1e-7);
    // The mode splits the range at (2.65 - 2) / (4 - 2) = 0.325, which is also the probability at
    // which Quantile changes branch.
    EXPECT_NEAR(t.ModeFraction, 0.325, 1e-15);
    EXPECT_DOUBLE_EQ(t.PeakDensity, 1.0);
    EXPECT_DOUBLE_EQ(t.LowerSpan, 0.65 * 2.0);
    EXPECT_DOUBLE_EQ(t.UpperSpan, 2.0 * 1.35);
    EXPECT_DOUBLE_EQ(t.Quantile(0.0), 2.0);
    EXPECT_DOUBLE_EQ(t.Quantile(t.ModeFraction), 2.65);
    EXPECT_DOUBLE_EQ(t.Quantile(1.0), 4.0);
    // Below the mode the lower branch, above it the upper one.
    EXPECT_DOUBLE_EQ(t.Quantile(0.1), 2.0 + std::sqrt(0.1 * 1.3));
    EXPECT_DOUBLE_EQ(t.Quantile(0.9), 4.0 - std::sqrt((1.0 - 0.9) * 2.7));
}

TEST(Triangle, PointTriangleGivesItsValueEverywhereAndNoNaN) {
    // Values whose variance formula rounds to slightly below zero as well as exact ones.
    for (double c : {0.0, 0.94, 1.09, 2.65, 0.1, 1e-3, 123.456}) {
        TTriangle t(-1);
        t.SetParams(c, c, c);
        EXPECT_DOUBLE_EQ(t.Mean, c);
        EXPECT_NEAR(t.Variance, 0.0, 1e-12);
        // A variance rounded to just below zero would turn into NaN under a plain square root, and
        // NaN would spread into later results.
        EXPECT_FALSE(std::isnan(t.StdDev)) << c;
        EXPECT_GE(t.StdDev, 0.0);
        EXPECT_EQ(t.LowerSpan, 0.0);
        EXPECT_EQ(t.UpperSpan, 0.0);
        for (double u : {0.0, 0.25, 0.5, 0.999, 1.0}) {
            EXPECT_EQ(t.Quantile(u), c) << c << " at " << u;
        }
    }
}

TEST(Triangle, ModeAtAnEnd) {
    TTriangle left(-1);
    left.SetParams(1.0, 1.0, 3.0);
    EXPECT_EQ(left.ModeFraction, 0.0);
    TTriangle right(-1);
    right.SetParams(1.0, 3.0, 3.0);
    EXPECT_EQ(right.ModeFraction, 1.0);
    // With the mode at an end one branch serves the whole range: at 0.75, left gives 3 - 0.5 * 2 =
    // 2.
    for (double u : {0.0, 0.2, 0.5, 0.75, 0.99}) {
        EXPECT_NEAR(left.Quantile(u), 3.0 - std::sqrt(1.0 - u) * 2.0, 1e-15) << u;
        EXPECT_NEAR(right.Quantile(u), 1.0 + std::sqrt(u) * 2.0, 1e-15) << u;
    }
    EXPECT_EQ(right.Quantile(1.0), 3.0);
    EXPECT_EQ(left.Quantile(1.0), 3.0);
}

TEST(Triangle, CornersOutOfOrderOrNotNumbersAreRefusedNamingTheValue) {
    const double inf = std::numeric_limits<double>::infinity();
    // Comparisons with NaN are false, so order checks alone would let it through. Where two
    // corners are infinite, the message names the earlier one.
    struct Case {
        double low, mostLikely, high;
        const char* message;
    } cases[] = {
        {2.0, 1.5, 4.0, "Triangle 3: the most likely value 1.5 is below the lowest value 2."},
        {2.0, 2.65, 2.5, "Triangle 3: the highest value 2.5 is below the most likely value 2.65."},
        {std::nan(""), 1.0, 2.0, "Triangle 3: the lowest value is not a finite number."},
        {0.0, inf, inf, "Triangle 3: the most likely value is not a finite number."},
        {0.0, 1.0, inf, "Triangle 3: the highest value is not a finite number."},
    };
    for (const Case& c : cases) {
        TTriangle t(3);
        // Valid corners go in first, so that a refused call has a known state to preserve.
        t.SetParams(1.0, 2.0, 3.0);
        try {
            t.SetParams(c.low, c.mostLikely, c.high);
            // Reached only when SetParams does not throw; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The variable is left as it was.
        EXPECT_EQ(t.Low, 1.0);
        EXPECT_EQ(t.MostLikely, 2.0);
        EXPECT_EQ(t.Mean, 2.0);
    }
}

} // namespace
} // namespace korva
