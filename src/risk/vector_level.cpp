#include "risk/vector_level.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace korva {

namespace {

VectorLevel Detect() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw")) {
        return VectorLevel::Avx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return VectorLevel::Avx2;
    }
#endif
    return VectorLevel::Baseline;
}

VectorLevel Lower(VectorLevel a, VectorLevel b) {
    return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

// The level the environment asks for, if it names one.
VectorLevel FromEnvironment(VectorLevel supported) {
    const char* named = std::getenv("KORVA_VECTOR_LEVEL");
    if (named == nullptr) {
        return supported;
    }
    for (const VectorLevel level :
         {VectorLevel::Baseline, VectorLevel::Avx2, VectorLevel::Avx512}) {
        if (std::strcmp(named, VectorLevelName(level)) == 0) {
            return Lower(level, supported);
        }
    }
    return supported;
}

// One choice for the process, like the processor it describes; an atomic, so that a test may
// change it between runs while no thread reads it torn.
std::atomic<int>& Chosen() {
    static std::atomic<int> chosen{static_cast<int>(FromEnvironment(SupportedVectorLevel()))};
    return chosen;
}

} // namespace

VectorLevel SupportedVectorLevel() {
    static const VectorLevel supported = Detect();
    return supported;
}

VectorLevel ActiveVectorLevel() {
    return static_cast<VectorLevel>(Chosen().load(std::memory_order_relaxed));
}

VectorLevel UseVectorLevel(VectorLevel level) {
    const VectorLevel used = Lower(level, SupportedVectorLevel());
    Chosen().store(static_cast<int>(used), std::memory_order_relaxed);
    return used;
}

const char* VectorLevelName(VectorLevel level) {
    switch (level) {
    case VectorLevel::Avx2:
        return "avx2";
    case VectorLevel::Avx512:
        return "avx512";
    case VectorLevel::Baseline:
        break;
    }
    return "baseline";
}

} // namespace korva
