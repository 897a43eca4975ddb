#pragma once
// The per-iteration arithmetic of a batch as loops over arrays, so the compiler can run them
// on vector registers. Every value is the one the one-value-at-a-time functions give (same
// operations in the same order, the exponential the engine's own over the whole array), so a run
// gives the same bits either way.

#include "risk/triangle.h"

namespace korva {

// y[k] = 0 + factor[lo]·rows[lo][k] + ... + factor[hi]·rows[hi][k], summed in that order.
void CombineRows(const double* factor, const double* const* rows, int lo, int hi, double* y,
                 int count);

// p[k] = NormalCdf(x[k]); `work` holds count values of scratch.
void NormalCdfBatch(const double* x, double* p, double* work, int count);

// out[k] = triangle.Quantile(u[k]).
void QuantileBatch(const TTriangle& triangle, const double* u, double* out, int count);

} // namespace korva
