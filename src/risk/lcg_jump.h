#pragma once
// Jumps of the uniform generator. One step is s <- a s + c (mod 2^32); k steps compose into
// s <- A_k s + C_k (mod 2^32), so any stretch of the one stream can be generated from its start
// without drawing what lies before it. Powers of one affine map commute, so the jump is built by
// squaring like an ordinary power.

#include <cstdint>

namespace korva {

inline constexpr std::uint32_t LcgMultiplier = 134775813u;
inline constexpr std::uint32_t LcgIncrement = 1u;

// One draw's step of the generator's state.
constexpr std::uint32_t LcgStep(std::uint32_t state) {
    return state * LcgMultiplier + LcgIncrement;
}

struct LcgJump {
    std::uint32_t multiplier = 1u;
    std::uint32_t increment = 0u;

    std::uint32_t apply(std::uint32_t state) const { return multiplier * state + increment; }
};

// The map of `steps` consecutive draws.
constexpr LcgJump LcgJumpOf(std::uint64_t steps) {
    LcgJump total;
    std::uint32_t a = LcgMultiplier;
    std::uint32_t c = LcgIncrement;
    while (steps != 0) {
        if ((steps & 1u) != 0) {
            total.multiplier = a * total.multiplier;
            total.increment = a * total.increment + c;
        }
        c = a * c + c;
        a = a * a;
        steps >>= 1;
    }
    return total;
}

} // namespace korva
