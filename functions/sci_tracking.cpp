// Histogram trackers: camshiftTracker, meanshiftTracker, trackObject.  Each
// tracker value owns its histogram and window (vision_state.cpp).
#include <cmath>
#include <memory>

#include "frame_args.hpp"
#include "image_args.hpp"
#include "user_handle.hpp"
#include "vision/vision_state.hpp"

namespace talmo_user {

struct TrackerState {
    static const wchar_t *const kTypeName;
    static const wchar_t *const kShortName;
    static const std::vector<HandleField<TrackerState>> &Fields();
    std::unique_ptr<HistogramTracker> tracker;
};
const wchar_t *const TrackerState::kTypeName = L"HistogramTracker";
const wchar_t *const TrackerState::kShortName = L"histtr";

const std::vector<HandleField<TrackerState>> &TrackerState::Fields() {
    static const std::vector<HandleField<TrackerState>> fields = {
        {L"Method",
         [](const TrackerState &s) {
             return FieldText(s.tracker->search() == HistogramTracker::CAM_SHIFT ? "CAMSHIFT" : "MEANSHIFT");
         }},
        {L"Window",
         [](const TrackerState &s) {
             const cv::Rect &w = s.tracker->window();
             return FieldRow({double(w.x + 1), double(w.y + 1), double(w.width), double(w.height)});
         }},
        {L"Angle", [](const TrackerState &s) { return FieldNumber(s.tracker->angle()); }},
    };
    return fields;
}

}  // namespace talmo_user

using namespace talmo_user;

namespace {

int NewTracker(const char *fname, HistogramTracker::Search search, scilabEnv env, int nin, scilabVar *in, int nout,
               scilabVar *out) {
    if (!CheckInputCount(fname, nin, 2, 2) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    cv::Mat image;
    if (!GetFrame8(env, in[0], fname, 1, &image, true)) return STATUS_ERROR;
    double d[4];
    int n = 0;
    if (!GetRealVector(env, in[1], fname, 2, 4, d, &n)) return STATUS_ERROR;
    bool whole = n == 4;
    for (int i = 0; i < n; ++i) whole = whole && d[i] == std::floor(d[i]) && std::fabs(d[i]) < 1e9;
    if (!whole || d[0] < 1 || d[1] < 1 || d[2] < 1 || d[3] < 1 || d[0] + d[2] - 1 > image.cols ||
        d[1] + d[3] - 1 > image.rows) {
        Scierror(999,
                 "%s: Wrong value for input argument #2: A window [x y w h] of integers inside the %dx%d image (x, y from 1, w, h at least 1) expected.\n",
                 fname, image.cols, image.rows);
        return STATUS_ERROR;
    }
    return Guarded(fname, [&]() -> int {
        auto state = std::make_shared<TrackerState>();
        state->tracker.reset(new HistogramTracker(
            search, image, cv::Rect(int(d[0]) - 1, int(d[1]) - 1, int(d[2]), int(d[3]))));
        out[0] = NewHandle(state);
        return STATUS_OK;
    });
}

}  // namespace

// t = camshiftTracker(im, [x y w h])
TALMO_GATEWAY(sci_camshiftTracker) {
    return NewTracker("camshiftTracker", HistogramTracker::CAM_SHIFT, env, nin, in, nout, out);
}

// t = meanshiftTracker(im, [x y w h])
TALMO_GATEWAY(sci_meanshiftTracker) {
    return NewTracker("meanshiftTracker", HistogramTracker::MEAN_SHIFT, env, nin, in, nout, out);
}

// box = trackObject(t, im): [x y w h], and the angle last for CAMSHIFT
TALMO_GATEWAY(sci_trackObject) {
    const char *fname = "trackObject";
    if (!CheckInputCount(fname, nin, 2, 2) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    TrackerState *s = GetHandle<TrackerState>(in[0], fname, 1);
    if (!s) return STATUS_ERROR;
    cv::Mat image;
    if (!GetFrame8(env, in[1], fname, 2, &image, true)) return STATUS_ERROR;
    return Guarded(fname, [&]() -> int {
        double angle = 0;
        cv::Rect w = s->tracker->track(image, &angle);
        const bool cam = s->tracker->search() == HistogramTracker::CAM_SHIFT;
        double *d = CreateDoubles(env, fname, 1, cam ? 5 : 4, &out[0]);
        if (!d) return STATUS_ERROR;
        d[0] = w.x + 1;
        d[1] = w.y + 1;
        d[2] = w.width;
        d[3] = w.height;
        if (cam) d[4] = angle;
        return STATUS_OK;
    });
}
