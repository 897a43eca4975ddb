#pragma once
// The engine's random source: a 32-bit linear congruential generator for uniforms and the polar
// method for standard normal numbers. The state lives in an object (one per engine) instead of
// a global, and can be set explicitly so that any run can be repeated exactly.

#include "ports/clock.h"
#include "risk/lcg_jump.h"

#include <cstdint>

namespace korva {

// A seed from the clock: the low 32 bits of its high-resolution counter.
std::uint32_t ClockSeed(Clock& clock);

class RandomStream {
public:
    // Next uniform number in [0, 1): s <- s * 134775813 + 1 (mod 2^32), result s / 2^32.
    double UniformRandom() {
        state_ = LcgStep(state_);
        return static_cast<double>(state_) * (1.0 / 4294967296.0);
    }

    // A standard normal number by the polar method of Marsaglia and Bray. Every call consumes a
    // fresh pair of uniforms; the second deviate of the pair is not kept.
    double StandardNormal();

    // Seeds from the clock: the low 32 bits of the high-resolution counter.
    void ReseedRandom(Clock& clock);

    // Makes `seed` the generator state directly.
    void Seed(std::uint32_t seed) {
        state_ = seed;
        lastSeed_ = seed;
    }

    std::uint32_t state() const { return state_; }
    // The value given by the last ReseedRandom or Seed.
    std::uint32_t lastSeed() const { return lastSeed_; }

private:
    std::uint32_t state_ = 0;
    std::uint32_t lastSeed_ = 0;
};

} // namespace korva
