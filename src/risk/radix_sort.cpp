#include "risk/radix_sort.h"

#include "risk/vector_versions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>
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

// Bucket numbers are worked out for this many keys at a time, in a loop the compiler runs on
// vector registers, and used from there by the counting and the spreading loop.
constexpr std::size_t IndexChunk = 512;

// The smallest and the largest key.
using KeyPair = std::pair<std::uint64_t, std::uint64_t>;
KORVA_VECTOR_BODY KeyPair KeyRangeLoop(const std::uint64_t* keys, std::size_t count) {
    // Compared as signed numbers with the sign bit flipped, which keeps their order and which
    // vector registers compare directly.
    constexpr std::uint64_t SignBit = 0x8000000000000000ull;
    std::int64_t low = static_cast<std::int64_t>(keys[0] ^ SignBit);
    std::int64_t high = low;
    for (std::size_t i = 1; i < count; ++i) {
        const auto key = static_cast<std::int64_t>(keys[i] ^ SignBit);
        low = key < low ? key : low;
        high = key > high ? key : high;
    }
    return {static_cast<std::uint64_t>(low) ^ SignBit, static_cast<std::uint64_t>(high) ^ SignBit};
}

KORVA_VECTOR_VERSIONS(KeyPair, KeyRange, KeyRangeLoop,
                      (const std::uint64_t* keys, std::size_t count), (keys, count))

// A key's position by value, (value - lowest) * scale, which never decreases as the value grows.
struct ValueScale {
    double lowest = 0.0;
    double scale = 0.0;
};

// bucket[i] = the whole part of ((position of keys[i]) - offset) * fineness, held to 0 .. last.
// The first pass takes offset 0 and fineness 1; the second pass over first-pass bucket b takes
// offset b, and so spreads [b, b + 1) over finer buckets. Never decreasing as the value grows,
// the buckets come out in order.
KORVA_VECTOR_BODY void ValueBucketsLoop(const std::uint64_t* keys, std::size_t count, ValueScale by,
                                        double offset, double fineness, double last,
                                        std::uint32_t* bucket) {
    constexpr std::uint64_t SignBit = 0x8000000000000000ull;
    for (std::size_t i = 0; i < count; ++i) {
        // ValueOfKey without a branch: flip every bit when the sign bit is clear, else only it.
        const std::uint64_t key = keys[i];
        const std::uint64_t flip = ((key >> 63) - 1) | SignBit;
        const double value = std::bit_cast<double>(key ^ flip);
        const double position = ((value - by.lowest) * by.scale - offset) * fineness;
        const double above = position > 0.0 ? position : 0.0;
        bucket[i] =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(above < last ? above : last));
    }
}

KORVA_VECTOR_VERSIONS(void, ValueBucketsOf, ValueBucketsLoop,
                      (const std::uint64_t* keys, std::size_t count, ValueScale by, double offset,
                       double fineness, double last, std::uint32_t* bucket),
                      (keys, count, by, offset, fineness, last, bucket))

