/*
 * Runs the arithmetic of a batch as plain array loops: combining rows by factors, the normal
 * distribution function and the triangle's quantiles. Each loop body is written once and handed to
 * the version macro at the end, under the name callers use. The distribution function is split
 * into passes so that its exponentials run as a single array call.
 */
#include "risk/batch_math.h"

#include "risk/engine_math.h"
#include "risk/normal_cdf.h"
#include "risk/vector_versions.h"

#include <cmath>

namespace korva {

namespace {

// Going row by row keeps the additions for each y[k] in the order lo to hi while the inner loop
// runs over adjacent values. With lo > hi, y is left at zero.
KORVA_VECTOR_BODY void CombineRowsLoop(const double* factor, const double* const* rows, int lo,
                                       int hi, double* y, int count) {
    for (int k = 0; k < count; ++k) {
        y[k] = 0.0;
    }
    for (int p = lo; p <= hi; ++p) {
        const double f = factor[p];
        const double* row = rows[p];
        for (int k = 0; k < count; ++k) {
            y[k] += f * row[k];
        }
    }
}

// NormalCdf's formula, one pass per step; the cut-offs at ±60 become selections.
KORVA_VECTOR_BODY void NormalCdfLoop(const double* x, double* p, double* work, int count) {
    for (int k = 0; k < count; ++k) {
        work[k] = -x[k] * x[k] / 2.0;
    }
    // Works in place on the exponents; x is read again below, so work must not overlap it.
    EngineExps(work, work, count);
    for (int k = 0; k < count; ++k) {
        const double v = x[k];
        const double q = NormalCdfOfMagnitude(v, work[k]);
        // The approximation covers |x|, so negative values are reflected: x = -1 gives q of about
        // 0.8413 and a result of about 0.1587.
        const double inside = v >= 0.0 ? q : 1.0 - q;
        p[k] = v > 60.0 ? 1.0 : (v < -60.0 ? 0.0 : inside);
    }
}

KORVA_VECTOR_BODY void QuantileLoop(const TTriangle& triangle, const double* u, double* out,
                                    int count) {
    const double modeFraction = triangle.ModeFraction;
    const double low = triangle.Low;
    const double high = triangle.High;
    const double lowerSpan = triangle.LowerSpan;
    const double upperSpan = triangle.UpperSpan;
    for (int k = 0; k < count; ++k) {
        // One root a value: the side is chosen before the root is taken.
        const bool lower = u[k] < modeFraction;
        const double root = std::sqrt(lower ? u[k] * lowerSpan : (1.0 - u[k]) * upperSpan);
        // The lower side is measured up from Low and the upper side down from High, so u = 1 on
        // the upper side gives exactly High.
        out[k] = lower ? low + root : high - root;
    }
}

} // namespace

KORVA_VECTOR_VERSIONS(void, CombineRows, CombineRowsLoop,
                      (const double* factor, const double* const* rows, int lo, int hi, double* y,
                       int count),
                      (factor, rows, lo, hi, y, count))
KORVA_VECTOR_VERSIONS(void, NormalCdfBatch, NormalCdfLoop,
                      (const double* x, double* p, double* work, int count), (x, p, work, count))
KORVA_VECTOR_VERSIONS(void, QuantileBatch, QuantileLoop,
                      (const TTriangle& triangle, const double* u, double* out, int count),
                      (triangle, u, out, count))

} // namespace korva
