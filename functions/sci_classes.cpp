// Class conversions with MATLAB's scaling: im2double, im2single, im2uint8,
// im2uint16, each with its "indexed" form.
//
// Element-wise: they run on Scilab's storage as it lies (any array shape) and
// write straight into the new value.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "gateways.hpp"
#include "image_args.hpp"
#include "layout/pixel_loops.hpp"
#include "kernels/simd_kernels.hpp"

using namespace talmo_user;

namespace {

constexpr ClassSet kImageClasses = kUInt8 | kUInt16 | kInt16 | kDouble | kLogical;
constexpr ClassSet kIndexedClasses = kUInt8 | kUInt16 | kDouble;
const char *const kImageWhat = "A uint8, uint16, int16, double or boolean image";
const char *const kIndexedWhat = "A uint8, uint16 or double indexed image";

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

// The scaled form: `to` is kDouble (im2double, im2single), kUInt8 or kUInt16.
void Scale(const Image &im, PixelClass to, void *out) {
    const size_t n = im.elements();
    if (im.cls == to) {
        std::memcpy(out, im.data, n * ElementBytes(to));
        return;
    }
    switch (to) {
        case kDouble:
            switch (im.cls) {
                case kUInt8: Map<uint8_t, double>(im.data, out, n, [](uint8_t x) { return x / 255.0; }); break;
                case kUInt16: Map<uint16_t, double>(im.data, out, n, [](uint16_t x) { return x / 65535.0; }); break;
                case kInt16:
                    Map<int16_t, double>(im.data, out, n, [](int16_t x) { return (double(x) + 32768.0) / 65535.0; });
                    break;
                default: Map<int, double>(im.data, out, n, [](int x) { return x ? 1.0 : 0.0; }); break;
            }
            break;
        case kUInt8:
            switch (im.cls) {
                case kDouble: FromUnit<uint8_t>(im.data, out, n); break;
                // 65535 / 255 = 257, and no uint16 lies half-way between two multiples of it
                case kUInt16:
                    Map<uint16_t, uint8_t>(im.data, out, n, [](uint16_t x) { return uint8_t((x + 128u) / 257u); });
                    break;
                case kInt16:
                    Map<int16_t, uint8_t>(im.data, out, n,
                                          [](int16_t x) { return uint8_t((unsigned(x + 32768) + 128u) / 257u); });
                    break;
                default: Map<int, uint8_t>(im.data, out, n, [](int x) { return uint8_t(x ? 255 : 0); }); break;
            }
            break;
        default:  // kUInt16
            switch (im.cls) {
                case kDouble: FromUnit<uint16_t>(im.data, out, n); break;
                case kUInt8: Map<uint8_t, uint16_t>(im.data, out, n, [](uint8_t x) { return uint16_t(x * 257u); }); break;
                case kInt16:
                    Map<int16_t, uint16_t>(im.data, out, n, [](int16_t x) { return uint16_t(int(x) + 32768); });
                    break;
                default: Map<int, uint16_t>(im.data, out, n, [](int x) { return uint16_t(x ? 65535 : 0); }); break;
            }
            break;
    }
}

// The indexed form: colour-map indices, 1-based in double, 0-based in integers.
// Returns false (reported) when an index does not fit the integer class.
bool Indexed(const char *fname, const Image &im, PixelClass to, void *out) {
    const size_t n = im.elements();
    if (im.cls == to) {
        std::memcpy(out, im.data, n * ElementBytes(to));
        return true;
    }
    if (to == kDouble) {
        if (im.cls == kUInt8)
            Map<uint8_t, double>(im.data, out, n, [](uint8_t x) { return x + 1.0; });
        else
            Map<uint16_t, double>(im.data, out, n, [](uint16_t x) { return x + 1.0; });
        return true;
    }
    const double top = to == kUInt8 ? 255.0 : 65535.0;
    // Every index must be a whole number that fits: check before writing anything.
    if (im.cls == kDouble) {
        const double *d = static_cast<const double *>(im.data);
        for (size_t i = 0; i < n; ++i) {
            if (!(d[i] >= 1 && d[i] <= top + 1 && d[i] == double(int64_t(d[i])))) {
                Scierror(999, "%s: Wrong value for input argument #1: indices from 1 to %d expected.\n", fname,
                         int(top) + 1);
                return false;
            }
        }
        if (to == kUInt8)
            Map<double, uint8_t>(im.data, out, n, [](double x) { return uint8_t(x - 1); });
        else
            Map<double, uint16_t>(im.data, out, n, [](double x) { return uint16_t(x - 1); });
        return true;
    }
    if (im.cls == kUInt16) {  // to uint8
        const uint16_t *d = static_cast<const uint16_t *>(im.data);
        for (size_t i = 0; i < n; ++i) {
            if (d[i] > 255) {
                Scierror(999, "%s: Wrong value for input argument #1: indices from 0 to 255 expected.\n", fname);
                return false;
            }
        }
        Map<uint16_t, uint8_t>(im.data, out, n, [](uint16_t x) { return uint8_t(x); });
        return true;
    }
    Map<uint8_t, uint16_t>(im.data, out, n, [](uint8_t x) { return uint16_t(x); });  // uint8 to uint16
    return true;
}

// The shared body: out = fname(im [, "indexed"]).
int Convert(const char *fname, PixelClass to, scilabEnv env, int nin, scilabVar *in, int nout, scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        bool indexed = false;
        if (nin == 2) {
            std::string mode;
            if (!GetString(env, in[1], fname, 2, &mode)) return STATUS_ERROR;
            if (Lower(mode) != "indexed") {
                Scierror(999, "%s: Wrong value for input argument #2: \"indexed\" expected.\n", fname);
                return STATUS_ERROR;
            }
            indexed = true;
        }
        Image im;
        if (!GetImage(env, in[0], fname, 1, indexed ? kIndexedClasses : kImageClasses,
                      indexed ? kIndexedWhat : kImageWhat, &im, true))
            return STATUS_ERROR;
        void *data = CreateLike(env, fname, to, im, &out[0]);
        if (!data) return STATUS_ERROR;
        if (im.elements() == 0) return STATUS_OK;
        if (!indexed) {
            Scale(im, to, data);
            return STATUS_OK;
        }
        return Indexed(fname, im, to, data) ? STATUS_OK : STATUS_ERROR;
    });
}

}  // namespace

// out = im2double(im [, "indexed"])
TALMO_GATEWAY(sci_im2double) { return Convert("im2double", kDouble, env, nin, in, nout, out); }
// out = im2single(im [, "indexed"])   (double: Scilab has no single precision)
TALMO_GATEWAY(sci_im2single) { return Convert("im2single", kDouble, env, nin, in, nout, out); }
// out = im2uint8(im [, "indexed"])
TALMO_GATEWAY(sci_im2uint8) { return Convert("im2uint8", kUInt8, env, nin, in, nout, out); }
// out = im2uint16(im [, "indexed"])
TALMO_GATEWAY(sci_im2uint16) { return Convert("im2uint16", kUInt16, env, nin, in, nout, out); }
