#include "risk/polar_normals.h"

#include "risk/engine_math.h"
#include "risk/vector_versions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace korva {

namespace {

constexpr double UniformScale = 1.0 / 4294967296.0;

// The state after the first 2 * pairs uniforms from `seed`.
std::uint32_t StateBeforePair(std::uint32_t seed, std::uint64_t pair) {
    return LcgJumpOf(2 * pair).apply(seed);
}

// The same arithmetic as RandomStream::StandardNormal's acceptance test, so the same pairs pass.
inline double Centred(std::uint32_t state) {
    // The state as a double, by way of a signed 32-bit number, which vector registers convert
    // directly; both steps are exact.
    const double asDouble =
        static_cast<double>(static_cast<std::int32_t>(state ^ 0x80000000u)) + 2147483648.0;
    return 2.0 * (asDouble * UniformScale) - 1.0;
}

inline bool Accepted(double s) {
    return s > 0.0 && s < 1.0;
}

// The maps from the state before a block to the two states of its pair p: 2p + 1 and 2p + 2
// steps of the generator.
struct BlockPairMaps {
    std::array<std::uint32_t, PolarNormalStream::PairsPerBlock> firstMultiplier{}, firstIncrement{};
    std::array<std::uint32_t, PolarNormalStream::PairsPerBlock> secondMultiplier{},
        secondIncrement{};
};

constexpr BlockPairMaps MakeBlockPairMaps() {
    BlockPairMaps maps;
    for (std::size_t p = 0; p < PolarNormalStream::PairsPerBlock; ++p) {
        const LcgJump first = LcgJumpOf(2 * p + 1);
        const LcgJump second = LcgJumpOf(2 * p + 2);
        maps.firstMultiplier[p] = first.multiplier;
        maps.firstIncrement[p] = first.increment;
        maps.secondMultiplier[p] = second.multiplier;
        maps.secondIncrement[p] = second.increment;
    }
    return maps;
}

constexpr BlockPairMaps PairMaps = MakeBlockPairMaps();
constexpr LcgJump BlockStride = LcgJumpOf(2 * PolarNormalStream::PairsPerBlock);

// A block's pairs: each pair's first centred value and its squared radius.
struct BlockPairs {
    std::array<double, PolarNormalStream::PairsPerBlock> u1;
    std::array<double, PolarNormalStream::PairsPerBlock> s;
};

// The pairs of the block whose state before it is `start`. Every pair's two states come straight
// from that state, so the pairs are independent of each other: one loop of identical work, on
// vector registers.
KORVA_VECTOR_BODY void DrawBlockLoop(std::uint32_t start, BlockPairs& pairs) {
    for (std::size_t p = 0; p < PolarNormalStream::PairsPerBlock; ++p) {
        const double u1 = Centred(PairMaps.firstMultiplier[p] * start + PairMaps.firstIncrement[p]);
        const double u2 =
            Centred(PairMaps.secondMultiplier[p] * start + PairMaps.secondIncrement[p]);
        pairs.u1[p] = u1;
        pairs.s[p] = u1 * u1 + u2 * u2;
    }
}

KORVA_VECTOR_VERSIONS(void, DrawBlock, DrawBlockLoop, (std::uint32_t start, BlockPairs& pairs),
                      (start, pairs))

KORVA_VECTOR_BODY void CountAcceptedLoop(std::uint32_t seed, std::uint64_t firstBlock,
                                         std::size_t blockCount, std::uint32_t* counts) {
    std::uint32_t start = StateBeforePair(seed, firstBlock * PolarNormalStream::PairsPerBlock);
    BlockPairs pairs;
    for (std::size_t block = 0; block < blockCount; ++block) {
        DrawBlockLoop(start, pairs);
        start = BlockStride.apply(start);
        std::uint32_t accepted = 0;
        for (const double s : pairs.s) {
            accepted += Accepted(s) ? 1u : 0u;
        }
        counts[block] = accepted;
    }
}

// out[i] = u1[i] * sqrt(-2 ln s[i] / s[i]), with out holding ln s[i] on entry: the division and
// the root, the dearest steps of a draw, on the widest registers.
KORVA_VECTOR_BODY void ScaleByRadiusLoop(const double* u1, const double* s, double* out,
                                         int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = u1[i] * std::sqrt(-2.0 * out[i] / s[i]);
    }
}

KORVA_VECTOR_VERSIONS(void, ScaleByRadius, ScaleByRadiusLoop,
                      (const double* u1, const double* s, double* out, int count),
                      (u1, s, out, count))

} // namespace

KORVA_VECTOR_VERSIONS(void, PolarNormalStream::CountAccepted, CountAcceptedLoop,
                      (std::uint32_t seed, std::uint64_t firstBlock, std::size_t blockCount,
                       std::uint32_t* counts),
                      (seed, firstBlock, blockCount, counts))

void PolarNormalStream::Prepare(std::uint32_t seed, const std::vector<std::uint32_t>& blockCounts) {
    seed_ = seed;
    acceptedBefore_.assign(blockCounts.size() + 1, 0);
    for (std::size_t b = 0; b < blockCounts.size(); ++b) {
        acceptedBefore_[b + 1] = acceptedBefore_[b] + blockCounts[b];
    }
}

void PolarNormalStream::Draw(std::uint64_t first, int count, double* out,
                             double* pairScratch) const {
    if (count <= 0) {
        return;
    }
    if (first + static_cast<std::uint64_t>(count) > Covered()) {
        throw std::logic_error("normal draws beyond the counted stream");
    }
    // The block holding normal `first`: the last whose accepted-before count is <= first.
    const auto after = std::upper_bound(acceptedBefore_.begin(), acceptedBefore_.end(), first);
    const std::uint64_t block = static_cast<std::uint64_t>(after - acceptedBefore_.begin()) - 1;
    // A block's pairs at a time; the accepted ones are kept in the stream's order, the first
    // `skip` of them passed over; then the logarithms over the whole stretch, and the roots.
    std::uint64_t skip = first - acceptedBefore_[block];
    std::uint32_t start = StateBeforePair(seed_, block * PairsPerBlock);
    BlockPairs pairs;
    double* keptU1 = pairScratch;
    double* keptS = pairScratch + count;
    int kept = 0;
    while (kept < count) {
        DrawBlock(start, pairs);
        start = BlockStride.apply(start);
        std::size_t p = 0;
        for (; p < PairsPerBlock && skip > 0; ++p) {
            skip -= Accepted(pairs.s[p]) ? 1u : 0u;
        }
        for (; p < PairsPerBlock && kept < count; ++p) {
            keptU1[kept] = pairs.u1[p];
            keptS[kept] = pairs.s[p];
            kept += Accepted(pairs.s[p]) ? 1 : 0;
        }
    }
    EngineLogs(keptS, out, count);
    ScaleByRadius(keptU1, keptS, out, count);
}

} // namespace korva
