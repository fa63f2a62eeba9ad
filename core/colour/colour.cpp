#include "colour/colour.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include <opencv2/core.hpp>

#include "colour/ycbcr.hpp"
#include "kernels/simd_kernels.hpp"
#include "layout/pixel_loops.hpp"

namespace talmo {

namespace {

// Whether a three-plane double result of n pixels is stored past the cache:
// from 32 MB on it does not stay there (the last level of a desktop or server
// processor holds 8 to 32 MB) until it is read again, and a plain store would
// read every line of it first, half again the memory traffic.
bool StreamsPastCache(size_t n) { return n * 3 * sizeof(double) >= (size_t(32) << 20); }

// The three planes of a run [b, e) as T.
template <typename T, typename Plane>
struct Run {
    T *p[3];
    Run(Plane *const planes[3], size_t b) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<T *>(planes[c]) + b;
    }
};

// Integer results rounded (halves away from zero) and saturated; double
// results of the inverse clipped to [0, 1], the forward ones kept.
template <typename T, typename Kernel, typename... Clip>
void ApplyAffine(const void *const in[3], void *const out[3], size_t n, const Affine &a, Kernel kernel,
                 Clip... clip) {
    ParallelRuns(n, [&](size_t b, size_t e) {
        const Run<const T, const void> src(in, b);
        const Run<T, void> dst(out, b);
        kernel(src.p, dst.p, a.t, a.offset, clip..., e - b);
    });
}

}  // namespace

void RgbToGrey(int depth, const void *rgb, void *grey, size_t n) {
    const Kernels &k = Simd();
    auto planes = [&](auto *src, auto *dst, auto kernel) {
        ParallelRuns(n, [=](size_t b, size_t e) { kernel(src + b, src + n + b, src + 2 * n + b, dst + b, e - b); });
    };
    switch (depth) {
        case CV_8U: {
            // int32 fixed point: the same bytes as grey_u8, in a fraction of the time.
            const FixedAffine &f = GreyFixedAffine();
            const uint8_t *src = static_cast<const uint8_t *>(rgb);
            uint8_t *dst = static_cast<uint8_t *>(grey);
            ParallelRuns(n, [=, &f, &k](size_t b, size_t e) {
                const uint8_t *in[3] = {src + b, src + n + b, src + 2 * n + b};
                k.grey_u8_fixed(in, dst + b, f, e - b);
            });
            break;
        }
        case CV_16U: planes(static_cast<const uint16_t *>(rgb), static_cast<uint16_t *>(grey), k.grey_u16); break;
        default: planes(static_cast<const double *>(rgb), static_cast<double *>(grey), k.grey_f64); break;
    }
}

void GreyMap(const double *map, double *out, size_t n) {
    Simd().grey_f64(map, map + n, map + 2 * n, out, n);
    std::copy(out, out + n, out + n);
    std::copy(out, out + n, out + 2 * n);
}

void RgbToHsv(int depth, const void *const rgb[3], void *const hsv[3], size_t n) {
    const Kernels &k = Simd();
    const bool stream = StreamsPastCache(n);
    auto run = [&](auto *type_tag, auto kernel) {
        using T = std::remove_pointer_t<decltype(type_tag)>;
        ParallelRuns(n, [&](size_t b, size_t e) {
            const Run<const T, const void> src(rgb, b);
            const Run<double, void> out(hsv, b);
            kernel(src.p, out.p, stream, e - b);
        });
    };
    switch (depth) {
        case CV_8U: run(static_cast<uint8_t *>(nullptr), k.hsv_u8); break;
        case CV_16U: run(static_cast<uint16_t *>(nullptr), k.hsv_u16); break;
        default: run(static_cast<double *>(nullptr), k.hsv_f64); break;
    }
}

void HsvToRgb(const void *const hsv[3], void *const rgb[3], size_t n, bool scilab_rule) {
    const Kernels &k = Simd();
    const double *h = static_cast<const double *>(hsv[0]), *s = static_cast<const double *>(hsv[1]),
                 *v = static_cast<const double *>(hsv[2]);
    double *x = static_cast<double *>(rgb[0]), *y = static_cast<double *>(rgb[1]), *z = static_cast<double *>(rgb[2]);
    // Hues and saturations in [0, 1] (what rgb2hsv gives): the largest
    // component is 1, so one pass makes the result; otherwise both passes
    // write it again.
    if (!scilab_rule) {
        const bool stream = StreamsPastCache(n);
        std::atomic<bool> unit{true};
        ParallelRuns(n, [&](size_t b, size_t e) {
            double *const out[3] = {x + b, y + b, z + b};
            if (!k.sectors_unit(h + b, s + b, v + b, out, stream, e - b)) unit = false;
        });
        if (unit) return;
    }
    std::mutex lock;
    double m = -HUGE_VAL;
    ParallelRuns(n, [&](size_t b, size_t e) {
        double *const out[3] = {x + b, y + b, z + b};
        const double run = k.sectors(h + b, s + b, out, scilab_rule, e - b);
        std::lock_guard<std::mutex> hold(lock);
        m = std::max(m, run);
    });
    ParallelRuns(n, [&](size_t b, size_t e) {
        double *const out[3] = {x + b, y + b, z + b};
        k.scale_by(v + b, m, out, e - b);
    });
}

void YccConvert(bool forward, int depth, const void *const in[3], void *const out[3], size_t n) {
    const YccScale scale = depth == CV_8U ? YccScale::UInt8 : depth == CV_16U ? YccScale::UInt16 : YccScale::Double;
    const Affine a = forward ? YccForward(scale) : YccInverse(scale);
    const Kernels &k = Simd();
    switch (depth) {
        case CV_8U: {
            // int32 fixed point: the same bytes as affine_u8, in a fraction of the time.
            // (each direction's map made once)
            auto of = [](const Affine &m) { return FixedAffineOf(m.t, m.offset); };
            static const FixedAffine fixed[2] = {of(YccInverse(YccScale::UInt8)), of(YccForward(YccScale::UInt8))};
            const FixedAffine &f = fixed[forward];
            ApplyAffine<uint8_t>(in, out, n, a, [&](const uint8_t *const *src, uint8_t *const *o, const double (*)[3],
                                                    const double *, size_t m) { k.affine_u8_fixed(src, o, f, m); });
            break;
        }
        case CV_16U: ApplyAffine<uint16_t>(in, out, n, a, k.affine_u16); break;
        default: ApplyAffine<double>(in, out, n, a, k.affine_f64, !forward); break;
    }
}

}  // namespace talmo
