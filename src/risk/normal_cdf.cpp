/*
 * Evaluates the distribution function at |x| and reflects the result as 1 - p for negative x.
 */
#include "risk/normal_cdf.h"

#include "risk/engine_math.h"

#include <cmath>

namespace korva {

double NormalCdf(double x) {
    if (x > 60.0) {
        return 1.0;
    }
    if (x < -60.0) {
        return 0.0;
    }
    const double p = NormalCdfOfMagnitude(x, EngineExp(-x * x / 2.0));
    return x >= 0.0 ? p : 1.0 - p;
}

} // namespace korva
