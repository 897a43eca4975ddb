#pragma once
// The Cholesky-Banachiewicz factor of one diagonal block of a correlation matrix.

#include "risk/vector_matrix.h"

namespace korva {

// Writes the lower-triangular factor of a[lo .. hi][lo .. hi] into l[lo .. hi][lo .. hi] (1-based
// rows and columns). A block that is not positive definite stops at the first pivot that is not
// greater than 0: that row and the ones below keep the zeros they had, so their variables get no
// draws of their own (they come out as the triangle's value at probability NormalCdf(partial
// sum)). Returns whether the whole block was factored.
bool FactorBlock(const TMatrix& a, int lo, int hi, TMatrix& l);

} // namespace korva
