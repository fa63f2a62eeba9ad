// Image arithmetic.  The reference rule is MATLAB's: compute in double, then
// round and saturate.  Faster paths give the same values: exact integer
// arithmetic where no rounding happens, and tables of every result for the
// 8- and 16-bit classes, where a scalar (or, for 8 bits, a quotient) maps each
// input value to one result.
#include "arithmetic/image_arith.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include <opencv2/core.hpp>

#include "layout/pixel_loops.hpp"

namespace talmo {

namespace {

inline double Apply(ArithOp op, double a, double b) {
    switch (op) {
        case ArithOp::Add: return a + b;
        case ArithOp::Subtract: return a - b;
        case ArithOp::Multiply: return a * b;
        case ArithOp::Divide: return a / b;
        default: return std::fabs(a - b);
    }
}

template <typename T>
inline T Result(double v) {
    if constexpr (std::is_floating_point<T>::value)
        return T(v);
    else
        return RoundSaturate<T>(v);
}

template <typename T, ArithOp op>
void ByDouble(const T *a, const T *b, T *out, size_t n) {
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) out[i] = Result<T>(Apply(op, double(a[i]), double(b[i])));
    });
}

// Sums, differences and products of 8- and 16-bit values through OpenCV's
// vector code, which saturates alike and is exact here (integer results of at
// most 2^32 in magnitude), in pieces over OpenCV's threads.
template <typename T, ArithOp op>
void ByOpenCV(const T *a, const T *b, T *out, size_t n) {
    const int type = cv::DataType<T>::type;
    ParallelRuns(n, [=](size_t begin, size_t end) {
        const int len = int(end - begin);
        const cv::Mat x(1, len, type, const_cast<T *>(a + begin)), y(1, len, type, const_cast<T *>(b + begin));
        cv::Mat z(1, len, type, out + begin);
        if constexpr (op == ArithOp::Add) cv::add(x, y, z);
        else if constexpr (op == ArithOp::Subtract) cv::subtract(x, y, z);
        else if constexpr (op == ArithOp::Multiply) cv::multiply(x, y, z);
        else cv::absdiff(x, y, z);
    });
}

// One result per input value, then a look-up per element.
template <typename T>
void ByTable(const T *a, const std::vector<T> &table, T *out, size_t n) {
    constexpr int offset = -int(std::numeric_limits<T>::min());
    const T *t = table.data();
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) out[i] = t[int(a[i]) + offset];
    });
}

template <typename T>
std::vector<T> ScalarTable(ArithOp op, double s) {
    constexpr int lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    std::vector<T> table(size_t(hi - lo + 1));
    for (int v = lo; v <= hi; ++v) table[size_t(v - lo)] = Result<T>(Apply(op, double(v), s));
    return table;
}

// Every quotient of two 8-bit values, made once.
template <typename T>
const std::vector<T> &Quotients8() {
    static const std::vector<T> table = [] {
        constexpr int offset = -int(std::numeric_limits<T>::min());
        std::vector<T> t(size_t(256 * 256));
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y) t[size_t(x * 256 + y)] = Result<T>(double(x - offset) / double(y - offset));
        return t;
    }();
    return table;
}

// uint8 over uint8 through OpenCV's vector division, which rounds halves to
// even: scaled by 1 + 2^-18 first, a half lies just above itself and goes up,
// while no other quotient (at least 1/510 from a half) moves across one; the
// check of every pair is in the unit test.  OpenCV gives 0 for x/0, MATLAB
// saturates a positive x/0 to 255.
void DivideBytes(const uint8_t *a, const uint8_t *b, uint8_t *out, size_t n) {
    ParallelRuns(n, [=](size_t begin, size_t end) {
        const int len = int(end - begin);
        const cv::Mat x(1, len, CV_8U, const_cast<uint8_t *>(a + begin)), y(1, len, CV_8U, const_cast<uint8_t *>(b + begin));
        cv::Mat z(1, len, CV_8U, out + begin);
        cv::divide(x, y, z, 1.0 + 1.0 / 262144);
        uint8_t *o = out + begin;
        const uint8_t *xa = a + begin, *yb = b + begin;
        // (OpenCV's 0 there, or-ed with all ones; no branch, so it vectorises)
        for (int i = 0; i < len; ++i) o[i] |= uint8_t(-int((yb[i] == 0) & (xa[i] != 0)));
    });
}

template <typename T>
void Divide8(const T *a, const T *b, T *out, size_t n) {
    constexpr int offset = -int(std::numeric_limits<T>::min());
    const T *t = Quotients8<T>().data();
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) out[i] = t[(int(a[i]) + offset) * 256 + int(b[i]) + offset];
    });
}

