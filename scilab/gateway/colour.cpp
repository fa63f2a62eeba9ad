// Colour conversions with MATLAB's definitions: rgb2gray.
//
// RGB images are H x W x 3 with planes R, G, B; Scilab stores each plane whole,
// column-major, so an element-wise conversion works on the planes as they lie
// and needs no change of pixel order.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "gateway.hpp"
#include "image_args.hpp"
#include "colour.hpp"
#include "pixel_loops.hpp"

using namespace talmo_user;

namespace {

// MATLAB's luminance weights (the first row of the inverse of its NTSC matrix).
constexpr double kWr = 0.298936021293775, kWg = 0.587043074451121, kWb = 0.114020904255103;

template <typename T>
void GreyPlanes(const T *r, const T *g, const T *b, T *out, size_t n) {
    ParallelRuns(n, [=](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const double y = kWr * double(r[i]) + kWg * double(g[i]) + kWb * double(b[i]);
            if constexpr (std::is_floating_point<T>::value)
                out[i] = T(y);
            else
                out[i] = RoundNonNegative<T>(y);  // the weights sum to 1: never above the maximum
        }
    });
}

template <typename T>
void Grey(const Image &im, void *out) {
    const T *src = static_cast<const T *>(im.data);
    const size_t n = im.pixels();
    GreyPlanes(src, src + n, src + 2 * n, static_cast<T *>(out), n);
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
            GreyPlanes(m, m + n, m + 2 * n, out_data, n);
            std::copy(out_data, out_data + n, out_data + n);
            std::copy(out_data, out_data + n, out_data + 2 * n);
            return STATUS_OK;
        }
        if (!CheckChannels(fname, 1, im, Channels(3), "An H x W x 3 RGB image or an N x 3 colour map")) return STATUS_ERROR;
        void *out_data = CreateImage(env, fname, im.cls, im.rows, im.cols, 1, &out[0]);
        if (!out_data) return STATUS_ERROR;
        switch (im.cls) {
            case kUInt8: Grey<uint8_t>(im, out_data); break;
            case kUInt16: Grey<uint16_t>(im, out_data); break;
            default: Grey<double>(im, out_data); break;
        }
        return STATUS_OK;
    });
}

// rgb2gray's conversion for other gateways (edge takes colour images through it).
void talmo_user::GreyOfRgb(const Image &im, void *out) {
    switch (im.cls) {
        case kUInt8: Grey<uint8_t>(im, out); break;
        case kUInt16: Grey<uint16_t>(im, out); break;
        default: Grey<double>(im, out); break;
    }
}
