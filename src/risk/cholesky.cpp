/*
 * Factors one diagonal block of a symmetric matrix column by column, each column using the
 * finished ones to its left.
 */
#include "risk/cholesky.h"

#include <cmath>

namespace korva {

bool FactorBlock(const TMatrix& a, int lo, int hi, TMatrix& l) {
    for (int i = lo; i <= hi; ++i) {
        double s = a[i][i];
        for (int p = lo; p < i; ++p) {
            s -= l[i][p] * l[i][p];
        }
        // Written as a negation so that a NaN pivot stops here too.
        if (!(s > 0.0)) {
            return false;
        }
        l[i][i] = std::sqrt(s);
        for (int k = i + 1; k <= hi; ++k) {
            double t = a[k][i];
            for (int p = lo; p < i; ++p) {
                t -= l[k][p] * l[i][p];
            }
            l[k][i] = t / l[i][i];
        }
    }
    return true;
}

} // namespace korva
