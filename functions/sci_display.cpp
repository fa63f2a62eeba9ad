// What imshow needs natively: an image made displayable (8 bits, grey or RGB,
// a display range applied), and an OpenCV window for sessions without Scilab's
// graphics.

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include "gateways.hpp"
#include "image_args.hpp"
#include "layout/pixel_loops.hpp"
#include "kernels/simd_kernels.hpp"
#include "display/display_reachable.h"

using namespace talmo_user;

namespace {

template <typename T>
void Range(const T *x, size_t n, double *lo, double *hi) {
    double a = HUGE_VAL, b = -HUGE_VAL;
    for (size_t i = 0; i < n; ++i) {
        const double v = double(x[i]);
        if (v < a) a = v;
        if (v > b) b = v;
    }
    *lo = a;
    *hi = b;
}

// (x - lo) / (hi - lo) as 0..255, clipped and rounded.
template <typename T>
void Stretch(const T *x, size_t n, double lo, double hi, uint8_t *out) {
    const double scale = hi > lo ? 255.0 / (hi - lo) : 0;
    ParallelRuns(n, [=](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            double v = (double(x[i]) - lo) * scale;
            v = v > 0 ? v : 0;
            v = v < 255 ? v : 255;
            out[i] = uint8_t(int(v + 0.5));
        }
    });
}

}  // namespace

// u8 = talmo_display_image(im, range, rgb)   (imshow's helper)
//   im: H x W, H x W x 3 or H x W x 4 (its RGB planes shown), any image class;
//   range: [] for the class's own range, [lo hi], or "auto" for the image's
//   minimum and maximum; rgb: %t to give three planes for a grey image.
TALMO_GATEWAY(sci_talmo_display_image) {
    const char *fname = "imshow";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 3, 3) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kUInt8 | kUInt16 | kInt16 | kDouble | kLogical,
                      "A uint8, uint16, int16, double or boolean image, or a file name", &im) ||
            !CheckChannels(fname, 1, im, Channels(1) | Channels(3) | Channels(4),
                           "A grey (H x W), RGB (H x W x 3) or RGBA (H x W x 4) image"))
            return STATUS_ERROR;
        if (im.empty()) {
            Scierror(999, "%s: Wrong size for input argument #1: A non-empty image expected.\n", fname);
            return STATUS_ERROR;
        }
        int rgb = 0;
        scilab_getBoolean(env, in[2], &rgb);
        const int planes = im.channels == 1 ? 1 : 3;
        const int out_planes = rgb ? 3 : planes;
        const size_t n = im.pixels() * planes;
        double lo = 0, hi = 1;
        bool stretch = false;
        if (IsString(env, in[1])) {  // "auto": the image's own extremes
            stretch = true;
            switch (im.cls) {
                case kUInt8: Range(static_cast<const uint8_t *>(im.data), n, &lo, &hi); break;
                case kUInt16: Range(static_cast<const uint16_t *>(im.data), n, &lo, &hi); break;
                case kInt16: Range(static_cast<const int16_t *>(im.data), n, &lo, &hi); break;
                case kDouble: Range(static_cast<const double *>(im.data), n, &lo, &hi); break;
                default: Range(static_cast<const int *>(im.data), n, &lo, &hi); break;
            }
        } else if (!scilab_isEmpty(env, in[1])) {
            double r[2];
            int count = 0;
            if (!GetRealVector(env, in[1], fname, 2, 2, r, &count)) return STATUS_ERROR;
            if (count != 2 || !(r[0] < r[1])) {
                Scierror(999, "%s: Wrong value for input argument #2: A display range [low high] with low < high expected.\n",
                         fname);
                return STATUS_ERROR;
            }
            stretch = true;
            lo = r[0];
            hi = r[1];
        }
        uint8_t *out_data = static_cast<uint8_t *>(CreateImage(env, fname, kUInt8, im.rows, im.cols, out_planes, &out[0]));
        if (!out_data) return STATUS_ERROR;
        if (stretch) {
            switch (im.cls) {
                case kUInt8: Stretch(static_cast<const uint8_t *>(im.data), n, lo, hi, out_data); break;
                case kUInt16: Stretch(static_cast<const uint16_t *>(im.data), n, lo, hi, out_data); break;
                case kInt16: Stretch(static_cast<const int16_t *>(im.data), n, lo, hi, out_data); break;
                case kDouble: Stretch(static_cast<const double *>(im.data), n, lo, hi, out_data); break;
                default: Stretch(static_cast<const int *>(im.data), n, lo, hi, out_data); break;
            }
        } else {
            // The class's own range: im2uint8's scaling.
            switch (im.cls) {
                case kUInt8: std::memcpy(out_data, im.data, n); break;
                case kUInt16: Stretch(static_cast<const uint16_t *>(im.data), n, 0, 65535, out_data); break;
                case kInt16: Stretch(static_cast<const int16_t *>(im.data), n, -32768, 32767, out_data); break;
                case kDouble: {
                    const double *d = static_cast<const double *>(im.data);
                    const Kernels &k = Simd();
                    ParallelRuns(n, [=, &k](size_t b, size_t e) { k.unit_to_u8(d + b, out_data + b, e - b); });
                    break;
                }
                default: Stretch(static_cast<const int *>(im.data), n, 0, 1, out_data); break;
            }
        }
        for (int p = planes; p < out_planes; ++p) std::memcpy(out_data + p * im.pixels(), out_data, im.pixels());
        return STATUS_OK;
    });
}

// talmo_imshow_window(u8, title, wait)   (imshow's helper without Scilab's graphics)
TALMO_GATEWAY(sci_talmo_imshow_window) {
    const char *fname = "imshow";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 3, 3)) return STATUS_ERROR;
        Image im;
        std::string title;
        int wait = 0;
        if (!GetImage(env, in[0], fname, 1, kUInt8, "A uint8 image", &im) ||
            !CheckChannels(fname, 1, im, Channels(1) | Channels(3), "A grey or RGB image") ||
            !GetString(env, in[1], fname, 2, &title))
            return STATUS_ERROR;
        scilab_getBoolean(env, in[2], &wait);
        std::string why;
        if (!DisplayReachable(&why)) {
            Scierror(999, "%s: Can not open the image window: %s.\n", fname, why.c_str());
            return STATUS_ERROR;
        }
        const cv::Mat pixels = ToMat(im);
        // No toolbar: it would widen a small image's window and stretch the image.
        cv::namedWindow(title, cv::WINDOW_AUTOSIZE | cv::WINDOW_GUI_NORMAL);
        cv::imshow(title, pixels);
        if (!wait) {
            // Let the window appear and paint before Scilab takes the thread back.
            for (int k = 0; k < 10; ++k) cv::waitKey(10);
            return STATUS_OK;
        }
        // Responsive until a key is pressed in it or it is closed.
        for (;;) {
            if (cv::waitKey(30) >= 0) break;
            if (cv::getWindowProperty(title, cv::WND_PROP_VISIBLE) < 1) break;
        }
        cv::destroyWindow(title);
        for (int k = 0; k < 3; ++k) cv::waitKey(1);
        return STATUS_OK;
    });
}
