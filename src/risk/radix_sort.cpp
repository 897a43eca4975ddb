#include "risk/radix_sort.h"

#include <array>
#include <bit>
#include <utility>

namespace korva {
namespace {

constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr int kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr std::uint64_t kDigitMask = kBuckets - 1;

// Maps a double to an unsigned key whose order is the numeric order: negative numbers have all
// bits flipped, non-negative ones only the sign bit.
std::uint64_t orderedKey(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double valueOfKey(std::uint64_t key) {
    return std::bit_cast<double>((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

} // namespace

void RadixSortAscending(double* values, std::size_t count, std::vector<std::uint64_t>& keys,
                        std::vector<std::uint64_t>& scratch) {
    if (count < 2) {
        return;
    }
    if (keys.size() < count) {
        keys.resize(count);
    }
    if (scratch.size() < count) {
        scratch.resize(count);
    }
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    for (std::size_t i = 0; i < count; ++i) {
        from[i] = orderedKey(values[i]);
    }
    std::array<std::size_t, kBuckets> offsets{};
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        offsets.fill(0);
        for (std::size_t i = 0; i < count; ++i) {
            ++offsets[(from[i] >> shift) & kDigitMask];
        }
        // A digit all keys share (the exponent's high bits, mostly) leaves the order as it is.
        if (offsets[(from[0] >> shift) & kDigitMask] == count) {
            continue;
        }
        std::size_t start = 0;
        for (std::size_t& offset : offsets) {
            start += std::exchange(offset, start);
        }
        for (std::size_t i = 0; i < count; ++i) {
            to[offsets[(from[i] >> shift) & kDigitMask]++] = from[i];
        }
        std::swap(from, to);
    }
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = valueOfKey(from[i]);
    }
}

} // namespace korva
