#pragma once
// Sorting the simulated outcomes for their profiles: doubles become unsigned keys in the same
// order, one pass spreads the keys over a few thousand buckets by value, and each bucket is
// sorted in the cache by a second spreading, so a run's cost grows with its iteration count and
// hardly faster.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva {

// A key whose unsigned order is the numeric order of `value`: negative numbers have all bits
// flipped, non-negative ones only the sign bit. NaN sorts after +infinity (or before -infinity
// when its sign bit is set); -0.0 sorts before +0.0, which compare equal anyway.
inline std::uint64_t OrderedKey(double value) {
    constexpr std::uint64_t SignBit = 0x8000000000000000ull;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & SignBit) != 0 ? ~bits : bits | SignBit;
}

inline double ValueOfKey(std::uint64_t key) {
    constexpr std::uint64_t SignBit = 0x8000000000000000ull;
    return std::bit_cast<double>((key & SignBit) != 0 ? key & ~SignBit : ~key);
}

// Writes keys[0 .. count) into sorted[0 .. count) in ascending order: one pass spreads the keys
// over up to 4096 buckets of equal width in value (so the writes go to few places at once), then
// each bucket, small enough to stay in the cache, is spread again by value over about one
// bucket per key, and one insertion pass mends what disorder the short runs leave. When the
// values are not all finite the buckets have equal width in key space instead.
void SortKeysInto(const std::uint64_t* keys, std::size_t count, std::uint64_t* sorted);

// Sorts values[0 .. count) ascending. keys and scratch are working space, grown as needed and
// kept by the caller so repeated sorts allocate nothing.
void SortAscending(double* values, std::size_t count, std::vector<std::uint64_t>& keys,
                   std::vector<std::uint64_t>& scratch);

} // namespace korva
