#include "risk/radix_sort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace korva {
namespace {

// Keys per bucket of the first spreading pass: a bucket then fits the core's own cache, where
// the second pass works.
constexpr std::size_t KeysPerOuterBucket = 2048;
constexpr std::size_t MaxOuterBuckets = 4096;
// A bucket larger than this is sorted by comparisons instead of spread again, which bounds the
// working space whatever the distribution of the values.
constexpr std::size_t MaxSpreadInCache = 65536;
// Runs this short are sorted by insertion.
constexpr std::size_t InsertionRun = 24;

// Bucket of a key by its value: buckets of equal width from `lowest`. It never decreases as the
// value grows, so buckets come out in order.
struct ValueBucket {
    double lowest = 0.0;
    double scale = 0.0;
    std::size_t last = 0;

    std::size_t operator()(std::uint64_t key) const {
        const double position = (ValueOfKey(key) - lowest) * scale;
        return std::min(static_cast<std::size_t>(position), last);
    }
};

// Buckets by value over [low, high], or nothing when the values are not all finite or all equal.
std::optional<ValueBucket> ValueBuckets(std::uint64_t low, std::uint64_t high,
                                        std::size_t buckets) {
    const double lowest = ValueOfKey(low);
    const double highest = ValueOfKey(high);
    const double scale = static_cast<double>(buckets - 1) / (highest - lowest);
    if (!(std::isfinite(lowest) && std::isfinite(highest) && std::isfinite(scale) && scale > 0.0)) {
        return std::nullopt;
    }
    return ValueBucket{lowest, scale, buckets - 1};
}

void InsertionSort(std::uint64_t* keys, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint64_t key = keys[i];
        std::size_t j = i;
        for (; j > 0 && keys[j - 1] > key; --j) {
            keys[j] = keys[j - 1];
        }
        keys[j] = key;
    }
}

// Sorts a short run; longer ones by comparisons, so that many equal-bucket keys stay
// O(n log n).
void SortRun(std::uint64_t* keys, std::size_t count) {
    if (count <= InsertionRun) {
        InsertionSort(keys, count);
    } else {
        std::sort(keys, keys + count);
    }
}

// Spreads keys[0 .. count) over `to` by bucketOf (which must not decrease as the key grows);
// start[b] .. start[b + 1] is then bucket b's stretch of `to`.
template <class BucketOf>
void Spread(const std::uint64_t* keys, std::size_t count, std::uint64_t* to,
            std::size_t bucketCount, BucketOf bucketOf, std::vector<std::size_t>& start,
            std::vector<std::size_t>& next) {
    start.assign(bucketCount + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        ++start[bucketOf(keys[i]) + 1];
    }
    for (std::size_t b = 1; b <= bucketCount; ++b) {
        start[b] += start[b - 1];
    }
    next.assign(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        to[next[bucketOf(keys[i])]++] = keys[i];
    }
}

// The working space of a sort, reused from bucket to bucket.
struct SortSpace {
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> start, next;
};

// Sorts a bucket of the first pass in place: spread by value over about one bucket per two keys
// into working space, each short run sorted there, then copied back.
void SortInCache(std::uint64_t* keys, std::size_t count, SortSpace& space) {
    if (count <= InsertionRun || count > MaxSpreadInCache) {
        SortRun(keys, count);
        return;
    }
    const auto [low, high] = std::minmax_element(keys, keys + count);
    if (*low == *high) {
        return;
    }
    const std::size_t buckets = std::bit_floor(count / 2 + 1);
    const std::optional<ValueBucket> bucketOf = ValueBuckets(*low, *high, buckets);
    if (!bucketOf) {
        std::sort(keys, keys + count);
        return;
    }
    space.keys.resize(std::max(space.keys.size(), count));
    std::uint64_t* spread = space.keys.data();
    Spread(keys, count, spread, buckets, *bucketOf, space.start, space.next);
    for (std::size_t b = 0; b < buckets; ++b) {
        SortRun(spread + space.start[b], space.start[b + 1] - space.start[b]);
    }
    std::copy(spread, spread + count, keys);
}

} // namespace

void SortKeysInto(const std::uint64_t* keys, std::size_t count, std::uint64_t* sorted) {
    if (count == 0) {
        return;
    }
    const auto [low, high] = std::minmax_element(keys, keys + count);
    SortSpace space;
    std::vector<std::size_t> start, next;
    const std::size_t buckets =
        std::clamp<std::size_t>(std::bit_floor(count / KeysPerOuterBucket + 1), 1, MaxOuterBuckets);
    if (const std::optional<ValueBucket> bucketOf = ValueBuckets(*low, *high, buckets)) {
        // Outcomes cluster by value, not by bit pattern: buckets of equal width in value, few
        // enough that spreading into them stays cheap, each then sorted in the cache.
        Spread(keys, count, sorted, buckets, *bucketOf, start, next);
        for (std::size_t b = 0; b < buckets; ++b) {
            SortInCache(sorted + start[b], start[b + 1] - start[b], space);
        }
        return;
    }
    // Infinities, NaN or a single value: buckets of equal width in key space.
    const std::uint64_t first = *low;
    const std::uint64_t range = *high - first;
    const int rangeBits = 64 - std::countl_zero(range);
    const int shift = rangeBits > 16 ? rangeBits - 16 : 0;
    const std::size_t keyBuckets = static_cast<std::size_t>(range >> shift) + 1;
    Spread(
        keys, count, sorted, keyBuckets,
        [&](std::uint64_t key) { return static_cast<std::size_t>((key - first) >> shift); }, start,
        next);
    for (std::size_t b = 0; b < keyBuckets; ++b) {
        SortRun(sorted + start[b], start[b + 1] - start[b]);
    }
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
