#pragma once

#include <cmath>

namespace korva {

// The standard normal distribution function by the polynomial approximation 26.2.17 of
// Abramowitz and Stegun (absolute error about 1e-7). The density constant is the seven-decimal
// 0.3989423, so NormalCdf(0) is 0.499999976 rather than 0.5; beyond |x| > 60 the result is
// exactly 0 or 1.
double NormalCdf(double x);

// The approximation's probability below |x|, given `expHalfSquare` = exp(-x * x / 2): shared by
// NormalCdf and its batch form, so both give the same bits.
inline double NormalCdfOfMagnitude(double x, double expHalfSquare) {
    const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    const double d = 0.3989423 * expHalfSquare;
    return 1.0 - d * t *
                     (0.31938153 + t * (-0.356563782 +
                                        t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
}

} // namespace korva
