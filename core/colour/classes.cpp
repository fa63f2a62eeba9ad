#include "colour/classes.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <opencv2/core.hpp>

#include "kernels/simd_kernels.hpp"
#include "layout/pixel_loops.hpp"

namespace talmo {

namespace {

// out[i] = f(in[i]) over n elements, in parallel runs.
template <typename In, typename Out, typename F>
void Map(const void *in, void *out, size_t n, F f) {
    const In *src = static_cast<const In *>(in);
    Out *dst = static_cast<Out *>(out);
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) dst[i] = f(src[i]);
    });
}

// A value in [0, 1] scaled to [0, max], clipped (NaN gives 0), rounded halves up.
template <typename Out>
void FromUnit(const void *in, void *out, size_t n) {
    const double *src = static_cast<const double *>(in);
    Out *dst = static_cast<Out *>(out);
    const Kernels &k = Simd();
    ParallelRuns(n, [=, &k](size_t b, size_t e) {
        if constexpr (std::is_same<Out, uint8_t>::value) k.unit_to_u8(src + b, dst + b, e - b);
        else k.unit_to_u16(src + b, dst + b, e - b);
    });
}

// Whether every one of n indices satisfies fits.
template <typename T, typename Fits>
bool AllFit(const void *in, size_t n, Fits fits) {
    const T *d = static_cast<const T *>(in);
    for (size_t i = 0; i < n; ++i)
        if (!fits(d[i])) return false;
    return true;
}

}  // namespace

void ScaleClass(int from, int to, const void *in, void *out, size_t n) {
    if (from == to) {
        std::memcpy(out, in, n * CV_ELEM_SIZE1(to));
        return;
    }
    switch (to) {
        case CV_64F:
            switch (from) {
                case CV_8U: Map<uint8_t, double>(in, out, n, [](uint8_t x) { return x / 255.0; }); break;
                case CV_16U: Map<uint16_t, double>(in, out, n, [](uint16_t x) { return x / 65535.0; }); break;
                case CV_16S:
                    Map<int16_t, double>(in, out, n, [](int16_t x) { return (double(x) + 32768.0) / 65535.0; });
                    break;
                default: Map<int32_t, double>(in, out, n, [](int32_t x) { return x ? 1.0 : 0.0; }); break;
            }
            break;
        case CV_8U:
            switch (from) {
                case CV_64F: FromUnit<uint8_t>(in, out, n); break;
                // 65535 / 255 = 257, and no uint16 lies half-way between two multiples of it
                case CV_16U:
                    Map<uint16_t, uint8_t>(in, out, n, [](uint16_t x) { return uint8_t((x + 128u) / 257u); });
                    break;
                case CV_16S:
                    Map<int16_t, uint8_t>(in, out, n,
                                          [](int16_t x) { return uint8_t((unsigned(x + 32768) + 128u) / 257u); });
                    break;
                default: Map<int32_t, uint8_t>(in, out, n, [](int32_t x) { return uint8_t(x ? 255 : 0); }); break;
            }
            break;
        default:  // CV_16U
            switch (from) {
                case CV_64F: FromUnit<uint16_t>(in, out, n); break;
                case CV_8U: Map<uint8_t, uint16_t>(in, out, n, [](uint8_t x) { return uint16_t(x * 257u); }); break;
                case CV_16S:
                    Map<int16_t, uint16_t>(in, out, n, [](int16_t x) { return uint16_t(int(x) + 32768); });
                    break;
                default: Map<int32_t, uint16_t>(in, out, n, [](int32_t x) { return uint16_t(x ? 65535 : 0); }); break;
            }
            break;
    }
}

bool IndexClass(int from, int to, const void *in, void *out, size_t n) {
    if (from == to) {
        std::memcpy(out, in, n * CV_ELEM_SIZE1(to));
        return true;
    }
    if (to == CV_64F) {
        if (from == CV_8U)
            Map<uint8_t, double>(in, out, n, [](uint8_t x) { return x + 1.0; });
        else
            Map<uint16_t, double>(in, out, n, [](uint16_t x) { return x + 1.0; });
        return true;
    }
    // Every index must be a whole number that fits: checked before anything is written.
    if (from == CV_64F) {
        const double top = to == CV_8U ? 255.0 : 65535.0;
        if (!AllFit<double>(in, n, [top](double x) { return x >= 1 && x <= top + 1 && x == double(int64_t(x)); }))
            return false;
        if (to == CV_8U)
            Map<double, uint8_t>(in, out, n, [](double x) { return uint8_t(x - 1); });
        else
            Map<double, uint16_t>(in, out, n, [](double x) { return uint16_t(x - 1); });
        return true;
    }
    if (from == CV_16U) {  // to uint8
        if (!AllFit<uint16_t>(in, n, [](uint16_t x) { return x <= 255; })) return false;
        Map<uint16_t, uint8_t>(in, out, n, [](uint16_t x) { return uint8_t(x); });
        return true;
    }
    Map<uint8_t, uint16_t>(in, out, n, [](uint8_t x) { return uint16_t(x); });  // uint8 to uint16
    return true;
}

}  // namespace talmo