// Positions by value over [low, high], or nothing when the values are not all finite or all
// equal.
std::optional<ValueScale> ValueScaleOf(std::uint64_t low, std::uint64_t high, std::size_t buckets) {
    const double lowest = ValueOfKey(low);
    const double highest = ValueOfKey(high);
    const double scale = static_cast<double>(buckets - 1) / (highest - lowest);
    if (!(std::isfinite(lowest) && std::isfinite(highest) && std::isfinite(scale) && scale > 0.0)) {
        return std::nullopt;
    }
    return ValueScale{lowest, scale};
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

// Spreads keys[0 .. count) over `to` by bucketsOf (whose bucket numbers must not decrease as the
// key grows); start[b] .. start[b + 1] is then bucket b's stretch of `to`.
template <class BucketsOf>
void Spread(const std::uint64_t* keys, std::size_t count, std::uint64_t* to,
            std::size_t bucketCount, BucketsOf bucketsOf, std::vector<std::size_t>& start,
            std::vector<std::size_t>& next) {
    std::array<std::uint32_t, IndexChunk> bucket;
    start.assign(bucketCount + 1, 0);
    for (std::size_t c = 0; c < count; c += IndexChunk) {
        const std::size_t n = std::min(IndexChunk, count - c);
        bucketsOf(keys + c, n, bucket.data());
        for (std::size_t i = 0; i < n; ++i) {
            ++start[bucket[i] + 1];
        }
    }
    for (std::size_t b = 1; b <= bucketCount; ++b) {
        start[b] += start[b - 1];
    }
    next.assign(start.begin(), start.end() - 1);
    for (std::size_t c = 0; c < count; c += IndexChunk) {
        const std::size_t n = std::min(IndexChunk, count - c);
        bucketsOf(keys + c, n, bucket.data());
        for (std::size_t i = 0; i < n; ++i) {
            to[next[bucket[i]]++] = keys[c + i];
        }
    }
}

// The working space of a sort, reused from bucket to bucket.
struct SortSpace {
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> start, next;
};

// Sorts first-pass bucket `bucket` in place: spread by value over one finer bucket per one or two
// keys into working space, the few long runs sorted there, then one insertion pass, which has
// only the short runs' disorder left to mend, before the bucket is copied back.
void SortInCache(std::uint64_t* keys, std::size_t count, ValueScale by, std::size_t bucket,
                 SortSpace& space) {
    if (count <= InsertionRun || count > MaxSpreadInCache) {
        SortRun(keys, count);
        return;
    }
    const std::size_t buckets = std::bit_floor(count + 1);
    const double offset = static_cast<double>(bucket);
    const double fineness = static_cast<double>(buckets);
    const double last = static_cast<double>(buckets - 1);
    space.keys.resize(std::max(space.keys.size(), count));
    std::uint64_t* spread = space.keys.data();
    Spread(
        keys, count, spread, buckets,
        [&](const std::uint64_t* part, std::size_t n, std::uint32_t* index) {
            ValueBucketsOf(part, n, by, offset, fineness, last, index);
        },
        space.start, space.next);
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t length = space.start[b + 1] - space.start[b];
        if (length > InsertionRun) {
            std::sort(spread + space.start[b], spread + space.start[b + 1]);
        }
    }
    InsertionSort(spread, count);
    std::copy(spread, spread + count, keys);
}

} // namespace

void SortKeysInto(const std::uint64_t* keys, std::size_t count, std::uint64_t* sorted) {
    if (count == 0) {
        return;
    }
    const auto [low, high] = KeyRange(keys, count);
    SortSpace space;
    std::vector<std::size_t> start, next;
    const std::size_t buckets =
        std::clamp<std::size_t>(std::bit_floor(count / KeysPerOuterBucket + 1), 1, MaxOuterBuckets);
    if (const std::optional<ValueScale> by = ValueScaleOf(low, high, buckets)) {
        // Outcomes cluster by value, not by bit pattern: buckets of equal width in value, few
        // enough that spreading into them stays cheap, each then sorted in the cache.
        const double last = static_cast<double>(buckets - 1);
        Spread(
            keys, count, sorted, buckets,
            [&](const std::uint64_t* part, std::size_t n, std::uint32_t* index) {
                ValueBucketsOf(part, n, *by, 0.0, 1.0, last, index);
            },
            start, next);
        for (std::size_t b = 0; b < buckets; ++b) {
            SortInCache(sorted + start[b], start[b + 1] - start[b], *by, b, space);
        }
        return;
    }
    // Infinities, NaN or a single value: buckets of equal width in key space.
    const std::uint64_t first = low;
    const std::uint64_t range = high - first;
    const int rangeBits = 64 - std::countl_zero(range);
    const int shift = rangeBits > 16 ? rangeBits - 16 : 0;
    const std::size_t keyBuckets = static_cast<std::size_t>(range >> shift) + 1;
    Spread(
        keys, count, sorted, keyBuckets,
        [&](const std::uint64_t* part, std::size_t n, std::uint32_t* index) {
            for (std::size_t i = 0; i < n; ++i) {
                index[i] = static_cast<std::uint32_t>((part[i] - first) >> shift);
            }
        },
        start, next);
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
