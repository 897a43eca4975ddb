#include "risk/radix_sort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace korva {
namespace {

// Spreads keys over buckets[0 .. bucketCount) by bucketOf (which must not decrease as the key
// grows), then sorts each bucket on its own.
template <class BucketOf>
void SortByBuckets(const std::uint64_t* keys, std::size_t count, std::uint64_t* sorted,
                   std::size_t bucketCount, BucketOf bucketOf) {
    std::vector<std::size_t> start(bucketCount + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        ++start[bucketOf(keys[i]) + 1];
    }
    for (std::size_t b = 1; b <= bucketCount; ++b) {
        start[b] += start[b - 1];
    }
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        sorted[next[bucketOf(keys[i])]++] = keys[i];
    }
    for (std::size_t b = 0; b < bucketCount; ++b) {
        if (start[b + 1] - start[b] > 1) {
            std::sort(sorted + start[b], sorted + start[b + 1]);
        }
    }
}

} // namespace

void SortKeysInto(const std::uint64_t* keys, std::size_t count, std::uint64_t* sorted) {
    if (count == 0) {
        return;
    }
    const auto [low, high] = std::minmax_element(keys, keys + count);
    // About 16 keys a bucket, at most 65536 buckets.
    const std::size_t buckets = std::clamp<std::size_t>(std::bit_floor(count / 16 + 1), 1, 65536);
    const double lowest = ValueOfKey(*low);
    const double highest = ValueOfKey(*high);
    const double scale = static_cast<double>(buckets - 1) / (highest - lowest);
    if (std::isfinite(lowest) && std::isfinite(highest) && std::isfinite(scale) && scale > 0.0) {
        // Buckets of equal width in value: outcomes cluster by value, not by bit pattern. The
        // bucket number never decreases as the value grows, so the buckets come out in order.
        SortByBuckets(keys, count, sorted, buckets, [&](std::uint64_t key) {
            const double position = (ValueOfKey(key) - lowest) * scale;
            return std::min(static_cast<std::size_t>(position), buckets - 1);
        });
        return;
    }
    // Infinities, NaN or a single value: buckets of equal width in key space.
    const std::uint64_t first = *low;
    const std::uint64_t range = *high - first;
    const int rangeBits = 64 - std::countl_zero(range);
    const int shift = rangeBits > 16 ? rangeBits - 16 : 0;
    SortByBuckets(
        keys, count, sorted, static_cast<std::size_t>(range >> shift) + 1,
        [&](std::uint64_t key) { return static_cast<std::size_t>((key - first) >> shift); });
}

void SortAscending(double* values, std::size_t count, std::vector<std::uint64_t>& keys,
                   std::vector<std::uint64_t>& scratch) {
    if (count < 2) {
        return;
    }
    keys.resize(std::max(keys.size(), count));
    scratch.resize(std::max(scratch.size(), count));
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = OrderedKey(values[i]);
    }
    SortKeysInto(keys.data(), count, scratch.data());
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = ValueOfKey(scratch[i]);
    }
}

} // namespace korva
