// The host's integer module: conversion between integer sub-types and doubles.
#include "sci_host.h"

#include <cmath>
#include <cstdint>

namespace {

// Reads element i of a typed buffer as a double (exact for every sub-type up to 32 bits).
bool read_at(int type, const void *p, long i, double &out) {
    switch (type) {
    case 0: out = static_cast<const double *>(p)[i]; return true;
    case 1: out = static_cast<const int8_t *>(p)[i]; return true;
    case 2: out = static_cast<const int16_t *>(p)[i]; return true;
    case 4: out = static_cast<const int32_t *>(p)[i]; return true;
    case 8: out = static_cast<double>(static_cast<const int64_t *>(p)[i]); return true;
    case 11: out = static_cast<const uint8_t *>(p)[i]; return true;
    case 12: out = static_cast<const uint16_t *>(p)[i]; return true;
    case 14: out = static_cast<const uint32_t *>(p)[i]; return true;
    case 18: out = static_cast<double>(static_cast<const uint64_t *>(p)[i]); return true;
    }
    return false;
}

// Integer targets wrap like the host's integer arithmetic; doubles are truncated first.
template <typename T> T wrap(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    long double m = std::fmod(static_cast<long double>(v), 18446744073709551616.0L);
    if (m < 0) m += 18446744073709551616.0L;
    return static_cast<T>(static_cast<uint64_t>(m));
}

bool write_at(int type, void *p, long i, double v) {
    switch (type) {
    case 0: static_cast<double *>(p)[i] = v; return true;
    case 1: static_cast<int8_t *>(p)[i] = wrap<int8_t>(v); return true;
    case 2: static_cast<int16_t *>(p)[i] = wrap<int16_t>(v); return true;
    case 4: static_cast<int32_t *>(p)[i] = wrap<int32_t>(v); return true;
    case 8: static_cast<int64_t *>(p)[i] = wrap<int64_t>(v); return true;
    case 11: static_cast<uint8_t *>(p)[i] = wrap<uint8_t>(v); return true;
    case 12: static_cast<uint16_t *>(p)[i] = wrap<uint16_t>(v); return true;
    case 14: static_cast<uint32_t *>(p)[i] = wrap<uint32_t>(v); return true;
    case 18: static_cast<uint64_t *>(p)[i] = wrap<uint64_t>(v); return true;
    }
    return false;
}

}  // namespace

// Converts n elements from sub-type *typef to *typet (0 = double), with strides.
extern "C" int tpconv_(int *typef, int *typet, int *n, void *dx, int *incx, void *dy, int *incy) {
    if (!typef || !typet || !n || !dx || !dy || !incx || !incy) return 0;
    for (long k = 0; k < *n; ++k) {
        double v;
        if (!read_at(*typef, dx, k * *incx, v)) return 0;
        if (!write_at(*typet, dy, k * *incy, v)) return 0;
    }
    return 0;
}