template <typename T, ArithOp op>
void ArraysOf(const void *a, const void *b, void *out, size_t n) {
    const T *x = static_cast<const T *>(a), *y = static_cast<const T *>(b);
    T *z = static_cast<T *>(out);
    if constexpr (std::is_integral<T>::value && sizeof(T) <= 2) {
        if constexpr (op == ArithOp::Divide) {
            if constexpr (std::is_same<T, uint8_t>::value) DivideBytes(x, y, z, n);
            else if constexpr (sizeof(T) == 1) Divide8(x, y, z, n);
            else ByDouble<T, op>(x, y, z, n);
        } else {
            ByOpenCV<T, op>(x, y, z, n);
        }
    } else {
        ByDouble<T, op>(x, y, z, n);
    }
}

template <typename T>
void ArraysOf(ArithOp op, const void *a, const void *b, void *out, size_t n) {
    switch (op) {
        case ArithOp::Add: ArraysOf<T, ArithOp::Add>(a, b, out, n); break;
        case ArithOp::Subtract: ArraysOf<T, ArithOp::Subtract>(a, b, out, n); break;
        case ArithOp::Multiply: ArraysOf<T, ArithOp::Multiply>(a, b, out, n); break;
        case ArithOp::Divide: ArraysOf<T, ArithOp::Divide>(a, b, out, n); break;
        case ArithOp::AbsDiff: ArraysOf<T, ArithOp::AbsDiff>(a, b, out, n); break;
    }
}

template <typename T>
void ScalarOf(ArithOp op, const void *a, double s, void *out, size_t n) {
    const T *x = static_cast<const T *>(a);
    T *z = static_cast<T *>(out);
    if constexpr (std::is_unsigned<T>::value && sizeof(T) <= 2) {
        if (op == ArithOp::Add || op == ArithOp::Subtract) {
            // x + s rounded halves away from zero is x + floor(s + 1/2) for
            // an unsigned x, where only a negative sum differs, and it
            // saturates to 0 either way: an exact integer sum for OpenCV.
            if (std::isnan(s)) {  // x + NaN is NaN, which gives 0
                std::fill(z, z + n, T(0));
                return;
            }
            // (beyond the range every sum saturates alike)
            const double k = std::max(-1e9, std::min(1e9, std::floor((op == ArithOp::Add ? s : -s) + 0.5)));
            const int type = cv::DataType<T>::type;
            ParallelRuns(n, [=](size_t begin, size_t end) {
                const int len = int(end - begin);
                const cv::Mat src(1, len, type, const_cast<T *>(x + begin));
                cv::Mat dst(1, len, type, z + begin);
                cv::add(src, cv::Scalar::all(k), dst);
            });
            return;
        }
    }
    if constexpr (std::is_integral<T>::value && sizeof(T) <= 2) {
        ByTable(x, ScalarTable<T>(op, s), z, n);
    } else {
        ParallelRuns(n, [=](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) z[i] = Result<T>(Apply(op, double(x[i]), s));
        });
    }
}

template <typename T>
void KeepOf(const void *a, const int32_t *keep, void *out, size_t n) {
    const T *x = static_cast<const T *>(a);
    T *z = static_cast<T *>(out);
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) z[i] = keep[i] ? x[i] : T(0);
    });
}

}  // namespace

#define TALMO_BY_TYPE(type, call)                           \
    switch (type) {                                         \
        case ElemType::UInt8: call(uint8_t); break;         \
        case ElemType::Int8: call(int8_t); break;           \
        case ElemType::UInt16: call(uint16_t); break;       \
        case ElemType::Int16: call(int16_t); break;         \
        case ElemType::UInt32: call(uint32_t); break;       \
        case ElemType::Int32: call(int32_t); break;         \
        case ElemType::Double: call(double); break;         \
    }

void ArithArrays(ArithOp op, ElemType type, const void *a, const void *b, void *out, size_t n) {
#define TALMO_CALL(T) ArraysOf<T>(op, a, b, out, n)
    TALMO_BY_TYPE(type, TALMO_CALL)
#undef TALMO_CALL
}

void ArithScalar(ArithOp op, ElemType type, const void *a, double s, void *out, size_t n) {
#define TALMO_CALL(T) ScalarOf<T>(op, a, s, out, n)
    TALMO_BY_TYPE(type, TALMO_CALL)
#undef TALMO_CALL
}

void KeepWhere(ElemType type, const void *a, const int32_t *keep, void *out, size_t n) {
#define TALMO_CALL(T) KeepOf<T>(a, keep, out, n)
    TALMO_BY_TYPE(type, TALMO_CALL)
#undef TALMO_CALL
}

#undef TALMO_BY_TYPE

}  // namespace talmo
