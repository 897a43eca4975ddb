/*
 * Computes logarithms and exponentials for single values and arrays. In the libmvec build the
 * ordinary functions go through Apply, which picks the loop of eight, four or two lanes by the
 * active vector level; a single value takes the same route as an array of one. The InLanes
 * functions choose the loop by the caller's lane count instead. In the other build the standard
 * library does the work and the InLanes functions return false.
 */
#include "risk/engine_math.h"

#include "risk/vector_level.h"

#include <cmath>

#if defined(KORVA_HAVE_LIBMVEC)
#include <algorithm>
#include <immintrin.h>

// The vector functions of the C library, by the names of its vector ABI: two lanes for SSE2,
// four for AVX2 (declared where AVX2 is enabled, as their arguments need it).
extern "C" {
__m128d _ZGVbN2v_log(__m128d);
__m128d _ZGVbN2v_exp(__m128d);
}
#pragma GCC push_options
#pragma GCC target("avx2")
extern "C" {
__m256d _ZGVdN4v_log(__m256d);
__m256d _ZGVdN4v_exp(__m256d);
}
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
extern "C" {
__m512d _ZGVeN8v_log(__m512d);
__m512d _ZGVeN8v_exp(__m512d);
}
#pragma GCC pop_options
#endif

namespace korva {

#if defined(KORVA_HAVE_LIBMVEC)

namespace {

// Chooses the function inside one shared set of loops, so logarithms and exponentials are grouped
// and padded alike.
enum class Function { Log, Exp };

#pragma GCC push_options
#pragma GCC target("avx512f")
// Eight lanes at a time; the last, short group padded with ones.
void ApplyEight(Function f, const double* x, double* y, int count) {
    const auto apply = [f](__m512d v) {
        return f == Function::Log ? _ZGVeN8v_log(v) : _ZGVeN8v_exp(v);
    };
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        // Unaligned loads and stores, so x and y need no special alignment. Each group is loaded
        // before its results are stored, which is what lets y be x.
        _mm512_storeu_pd(y + k, apply(_mm512_loadu_pd(x + k)));
    }
    if (k < count) {
        // The tail goes through the vector function too, since std::log or std::exp could differ
        // in the last bits. With count = 11 one full group is done, k is 8, and three values are
        // joined by five ones. One is a valid argument for both functions, and the padding's
        // results are dropped.
        double rest[8] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        std::copy(x + k, x + count, rest);
        _mm512_storeu_pd(rest, apply(_mm512_loadu_pd(rest)));
        std::copy(rest, rest + (count - k), y + k);
    }
}
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
// Four lanes at a time; the last, short group padded with ones.
void ApplyFour(Function f, const double* x, double* y, int count) {
    const auto apply = [f](__m256d v) {
        return f == Function::Log ? _ZGVdN4v_log(v) : _ZGVdN4v_exp(v);
    };
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        _mm256_storeu_pd(y + k, apply(_mm256_loadu_pd(x + k)));
    }
    // With count = 6, k is 4 here: two values are left and two lanes keep their ones.
    if (k < count) {
        double rest[4] = {1.0, 1.0, 1.0, 1.0};
        std::copy(x + k, x + count, rest);
        _mm256_storeu_pd(rest, apply(_mm256_loadu_pd(rest)));
        std::copy(rest, rest + (count - k), y + k);
    }
}
#pragma GCC pop_options

// Two lanes at a time, for any x86-64 processor.
void ApplyTwo(Function f, const double* x, double* y, int count) {
    const auto apply = [f](__m128d v) {
        return f == Function::Log ? _ZGVbN2v_log(v) : _ZGVbN2v_exp(v);
    };
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        _mm_storeu_pd(y + k, apply(_mm_loadu_pd(x + k)));
    }
    // At most one value can be left over, so it is placed directly and a single result is taken
    // back.
    if (k < count) {
        double rest[2] = {x[k], 1.0};
        _mm_storeu_pd(rest, apply(_mm_loadu_pd(rest)));
        y[k] = rest[0];
    }
}

void Apply(Function f, const double* x, double* y, int count) {
    switch (ActiveVectorLevel()) {
    case VectorLevel::Avx512:
        ApplyEight(f, x, y, count);
        return;
    case VectorLevel::Avx2:
        ApplyFour(f, x, y, count);
        return;
    // Leaves the switch for the two-lane loop below.
    case VectorLevel::Baseline:
        break;
    }
    ApplyTwo(f, x, y, count);
}

// A count of 1 goes straight to the padded tail of the active loop, so the value meets the same
// vector function as it would inside an array.
double ApplyOne(Function f, double x) {
    double y = 0.0;
    Apply(f, &x, &y, 1);
    return y;
}

} // namespace

double EngineLog(double x) {
    return ApplyOne(Function::Log, x);
}

double EngineExp(double x) {
    return ApplyOne(Function::Exp, x);
}

void EngineLogs(const double* x, double* y, int count) {
    Apply(Function::Log, x, y, count);
}

void EngineExps(const double* x, double* y, int count) {
    Apply(Function::Exp, x, y, count);
}

// Asks what the processor supports, not which level is active, because a loop wider than the
// processor allows would stop on an illegal instruction. Two lanes need no check, as SSE2 belongs
// to every x86-64 processor; four are accepted at either level above Baseline. Any other lane
// count returns false with y untouched.
static bool ApplyInLanes(Function f, int lanes, const double* x, double* y, int count) {
    if (lanes == 2) {
        ApplyTwo(f, x, y, count);
        return true;
    }
    const VectorLevel supported = SupportedVectorLevel();
    if (lanes == 4 && supported != VectorLevel::Baseline) {
        ApplyFour(f, x, y, count);
        return true;
    }
    if (lanes == 8 && supported == VectorLevel::Avx512) {
        ApplyEight(f, x, y, count);
        return true;
    }
    return false;
}

bool EngineLogsInLanes(int lanes, const double* x, double* y, int count) {
    return ApplyInLanes(Function::Log, lanes, x, y, count);
}

bool EngineExpsInLanes(int lanes, const double* x, double* y, int count) {
    return ApplyInLanes(Function::Exp, lanes, x, y, count);
}

#else

double EngineLog(double x) {
    return std::log(x);
}

double EngineExp(double x) {
    return std::exp(x);
}

// Each element is read before its own slot is written, so y may be x here as well.
void EngineLogs(const double* x, double* y, int count) {
    for (int k = 0; k < count; ++k) {
        y[k] = std::log(x[k]);
    }
}

void EngineExps(const double* x, double* y, int count) {
    for (int k = 0; k < count; ++k) {
        y[k] = std::exp(x[k]);
    }
}

bool EngineLogsInLanes(int, const double*, double*, int) {
    return false;
}

bool EngineExpsInLanes(int, const double*, double*, int) {
    return false;
}

#endif

} // namespace korva
