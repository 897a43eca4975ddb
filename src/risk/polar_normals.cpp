#include "risk/polar_normals.h"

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
    return 2.0 * (static_cast<double>(state) * UniformScale) - 1.0;
}

inline bool Accepted(double s) {
    return s > 0.0 && s < 1.0;
}

// Draws the next pair of uniforms from `state`: gives the first centred value in `u1` and the
// pair's squared radius.
inline double NextPair(std::uint32_t& state, double& u1) {
    const std::uint32_t a = LcgStep(state);
    state = LcgStep(a);
    u1 = Centred(a);
    const double u2 = Centred(state);
    return u1 * u1 + u2 * u2;
}

} // namespace

void PolarNormalStream::CountAccepted(std::uint32_t seed, std::uint64_t firstBlock,
                                      std::size_t blockCount, std::uint32_t* counts) {
    // Eight lanes walk interleaved pairs (lane L takes pairs L, L + 8, ...), which keeps eight
    // independent multiply chains in flight instead of one.
    constexpr int Lanes = 8;
    static_assert(PairsPerBlock % Lanes == 0);
    constexpr LcgJump LaneStride = LcgJumpOf(2 * Lanes);
    std::array<std::uint32_t, Lanes> state{};
    const std::uint32_t start = StateBeforePair(seed, firstBlock * PairsPerBlock);
    for (int lane = 0; lane < Lanes; ++lane) {
        state[static_cast<std::size_t>(lane)] =
            LcgJumpOf(2 * static_cast<std::uint64_t>(lane)).apply(start);
    }
    for (std::size_t block = 0; block < blockCount; ++block) {
        std::uint32_t accepted = 0;
        for (std::uint64_t step = 0; step < PairsPerBlock / Lanes; ++step) {
            for (std::size_t lane = 0; lane < Lanes; ++lane) {
                const std::uint32_t first = LcgStep(state[lane]);
                const std::uint32_t second = LcgStep(first);
                const double u1 = Centred(first);
                const double u2 = Centred(second);
                accepted += Accepted(u1 * u1 + u2 * u2) ? 1u : 0u;
                state[lane] = LaneStride.apply(state[lane]);
            }
        }
        counts[block] = accepted;
    }
}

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
    std::uint32_t state = StateBeforePair(seed_, block * PairsPerBlock);
    std::uint64_t accepted = acceptedBefore_[block];
    double u1 = 0.0;
    while (accepted < first) {
        accepted += Accepted(NextPair(state, u1)) ? 1u : 0u;
    }
    // Keep the accepted pairs in order, then do the logarithms and roots in one plain loop.
    double* keptU1 = pairScratch;
    double* keptS = pairScratch + count;
    int kept = 0;
    while (kept < count) {
        const double s = NextPair(state, u1);
        keptU1[kept] = u1;
        keptS[kept] = s;
        kept += Accepted(s) ? 1 : 0;
    }
    for (int i = 0; i < count; ++i) {
        const double s = keptS[i];
        out[i] = keptU1[i] * std::sqrt(-2.0 * std::log(s) / s);
    }
}

} // namespace korva
