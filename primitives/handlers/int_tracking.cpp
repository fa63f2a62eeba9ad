// Histogram tracking: meanshift and camshift, one tracker with two sets of state.
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

// What a tracker remembers between calls: the window last set or found, and the
// object's hue histogram (null until the first accepted initialisation; kept for
// the life of the process).
struct TrackerState {
    cv::Rect TrackWindow;
    cv::Mat *ObjectHistogram;
};

TrackerState MeanShiftState = {cv::Rect(), nullptr};
TrackerState CamShiftState = {cv::Rect(), nullptr};

// The histograms go with the library (unloaded when Scilab quits).
__attribute__((destructor)) void ReleaseHistogramsAtUnload() {
    for (TrackerState *state : {&MeanShiftState, &CamShiftState}) {
        delete state->ObjectHistogram;
        state->ObjectHistogram = nullptr;
    }
}

// The two primitives differ only in the search and in the angle at the end of
// the result.
enum TrackerSearch { MEAN_SHIFT, CAM_SHIFT };

const int kHueBins = 20;
const float kHueRange[] = {0, 180};

// The object's hue histogram: 20 bins over [0, 180), plain pixel counts.
cv::Mat HueHistogram(const cv::Mat &hue, const cv::Mat &mask) {
    cv::Mat histogram = cv::Mat::zeros(kHueBins, 1, CV_32F);
    // An empty window counts no pixel (OpenCV refuses an empty image).
    if (hue.empty()) return histogram;
    const int channel = 0, bins = kHueBins;
    const float *ranges[] = {kHueRange};
    cv::calcHist(&hue, 1, &channel, mask, histogram, 1, &bins, ranges, true, false);
    return histogram;
}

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

// win = meanshift(image, window) / win = meanshift(image), and camshift alike.
int Track(char *fname, TrackerState &state, TrackerSearch search) {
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
        cv::Mat hsv, hue, mask;
        cv::cvtColor(image, hsv, cv::COLOR_BGR2HSV);
        cv::extractChannel(hsv, hue, 0);
        // Hue below 180, saturation at least 30, value at least 10.  The upper
        // bounds are exclusive; on 8-bit values these inclusive ones are the same test.
        cv::inRange(hsv, cv::Scalar(0, 30, 10), cv::Scalar(180 - 1, 256 - 1, 256 - 1), mask);
        const int length = search == CAM_SHIFT ? 5 : 4;
        ImagePtr result(cvCreateImage(cvSize(length, 1), IPL_DEPTH_64F, 1));

        double angle = 0;
        if (given == 2) {
            cv::Rect window;
            if (!ReadInitialWindow(fname, image.size(), &window)) return -1;
            cv::Mat histogram = HueHistogram(hue(window), mask(window));
            if (!state.ObjectHistogram) state.ObjectHistogram = new cv::Mat();
            *state.ObjectHistogram = histogram;
            state.TrackWindow = window;
        } else {
            if (!state.ObjectHistogram) {
                Scierror(999,
                         "%s: Object histogram not initialized. Please input a window to initialize the tracker.\r\n",
                         fname);
                return -1;
            }
            cv::Mat backprojection;
            const int channel = 0;
            const float *ranges[] = {kHueRange};
            cv::calcBackProject(&hue, 1, &channel, *state.ObjectHistogram, backprojection, ranges, 1.0, true);
            cv::bitwise_and(backprojection, mask, backprojection);
            cv::Rect window = state.TrackWindow;
            const cv::TermCriteria criteria(3, 10, 1.0);
            if (search == CAM_SHIFT) {
                angle = cv::CamShift(backprojection, window, criteria).angle;
            } else {
                cv::meanShift(backprojection, window, criteria);
            }
            state.TrackWindow = window;
        }

        double *out = reinterpret_cast<double *>(result->imageData);
        out[0] = state.TrackWindow.x + 1;
        out[1] = state.TrackWindow.y + 1;
        out[2] = state.TrackWindow.width;
        out[3] = state.TrackWindow.height;
        if (search == CAM_SHIFT) out[4] = angle;
        int pos = Rhs + 1;
        IplImg2Mat(result.get(), pos);
        LhsVar(1) = pos;
        return 0;
    });
}

}  // namespace

// window = meanshift(image [, initial_window])
extern "C" int int_meanshift(char *fname) { return Track(fname, MeanShiftState, MEAN_SHIFT); }

// window_and_angle = camshift(image [, initial_window])
extern "C" int int_camshift(char *fname) { return Track(fname, CamShiftState, CAM_SHIFT); }
