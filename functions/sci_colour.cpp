// Colour conversions with MATLAB's definitions: rgb2gray.
//
// RGB images are H x W x 3 with planes R, G, B; Scilab stores each plane whole,
// column-major, so an element-wise conversion works on the planes as they lie
// and needs no change of pixel order.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include "gateways.hpp"
#include "image_args.hpp"
#include "colour.hpp"
#include "layout/pixel_loops.hpp"
#include "kernels/simd_kernels.hpp"
#include "colour/ycbcr.hpp"

using namespace talmo_user;

namespace {

void Grey(const Image &im, void *out) {
    const size_t n = im.pixels();
    const Kernels &k = Simd();
    auto planes = [&](auto *src, auto *dst, auto kernel) {
        ParallelRuns(n, [=](size_t b, size_t e) { kernel(src + b, src + n + b, src + 2 * n + b, dst + b, e - b); });
    };
    switch (im.cls) {
        case kUInt8: {
            // int32 fixed point: the same bytes as grey_u8, in a fraction of the time.
            const FixedAffine &f = GreyFixedAffine();
            const uint8_t *src = static_cast<const uint8_t *>(im.data);
            uint8_t *dst = static_cast<uint8_t *>(out);
            ParallelRuns(n, [=, &f, &k](size_t b, size_t e) {
                const uint8_t *in[3] = {src + b, src + n + b, src + 2 * n + b};
                k.grey_u8_fixed(in, dst + b, f, e - b);
            });
            break;
        }
        case kUInt16:
            planes(static_cast<const uint16_t *>(im.data), static_cast<uint16_t *>(out), k.grey_u16);
            break;
        default:
            planes(static_cast<const double *>(im.data), static_cast<double *>(out), k.grey_f64);
            break;
    }
}

}  // namespace

// g = rgb2gray(rgb)       H x W x 3 uint8, uint16 or double
// newmap = rgb2gray(map)  N x 3 colour map (double in [0, 1])
TALMO_GATEWAY(sci_rgb2gray) {
    const char *fname = "rgb2gray";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kUInt8 | kUInt16 | kDouble, "A uint8, uint16 or double RGB image", &im))
            return STATUS_ERROR;
        // Scilab has no H x 0 x 3 array: any empty image is [], and gives [].
        if (im.empty()) return CreateImage(env, fname, im.cls, 0, 0, 1, &out[0]) ? STATUS_OK : STATUS_ERROR;
        // A colour map: one colour per row, the grey repeated in three columns.
        if (im.cls == kDouble && im.channels == 1 && im.cols == 3) {
            double *out_data = CreateDoubles(env, fname, im.rows, 3, &out[0]);
            if (!out_data) return STATUS_ERROR;
            const double *m = static_cast<const double *>(im.data);
            const size_t n = size_t(im.rows);
            Simd().grey_f64(m, m + n, m + 2 * n, out_data, n);
            std::copy(out_data, out_data + n, out_data + n);
            std::copy(out_data, out_data + n, out_data + 2 * n);
            return STATUS_OK;
        }
        if (!CheckChannels(fname, 1, im, Channels(3), "An H x W x 3 RGB image or an N x 3 colour map")) return STATUS_ERROR;
        void *out_data = CreateImage(env, fname, im.cls, im.rows, im.cols, 1, &out[0]);
        if (!out_data) return STATUS_ERROR;
        Grey(im, out_data);
        return STATUS_OK;
    });
}

// ---------------------------------------------------------------------------
// The three-plane conversions: an H x W x 3 image (planes as they lie) or an
// N x 3 colour map (its columns are planes as well), one pixel at a time.

