#include "risk/normal_cdf.h"

#include <cmath>

namespace korva {

double NormalCdf(double x) {
    if (x > 60.0) {
        return 1.0;
    }
    if (x < -60.0) {
        return 0.0;
    }
    const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    const double d = 0.3989423 * std::exp(-x * x / 2.0);
    const double p =
        1.0 - d * t *
                  (0.31938153 +
                   t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    return x >= 0.0 ? p : 1.0 - p;
}

} // namespace korva
