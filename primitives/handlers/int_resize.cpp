// Resizing: by a factor or to a given size, with four interpolation methods.
#include <climits>
#include <cmath>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

struct Interpolation {
    const char *name;
    int code;
};

// Compared whole and case-sensitively.
const Interpolation kInterpolations[] = {
    {"nearest", cv::INTER_NEAREST},
    {"bilinear", cv::INTER_LINEAR},
    {"bicubic", cv::INTER_CUBIC},
    {"area", cv::INTER_AREA},
};

// -1 for a name not in the table.
int InterpolationCode(const char *name) {
    for (const Interpolation &i : kInterpolations)
        if (std::strcmp(i.name, name) == 0) return i.code;
    return -1;
}

// Rounds a side as the old rounding did on every platform it ran on: to nearest,
// an exact half to even, and anything not finite or beyond an int to INT_MIN (so
// that it fails the size check rather than wrapping to a plausible size).
int RoundSide(double v) {
    double r = std::nearbyint(v);
    if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX))) return INT_MIN;
    return static_cast<int>(r);
}

// Depths the resize is not applied to directly: they go through 32F and back.
bool ResizesThroughFloat(int depth) { return depth == static_cast<int>(IPL_DEPTH_32S) || depth == IPL_DEPTH_64F; }

}  // namespace

// out = int_imresize(image, scale_or_size [, method])
//   scale_or_size: a factor, or [rows cols]; method "nearest" (default), "bilinear", "bicubic", "area"
extern "C" int int_imresize(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 3, 1, 1);
    // The method is settled before the image is looked at.
    int interpolation = cv::INTER_NEAREST;
    if (Rhs == 3) {
        const char *method = nullptr;
        if (!GetStringArg(3, &method)) return 0;
        interpolation = InterpolationCode(method);
        if (interpolation < 0) {
            Scierror(999,
                     "%s: Interpolation method '%s' is not supported.\r\n"
                     "See the help page of %s for detailed information.\r\n",
                     fname, method, fname);
            return -1;
        }
    }
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (!image) {
            Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
            return -1;
        }
        const int input_depth = image->depth;
        if (ResizesThroughFloat(input_depth)) {
            ImagePtr working = ConvertedImage(image, IPL_DEPTH_32F);
            if (!working) {
                Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
                return -1;
            }
            image = std::move(working);
        }

        int pos = 2, m = 0, n = 0, l = 0;
        if (!getrhsvar_(&pos, (char *)"d", &m, &n, &l, 1)) return 0;
        const double *values = stk(l);
        int width = 0, height = 0;
        if (m == 1 && n == 1) {
            width = RoundSide(image->width * values[0]);
            height = RoundSide(image->height * values[0]);
        } else if (m * n == 2) {
            height = RoundSide(values[0]);
            width = RoundSide(values[1]);
        } else {
            Scierror(999, "%s: The second parameter should be a double value or 1X2 vector.\r\n", fname);
            return -1;
        }
        if (width <= 0 || height <= 0) {
            Scierror(999, "%s: The scaled image size is invalid.\r\n", fname);
            return -1;
        }

        ImagePtr output = NewImage(cvSize(width, height), image->depth, image->nChannels);
        if (!output) {
            Scierror(999, "%s: Internal error for allocating memory.\r\n", fname);
            return -1;
        }
        cv::Mat source = cv::cvarrToMat(image.get()), destination = cv::cvarrToMat(output.get());
        cv::resize(source, destination, destination.size(), 0, 0, interpolation);

        if (output->depth != input_depth) {
            // Rounds and saturates back into the caller's type.
            ImagePtr back = ConvertedImage(output, input_depth);
            if (!back) {
                Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
                return -1;
            }
            output = std::move(back);
        }
        IplImg2Mat(output.get(), Rhs + 1);
        LhsVar(1) = Rhs + 1;
        return 0;
    });
}