namespace {

constexpr ClassSet kColourClasses = kUInt8 | kUInt16 | kDouble;

// Three input planes of n elements and their class.
struct Planes {
    PixelClass cls = kNoClass;
    size_t n = 0;
    int rows = 0, cols = 0;  // the shape of one plane (cols = 1 for a map)
    bool map = false;
    const void *p[3] = {nullptr, nullptr, nullptr};
};

// Argument #1 as an H x W x 3 image or an N x 3 map (double only).
bool GetColourArgument(scilabEnv env, scilabVar var, const char *fname, ClassSet classes, const char *what,
                       Planes *out) {
    Image im;
    if (!GetImage(env, var, fname, 1, classes, what, &im)) return false;
    const bool map = im.cls == kDouble && im.channels == 1 && im.cols == 3;
    if (!map && !im.empty() && im.channels != 3) {
        Scierror(999, "%s: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected.\n",
                 fname);
        return false;
    }
    out->cls = im.cls;
    out->map = map;
    out->rows = im.rows;
    out->cols = map ? 1 : im.cols;
    out->n = size_t(out->rows) * size_t(out->cols);
    if (im.empty()) out->n = 0;
    const size_t bytes = ElementBytes(im.cls);
    for (int c = 0; c < 3; ++c) out->p[c] = static_cast<const unsigned char *>(im.data) + c * out->n * bytes;
    return true;
}

// The results: one value (H x W x 3, or N x 3 for a map) or, with three
// outputs, one per plane.  dst receives the three planes' storage.
bool CreatePlanes(scilabEnv env, const char *fname, const Planes &in, PixelClass cls, int nout, scilabVar *out,
                  void *dst[3]) {
    if (in.n == 0) {
        for (int c = 0; c < (nout == 3 ? 3 : 1); ++c) out[c] = scilab_createEmptyMatrix(env);
        return true;
    }
    const size_t bytes = ElementBytes(cls);
    if (nout == 3) {
        for (int c = 0; c < 3; ++c)
            if (!(dst[c] = CreateImage(env, fname, cls, in.rows, in.cols, 1, &out[c]))) return false;
        return true;
    }
    void *all = in.map ? CreateImage(env, fname, cls, in.rows, 3, 1, &out[0])
                       : CreateImage(env, fname, cls, in.rows, in.cols, 3, &out[0]);
    if (!all) return false;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<unsigned char *>(all) + c * in.n * bytes;
    return true;
}

// Whether a three-plane double result of n pixels is stored past the cache:
// from 32 MB on it does not stay there (the last level of a desktop or server
// processor holds 8 to 32 MB) until it is read again, and a plain store would
// read every line of it first, half again the memory traffic.
bool StreamsPastCache(size_t n) { return n * 3 * sizeof(double) >= (size_t(32) << 20); }

// hsv2rgb of both MATLAB and Scilab scales every colour by v over the largest
// component anywhere in the result (1 whenever the hues lie in [0, 1]).
void HsvToRgb(const Planes &in, void *dst[3], bool scilab_rule) {
    const Kernels &k = Simd();
    const double *h = static_cast<const double *>(in.p[0]), *s = static_cast<const double *>(in.p[1]),
                 *v = static_cast<const double *>(in.p[2]);
    double *x = static_cast<double *>(dst[0]), *y = static_cast<double *>(dst[1]), *z = static_cast<double *>(dst[2]);
    // Hues and saturations in [0, 1] (what rgb2hsv gives): the largest
    // component is 1, so one pass makes the result; otherwise both passes
    // write it again.
    if (!scilab_rule) {
        const bool stream = StreamsPastCache(in.n);
        std::atomic<bool> unit{true};
        ParallelRuns(in.n, [&](size_t b, size_t e) {
            double *const out[3] = {x + b, y + b, z + b};
            if (!k.sectors_unit(h + b, s + b, v + b, out, stream, e - b)) unit = false;
        });
        if (unit) return;
    }
    std::mutex lock;
    double m = -HUGE_VAL;
    ParallelRuns(in.n, [&](size_t b, size_t e) {
        double *const out[3] = {x + b, y + b, z + b};
        const double run = k.sectors(h + b, s + b, out, scilab_rule, e - b);
        std::lock_guard<std::mutex> hold(lock);
        m = std::max(m, run);
    });
    ParallelRuns(in.n, [&](size_t b, size_t e) {
        double *const out[3] = {x + b, y + b, z + b};
        k.scale_by(v + b, m, out, e - b);
    });
}

// One or three outputs (two is not a form of these functions).
bool CheckOneOrThree(const char *fname, int nout) {
    if (nout <= 1 || nout == 3) return true;
    Scierror(78, "%s: Wrong number of output argument(s): %d or %d expected.\n", fname, 1, 3);
    return false;
}

}  // namespace

// hsv = rgb2hsv(rgb)   [h, s, v] = rgb2hsv(rgb)   hsvmap = rgb2hsv(rgbmap)
TALMO_GATEWAY(sci_rgb2hsv) {
    const char *fname = "rgb2hsv";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOneOrThree(fname, nout)) return STATUS_ERROR;
        Planes pl;
        if (!GetColourArgument(env, in[0], fname, kColourClasses, "A uint8, uint16 or double RGB image", &pl))
            return STATUS_ERROR;
        void *dst[3];
        if (!CreatePlanes(env, fname, pl, kDouble, nout, out, dst)) return STATUS_ERROR;
        const Kernels &k = Simd();
        const bool stream = StreamsPastCache(pl.n);
        auto run = [&](auto *type_tag, auto kernel) {
            using T = std::remove_pointer_t<decltype(type_tag)>;
            ParallelRuns(pl.n, [&](size_t b, size_t e) {
                const T *src[3] = {static_cast<const T *>(pl.p[0]) + b, static_cast<const T *>(pl.p[1]) + b,
                                   static_cast<const T *>(pl.p[2]) + b};
                double *const o[3] = {static_cast<double *>(dst[0]) + b, static_cast<double *>(dst[1]) + b,
                                      static_cast<double *>(dst[2]) + b};
                kernel(src, o, stream, e - b);
            });
        };
        switch (pl.cls) {
            case kUInt8: run(static_cast<uint8_t *>(nullptr), k.hsv_u8); break;
            case kUInt16: run(static_cast<uint16_t *>(nullptr), k.hsv_u16); break;
            default: run(static_cast<double *>(nullptr), k.hsv_f64); break;
        }
        return STATUS_OK;
    });
}

