// Class conversions with MATLAB's scaling, as im2double, im2single, im2uint8
// and im2uint16 make them, and their "indexed" forms.  Element-wise on n
// elements, so any array shape and element order will do.  Classes are given
// as depths: CV_8U, CV_16U, CV_16S, CV_64F, and CV_32S for a logical (0 / 1,
// as stored); results are CV_64F, CV_8U or CV_16U.
#ifndef TALMO_CORE_CLASSES_HPP
#define TALMO_CORE_CLASSES_HPP

#include <cstddef>

namespace talmo {

// The scaled form: [0, 1] for double, the class's range for the integers
// (int16 shifted by 32768; logical 0 and the largest value); double into an
// integer class scaled, clipped (NaN gives 0) and rounded halves up.
void ScaleClass(int from, int to, const void *in, void *out, size_t n);

// The indexed form: colour-map indices, 1-based in double, 0-based in the
// integer classes (CV_8U, CV_16U, CV_64F only).  Every index must be a whole
// number that fits the result's class: false, and nothing written, when one
// does not.
bool IndexClass(int from, int to, const void *in, void *out, size_t n);

}  // namespace talmo

#endif
