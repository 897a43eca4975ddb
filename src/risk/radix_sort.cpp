#include "risk/radix_sort.h"

#include <algorithm>
#include <array>
#include <utility>

namespace korva {
namespace {

constexpr int kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr std::uint64_t kDigitMask = kBuckets - 1;

} // namespace

void RadixSortKeys(std::uint64_t* keys, std::size_t count, std::uint64_t* scratch) {
    if (count < 2) {
        return;
    }
    std::uint64_t* from = keys;
    std::uint64_t* to = scratch;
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
    if (from != keys) {
        std::copy(from, from + count, keys);
    }
}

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
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = OrderedKey(values[i]);
    }
    RadixSortKeys(keys.data(), count, scratch.data());
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = ValueOfKey(keys[i]);
    }
}

} // namespace korva