// rgb = hsv2rgb(hsv)          H x W x 3 double (MATLAB's form)
// rgbmap = hsv2rgb(hsvmap)    N x 3 map;  [r, g, b] = hsv2rgb(hsvmap)
// rgb = hsv2rgb(h, s, v)      three planes, as Scilab's own hsv2rgb: an N x 3
//                             result (or three columns) over h(:), s(:), v(:)
TALMO_GATEWAY(sci_hsv2rgb) {
    const char *fname = "hsv2rgb";
    return Guarded(fname, [&]() -> int {
        if (nin != 1 && nin != 3) {
            Scierror(77, "%s: Wrong number of input argument(s): %d or %d expected.\n", fname, 1, 3);
            return STATUS_ERROR;
        }
        if (!CheckOneOrThree(fname, nout)) return STATUS_ERROR;
        Planes pl;
        if (nin == 1) {
            if (!GetColourArgument(env, in[0], fname, kDouble, "A double HSV image or colour map", &pl))
                return STATUS_ERROR;
        } else {
            Image p[3];
            for (int c = 0; c < 3; ++c) {
                if (!GetImage(env, in[c], fname, c + 1, kDouble, "A double matrix", &p[c], true)) return STATUS_ERROR;
                if (p[c].elements() != p[0].elements()) {
                    Scierror(999, "%s: Wrong size for input argument #%d: %d elements expected.\n", fname, c + 1,
                             int(p[0].elements()));
                    return STATUS_ERROR;
                }
                pl.p[c] = p[c].data;
            }
            pl.cls = kDouble;
            pl.map = true;
            pl.n = p[0].elements();
            pl.rows = int(pl.n);
            pl.cols = 1;
        }
        void *dst[3];
        if (!CreatePlanes(env, fname, pl, kDouble, nout, out, dst)) return STATUS_ERROR;
        if (pl.n) HsvToRgb(pl, dst, pl.map);
        return STATUS_OK;
    });
}

// ---------------------------------------------------------------------------
// YCbCr (src/ycbcr.hpp).

namespace {

// Integer results rounded (halves away from zero) and saturated; double
// results of the inverse clipped to [0, 1] as MATLAB does, the forward ones kept.
template <typename T, typename Kernel, typename... Clip>
void ApplyAffine(const Planes &in, void *dst[3], const Affine &a, Kernel kernel, Clip... clip) {
    ParallelRuns(in.n, [&](size_t b, size_t e) {
        const T *src[3];
        T *out[3];
        for (int c = 0; c < 3; ++c) {
            src[c] = static_cast<const T *>(in.p[c]) + b;
            out[c] = static_cast<T *>(dst[c]) + b;
        }
        kernel(src, out, a.t, a.offset, clip..., e - b);
    });
}

int Ycc(const char *fname, bool forward, scilabEnv env, int nin, scilabVar *in, int nout, scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Planes pl;
        if (!GetColourArgument(env, in[0], fname, kColourClasses,
                               forward ? "A uint8, uint16 or double RGB image" : "A uint8, uint16 or double YCbCr image",
                               &pl))
            return STATUS_ERROR;
        void *dst[3];
        if (!CreatePlanes(env, fname, pl, pl.cls, 1, out, dst)) return STATUS_ERROR;
        const YccScale scale =
            pl.cls == kUInt8 ? YccScale::UInt8 : pl.cls == kUInt16 ? YccScale::UInt16 : YccScale::Double;
        const Affine a = forward ? YccForward(scale) : YccInverse(scale);
        const Kernels &k = Simd();
        switch (pl.cls) {
            case kUInt8: {
                // int32 fixed point: the same bytes as affine_u8, in a fraction of the time.
                // (each direction's map made once)
                auto of = [](const Affine &m) { return FixedAffineOf(m.t, m.offset); };
                static const FixedAffine fixed[2] = {of(YccInverse(YccScale::UInt8)), of(YccForward(YccScale::UInt8))};
                const FixedAffine &f = fixed[forward];
                ApplyAffine<uint8_t>(pl, dst, a, [&](const uint8_t *const *src, uint8_t *const *o, const double (*)[3],
                                                     const double *, size_t n) { k.affine_u8_fixed(src, o, f, n); });
                break;
            }
            case kUInt16: ApplyAffine<uint16_t>(pl, dst, a, k.affine_u16); break;
            default: ApplyAffine<double>(pl, dst, a, k.affine_f64, !forward); break;
        }
        return STATUS_OK;
    });
}

}  // namespace

// ycbcr = rgb2ycbcr(rgb)   ycbcrmap = rgb2ycbcr(rgbmap)
TALMO_GATEWAY(sci_rgb2ycbcr) { return Ycc("rgb2ycbcr", true, env, nin, in, nout, out); }
// rgb = ycbcr2rgb(ycbcr)   rgbmap = ycbcr2rgb(ycbcrmap)
TALMO_GATEWAY(sci_ycbcr2rgb) { return Ycc("ycbcr2rgb", false, env, nin, in, nout, out); }

// rgb2gray's conversion for other gateways (edge takes colour images through it).
void talmo_user::GreyOfRgb(const Image &im, void *out) { Grey(im, out); }
