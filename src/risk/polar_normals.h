#pragma once
// The standard normal draws of a run as one numbered stream: normal number j (from 0) is the
// j-th pair of uniforms from the seed that the polar method accepts (0 < s < 1), exactly as
// drawing them one after the other would give. Each attempt takes exactly two uniforms, so pair
// p always starts at uniform 2p; counting the accepted pairs per block of the stream once lets
// any stretch of normals be drawn on its own, by any thread, in any order.

#include "risk/lcg_jump.h"

#include <cstdint>
#include <vector>

namespace korva {

class PolarNormalStream {
public:
    static constexpr std::uint64_t PairsPerBlock = 64;

    // Counts accepted pairs in blocks firstBlock .. firstBlock + blockCount - 1 of the stream
    // from `seed`, into counts[0 .. blockCount - 1]. Independent ranges may run in parallel.
    static void CountAccepted(std::uint32_t seed, std::uint64_t firstBlock, std::size_t blockCount,
                              std::uint32_t* counts);

    // Takes the per-block counts of blocks 0, 1, ... (they must cover at least the normals to be
    // drawn) and makes the stream ready to draw.
    void Prepare(std::uint32_t seed, const std::vector<std::uint32_t>& blockCounts);

    // How many normals the counted blocks cover.
    std::uint64_t Covered() const { return acceptedBefore_.empty() ? 0 : acceptedBefore_.back(); }

    // Normals first .. first + count - 1 into out[0 .. count - 1]. `pairScratch` holds 2 * count
    // doubles.
    void Draw(std::uint64_t first, int count, double* out, double* pairScratch) const;

private:
    std::uint32_t seed_ = 0;
    // acceptedBefore_[b]: accepted pairs in blocks 0 .. b - 1; one more entry than blocks.
    std::vector<std::uint64_t> acceptedBefore_;
};

} // namespace korva
