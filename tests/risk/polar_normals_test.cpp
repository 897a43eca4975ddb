/*
 * Checks that random work cut into pieces gives the same numbers as one sequential pass: jumps
 * along the linear congruential sequence against single steps, and stretches of normals from
 * counted blocks against RandomStream. The counted stream needs the accepted counts of its blocks
 * first, then Prepare with the same seed, and only then Draw. The last test is separate and covers
 * the numbered slots that hold simulation results.
 */
#include "risk/lcg_jump.h"
#include "risk/polar_normals.h"
#include "risk/random_stream.h"
#include "risk/scenario_results.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

TEST(LcgJump, EqualsThatManySingleSteps) {
    for (const std::uint32_t seed : {0u, 1u, 123456789u, 4294967295u}) {
        std::uint32_t state = seed;
        for (std::uint64_t steps = 0; steps <= 1000; ++steps) {
            // The check comes before the step, so a jump of 0 steps must leave the seed unchanged;
            // the unsigned arithmetic below wraps at 2^32 as the generator does.
            ASSERT_EQ(LcgJumpOf(steps).apply(seed), state) << seed << " + " << steps;
            state = state * LcgMultiplier + LcgIncrement;
        }
    }
    // The generator's period is 2^32: a full turn comes back to the start.
    EXPECT_EQ(LcgJumpOf(std::uint64_t{1} << 32).apply(77u), 77u);
}

// The normals of the counted stream are those of RandomStream drawn one after the other.
TEST(PolarNormalStream, AnyStretchEqualsTheSequentialDraws) {
    for (const std::uint32_t seed : {5u, 4294967295u}) {
        constexpr int Total = 5000;
        RandomStream random;
        random.Seed(seed);
        std::vector<double> sequential(Total);
        for (double& z : sequential) {
            z = random.StandardNormal();
        }
        // Taking 3/4 instead of 79 % underrates the normals per block and so overrates the blocks
        // needed; the 2 extra ones make up for the truncated division and chance.
        const std::size_t blocks =
            Total / (PolarNormalStream::PairsPerBlock * 3 / 4) + 2; // acceptance is about 79 %
        std::vector<std::uint32_t> counts(blocks);
        // Counted in two separate ranges, as two threads would.
        PolarNormalStream::CountAccepted(seed, 0, blocks / 2, counts.data());
        // The second range takes what the halving left over, so an odd number of blocks loses
        // none.
        PolarNormalStream::CountAccepted(seed, blocks / 2, blocks - blocks / 2,
                                         counts.data() + blocks / 2);
        PolarNormalStream stream;
        stream.Prepare(seed, counts);
        ASSERT_GE(stream.Covered(), static_cast<std::uint64_t>(Total));

        struct Stretch {
            int first, count;
        } stretches[] = {{0, 1},  {0, 2048}, {1, 63},   {49, 1},
                         {50, 1}, {51, 700}, {4999, 1}, {2500, 2500}};
        for (const Stretch& s : stretches) {
            std::vector<double> drawn(static_cast<std::size_t>(s.count));
            // Draw gets working space of two doubles for each normal asked for.
            std::vector<double> pairs(2 * drawn.size());
            stream.Draw(static_cast<std::uint64_t>(s.first), s.count, drawn.data(), pairs.data());
            EXPECT_EQ(std::memcmp(drawn.data(), sequential.data() + s.first,
                                  sizeof(double) * drawn.size()),
                      0)
                << seed << ": " << s.first << " + " << s.count;
        }
    }
}

TEST(ScenarioResults, SlotsStartEmptyKeepWhatIsStoredAndClear) {
    ScenarioResults results(6);
    EXPECT_EQ(results.count(), 6);
    SimulationResult run;
    run.seed = 9;
    run.sdB = 2.5;
    run.profileB[1000] = 80.0;
    results.store(3, run);
    results.store(7, run); // no such slot: ignored
    results.store(0, run); // slot 0 stays empty
    EXPECT_EQ(results.slot(3).seed, 9u);
    EXPECT_EQ(results.slot(3).profileB[1000], 80.0);
    // Slots -1 and 7 lie outside 1 to 6 and still read as an empty result; 0 and 7 also show that
    // the two stores above left no trace.
    for (const int slot : {-1, 0, 1, 7}) {
        EXPECT_EQ(results.slot(slot).profileB[1000], 0.0) << slot;
        EXPECT_EQ(results.slot(slot).sdB, 0.0) << slot;
    }
    results.clear(3);
    EXPECT_EQ(results.slot(3).profileB[1000], 0.0);
    EXPECT_EQ(results.slot(3).seed, 0u);
}

} // namespace
} // namespace korva
