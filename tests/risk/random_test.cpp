/*
 * Pins the random-number layer to known values: the normal distribution function, the uniform
 * generator, the polar method that draws on it, and reseeding from a clock. Each uniform value is
 * the new 32-bit state divided by 2^32, so comparing the states of two streams with the same seed
 * shows how many uniforms a call used up.
 */
#include "risk/normal_cdf.h"
#include "risk/random_stream.h"
#include "support/fake_clock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(NormalCdf, PolynomialWithTheWrittenConstants) {
    EXPECT_NEAR(NormalCdf(1.0), 0.84134473, 5e-9);
    // Exact equality holds because a negative argument is the mirror image of the positive one,
    // not a second evaluation with its own error.
    EXPECT_EQ(NormalCdf(-1.0), 1.0 - NormalCdf(1.0));
    EXPECT_NEAR(NormalCdf(0.0), 0.499999976, 1e-9);
    EXPECT_NEAR(NormalCdf(-1.96), 0.0249979, 1e-6);
    EXPECT_EQ(NormalCdf(60.5), 1.0);
    EXPECT_EQ(NormalCdf(-60.5), 0.0);
    EXPECT_EQ(NormalCdf(1e300), 1.0);
    EXPECT_EQ(NormalCdf(-1e300), 0.0);
    // Monotone over the working range.
    double previous = 0.0;
    // Near 0 a step of 0.01 raises the value by about 0.004, far more than the polynomial's error
    // of 2.4e-8 there.
    for (double x = -8.0; x <= 8.0; x += 0.01) {
        const double p = NormalCdf(x);
        EXPECT_GE(p, previous) << x;
        previous = p;
    }
}

TEST(RandomStream, LinearCongruentialSequence) {
    RandomStream random;
    random.Seed(0);
    EXPECT_EQ(random.UniformRandom(), 1.0 / 4294967296.0);
    EXPECT_EQ(random.state(), 1u);
    // From state 1 the step gives 1 * 134775813 + 1 = 134775814; the next product wraps at 2^32.
    EXPECT_EQ(random.UniformRandom(), 134775814.0 / 4294967296.0);
    EXPECT_EQ(random.UniformRandom(), 3698175007.0 / 4294967296.0);
    EXPECT_EQ(random.state(), 3698175007u);

    random.Seed(0xFFFFFFFFu);
    const double u = random.UniformRandom();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    EXPECT_EQ(random.lastSeed(), 0xFFFFFFFFu);
}

TEST(RandomStream, PolarMethodUsesAFreshPairEveryCall) {
    RandomStream random;
    random.Seed(12345);
    // The pair from seed 12345 lies inside the unit circle, so the first call uses exactly it.
    EXPECT_NEAR(random.StandardNormal(), -0.8195246095166311, 1e-15);
    RandomStream twin;
    twin.Seed(12345);
    twin.UniformRandom();
    twin.UniformRandom();
    EXPECT_EQ(random.state(), twin.state());

    // Over many calls the pairs are consumed whole and the draws are standard normal.
    random.Seed(7);
    double sum = 0.0;
    double squares = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double z = random.StandardNormal();
        sum += z;
        squares += z * z;
    }
    // The standard error of the mean is 1 / sqrt(200000), about 0.0022, so 0.01 leaves room for
    // more than four of them.
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(squares / n, 1.0, 0.01);
}

TEST(RandomStream, ReseedTakesTheLow32BitsOfTheCounter) {
    testing::FakeClock clock;
    clock.counter = 0x123456789LL;
    RandomStream random;
    random.ReseedRandom(clock);
    EXPECT_EQ(random.state(), 0x23456789u);
    EXPECT_EQ(random.lastSeed(), 0x23456789u);
    // A counter of -1 has all bits set, so its low half is the largest seed.
    clock.counter = -1;
    random.ReseedRandom(clock);
    EXPECT_EQ(random.state(), 0xFFFFFFFFu);
}

} // namespace
} // namespace korva
