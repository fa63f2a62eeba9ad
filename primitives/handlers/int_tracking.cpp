// Histogram tracking: meanshift and camshift, core's hue tracker with two sets of state.
#include <cmath>

#include <opencv2/core.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"
#include "vision/vision_state.hpp"

namespace {

using talmo::HuePlanes;
using talmo::HueTracker;

// What each tracker remembers between calls: the window last set or found, and
// the object's hue histogram (none until the first accepted initialisation;
// kept for the life of the process, and released with the library).
HueTracker MeanShiftTracker(HueTracker::MEAN_SHIFT);
HueTracker CamShiftTracker(HueTracker::CAM_SHIFT);

// Reads the initial window (x, y counted from 1, width, height) from argument 2.
// 0 after an error reported here; the caller returns -1.
int ReadInitialWindow(char *fname, const cv::Size &image, cv::Rect *window) {
    ImagePtr argument(Mat2IplImg(2));
    if (!argument) {
        Scierror(999, "%s: Can not get the initial window data.\r\n", fname);
        return 0;
    }
    cv::Mat values = cv::cvarrToMat(argument.get());
    // Only real values are read as a window: four of them, never fewer.
    if (values.depth() != CV_64F || values.total() * values.channels() < 4) {
        Scierror(999,
                 "%s: The initial window must be a real vector of at least 4 elements: x, y, width and height.\r\n",
                 fname);
        return 0;
    }
    double d[4];
    int k = 0;
    for (int r = 0; r < values.rows && k < 4; ++r) {
        const double *row = values.ptr<double>(r);
        for (int c = 0; c < values.cols * values.channels() && k < 4; ++c) d[k++] = row[c];
    }
    double x = std::trunc(d[0] - 1), y = std::trunc(d[1] - 1), w = std::trunc(d[2]), h = std::trunc(d[3]);
    // Compared as doubles, so that no value (a NaN, a huge one) is cast before it is known to fit.
    if (!(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= image.width && y + h <= image.height)) {
        Scierror(999, "%s: Improper initial window. Please Input an initial window with right position and size.\r\n",
                 fname);
        return 0;
    }
    *window = cv::Rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    return 1;
}

// win = meanshift(image, window) / win = meanshift(image), and camshift alike:
// the two differ only in the search and in the angle at the end of the result.
int Track(char *fname, HueTracker &tracker) {
    TALMO_CHECK_COUNTS(fname, 1, 2, 1, 1);
    int given = Rhs;
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr input(Mat2IplImg(1));
        if (!input) {
            Scierror(999, "%s: Can not get the image data.\r\n", fname);
            return -1;
        }
        if (input->nChannels != 3) {
            Scierror(999, "%s: Only 3-channel image is supported.\r\n", fname);
            return -1;
        }
        cv::Mat image = cv::cvarrToMat(input.get());
        const HuePlanes planes(image);
        const bool cam = tracker.search() == HueTracker::CAM_SHIFT;
        ImagePtr result(cvCreateImage(cvSize(cam ? 5 : 4, 1), IPL_DEPTH_64F, 1));

        if (given == 2) {
            cv::Rect window;
            if (!ReadInitialWindow(fname, image.size(), &window)) return -1;
            tracker.learn(planes, window);
        } else {
            if (!tracker.learnt()) {
                Scierror(999,
                         "%s: Object histogram not initialized. Please input a window to initialize the tracker.\r\n",
                         fname);
                return -1;
            }
            tracker.track(planes, tracker.window());
        }

        double *out = reinterpret_cast<double *>(result->imageData);
        const cv::Rect &window = tracker.window();
        out[0] = window.x + 1;
        out[1] = window.y + 1;
        out[2] = window.width;
        out[3] = window.height;
        if (cam) out[4] = tracker.angle();
        int pos = Rhs + 1;
        IplImg2Mat(result.get(), pos);
        LhsVar(1) = pos;
        return 0;
    });
}

}  // namespace

// window = meanshift(image [, initial_window])
extern "C" int int_meanshift(char *fname) { return Track(fname, MeanShiftTracker); }

// window_and_angle = camshift(image [, initial_window])
extern "C" int int_camshift(char *fname) { return Track(fname, CamShiftTracker); }
