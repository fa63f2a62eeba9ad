// Element-wise image arithmetic with MATLAB's rules for integer classes: the
// exact result rounded to the nearest (halves away from zero) and saturated
// to the class's range (NaN gives 0).  Works on flat arrays of n elements of
// one type: element order does not matter, so the gateway hands Scilab's
// storage over as it lies.
#ifndef TALMO_CORE_IMAGE_ARITH_HPP
#define TALMO_CORE_IMAGE_ARITH_HPP

#include <cstddef>
#include <cstdint>

#include "arithmetic/elem_type.hpp"

namespace talmo {

enum class ArithOp { Add, Subtract, Multiply, Divide, AbsDiff };

// out[i] = a[i] op b[i]
void ArithArrays(ArithOp op, ElemType type, const void *a, const void *b, void *out, size_t n);
// out[i] = a[i] op s
void ArithScalar(ArithOp op, ElemType type, const void *a, double s, void *out, size_t n);
// out[i] = keep[i] ? a[i] : 0, for a logical mask (Scilab stores one as int32).
void KeepWhere(ElemType type, const void *a, const int32_t *keep, void *out, size_t n);

}  // namespace talmo

#endif
