#pragma once
// Sorting the simulated outcomes for their profiles. A least-significant-digit radix sort on the
// doubles' bit patterns gives the same ascending order as a comparison sort in linear time, so a
// run's cost grows with its iteration count and no faster.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva {

// Sorts values[0 .. count) ascending. keys and scratch are working space, grown as needed and
// kept by the caller so repeated sorts allocate nothing. NaN sorts after +infinity (or before
// -infinity when its sign bit is set); -0.0 sorts before +0.0, which compare equal anyway.
void RadixSortAscending(double* values, std::size_t count, std::vector<std::uint64_t>& keys,
                        std::vector<std::uint64_t>& scratch);

} // namespace korva
