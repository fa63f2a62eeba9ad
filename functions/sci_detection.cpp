// Cascade detection: detectObjects.  The cascades and their cache are in
// vision_state.cpp.
#include <cmath>

#include "frame_args.hpp"
#include "image_args.hpp"
#include "vision/vision_state.hpp"

using namespace talmo_user;

namespace {

bool GetSize(scilabEnv env, scilabVar v, const char *fname, int pos, cv::Size *size) {
    double d[2];
    int n = 0;
    if (!GetRealVector(env, v, fname, pos, 2, d, &n)) return false;
    if (n != 2 || !(d[0] >= 0 && d[1] >= 0 && d[0] < 1e6 && d[1] < 1e6) || d[0] != std::floor(d[0]) ||
        d[1] != std::floor(d[1])) {
        Scierror(999, "%s: Wrong value for input argument #%d: A size [width height] of non-negative integers expected.\n",
                 fname, pos);
        return false;
    }
    *size = cv::Size(static_cast<int>(d[0]), static_cast<int>(d[1]));
    return true;
}

}  // namespace

// bboxes = detectObjects(im, cascade, "ScaleFactor", 1.1, "MinNeighbors", 3,
//                        "MinSize", [w h], "MaxSize", [w h])
TALMO_GATEWAY(sci_detectObjects) {
    const char *fname = "detectObjects";
    if (!CheckInputCount(fname, nin, 2, 10) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    cv::Mat image;
    if (!GetFrame8(env, in[0], fname, 1, &image)) return STATUS_ERROR;
    std::string cascade;
    if (!GetString(env, in[1], fname, 2, &cascade)) return STATUS_ERROR;
    DetectOptions options;
    bool ok = ForEachOption(env, in, nin, 2, fname, [&](const std::string &name, scilabVar v, int pos) {
        if (name == "scalefactor") {
            if (!GetRealScalar(env, v, fname, pos, &options.scale_factor)) return false;
            if (!(options.scale_factor > 1 && options.scale_factor < 100)) {
                Scierror(999, "%s: Wrong value for input argument #%d: A scale factor greater than 1 expected.\n",
                         fname, pos);
                return false;
            }
            return true;
        }
        if (name == "minneighbors") {
            double n = 0;
            if (!GetRealScalar(env, v, fname, pos, &n)) return false;
            if (!(n >= 0 && n <= 1e6) || n != std::floor(n)) {
                Scierror(999, "%s: Wrong value for input argument #%d: A non-negative integer expected.\n", fname,
                         pos);
                return false;
            }
            options.min_neighbors = static_cast<int>(n);
            return true;
        }
        if (name == "minsize") return GetSize(env, v, fname, pos, &options.min_size);
        if (name == "maxsize") return GetSize(env, v, fname, pos, &options.max_size);
        Scierror(999,
                 "%s: Wrong value for input argument #%d: \"ScaleFactor\", \"MinNeighbors\", \"MinSize\" or \"MaxSize\" expected.\n",
                 fname, pos - 1);
        return false;
    });
    if (!ok) return STATUS_ERROR;
    const std::string root = SessionToolboxRoot();
    std::string file = CascadeFile(root, cascade);
    if (file.empty()) {
        Scierror(999,
                 "%s: Wrong value for input argument #2: No cascade \"%s\": a bundled name (\"frontalface_alt\", \"eye\", ...) of %s or the path of a cascade file expected.\n",
                 fname, cascade.c_str(), CascadeFolder(root).c_str());
        return STATUS_ERROR;
    }
    return Guarded(fname, [&]() -> int {
        std::vector<cv::Rect> boxes = DetectObjects(*CachedCascade(file), image, options);
        const int n = static_cast<int>(boxes.size());
        double *d = CreateDoubles(env, fname, n, 4, &out[0]);
        if (!d) return STATUS_ERROR;
        for (int i = 0; i < n; ++i) {
            d[i] = boxes[i].x + 1;
            d[i + n] = boxes[i].y + 1;
            d[i + 2 * n] = boxes[i].width;
            d[i + 3 * n] = boxes[i].height;
        }
        return STATUS_OK;
    });
}
