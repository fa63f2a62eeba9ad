// Histograms as MATLAB's imhist counts them: n bins whose centres are spread
// evenly from lo to hi, each value counted in the bin of the nearest centre
// (halves go up), values outside [lo, hi] in the end bins, NaN not counted.
#ifndef TALMO_CORE_HISTOGRAM_HPP
#define TALMO_CORE_HISTOGRAM_HPP

#include <cstddef>

#include "arithmetic/elem_type.hpp"

namespace talmo {

// counts[0..bins) from n elements of `type` (element order does not matter).
void CountBins(ElemType type, const void *data, size_t n, double lo, double hi, int bins, double *counts);

}  // namespace talmo

#endif
