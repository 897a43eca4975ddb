#pragma once

namespace korva {

// The standard normal distribution function by the polynomial approximation 26.2.17 of
// Abramowitz and Stegun (absolute error about 1e-7). The density constant is the seven-decimal
// 0.3989423, so NormalCdf(0) is 0.499999976 rather than 0.5; beyond |x| > 60 the result is
// exactly 0 or 1.
double NormalCdf(double x);

} // namespace korva
