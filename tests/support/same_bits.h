#pragma once
// Bit-for-bit comparison of doubles: the engine's results must be the same numbers, not merely
// close ones (and NaN must equal NaN).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korva::test {

inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool SameBits(const double* a, const double* b, std::size_t count) {
    return std::memcmp(a, b, sizeof(double) * count) == 0;
}

} // namespace korva::test
