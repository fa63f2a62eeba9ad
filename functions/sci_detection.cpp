// Cascade detection: detectObjects.  The cascades and their cache are in
// vision_state.cpp.
#include <algorithm>
#include <cmath>

#include "frame_args.hpp"
#include "image_args.hpp"
#include "vision/cascade_checks.hpp"
#include "vision/vision_state.hpp"

using namespace talmo_user;

namespace {

// Reads a [width height] pair for "MinSize" or "MaxSize". Zero is accepted for either number, and
// *size is written only once every test has passed, so a rejected value leaves the option as it
// was.
bool GetSize(scilabEnv env, scilabVar v, const char *fname, int pos, cv::Size *size) {
    double d[2];
    int n = 0;
    if (!GetRealVector(env, v, fname, pos, 2, d, &n)) return false;
    // n is tested first, so d is not looked at unless both elements were read. The ranges are
    // written as a negated "in range" test because NaN fails every comparison and so ends up
    // rejected. The limit of 1e6 also keeps the later casts to int in range.
    if (n != 2 || !(d[0] >= 0 && d[1] >= 0 && d[0] < 1e6 && d[1] < 1e6) || d[0] != std::floor(d[0]) ||
        d[1] != std::floor(d[1])) {
        // This only chooses the wording: [2000000 50] is told about the limit, while [-1 50] or
        // [10.5 20] gets the plain message.
        const bool large = n == 2 && (d[0] >= 1e6 || d[1] >= 1e6) && !std::isnan(d[0]) && !std::isnan(d[1]) &&
                           d[0] >= 0 && d[1] >= 0;
        Scierror(999, "%s: Wrong value for input argument #%d: A size [width height] of non-negative integers%s expected.\n",
                 fname, pos, large ? " below 1000000" : "");
        return false;
    }
    *size = cv::Size(static_cast<int>(d[0]), static_cast<int>(d[1]));
    return true;
}

// The region [x y w h] (1-based, whole pixels) into a 0-based rectangle
// inside an image of `size`.
bool GetRegion(scilabEnv env, scilabVar v, const char *fname, int pos, cv::Size size, cv::Rect *region) {
    double d[4];
    int n = 0;
    if (!GetRealVector(env, v, fname, pos, 4, d, &n)) return false;
    bool whole = n == 4;
    // The loop stops at the first bad element and is skipped when n is not 4. NaN and infinities
    // fail the 1e9 bound. The bound also keeps the int casts valid and a sum such as x + width,
    // below 2e9, inside an int.
    for (int i = 0; whole && i < 4; ++i) whole = std::fabs(d[i]) < 1e9 && d[i] == std::floor(d[i]);
    // Only the size is tested here. An origin such as x = 0, which becomes -1 after the shift to
    // 0-based, is left to RegionInside.
    if (!whole || d[2] < 1 || d[3] < 1) {
        Scierror(999, "%s: Wrong value for input argument #%d: A region [x y width height] of integers, of positive size, expected.\n",
                 fname, pos);
        return false;
    }
    *region = cv::Rect(int(d[0]) - 1, int(d[1]) - 1, int(d[2]), int(d[3]));
    // *region is already overwritten at this point, so after a failure the caller must give up and
    // not use it. For a 640x480 image, [1 1 640 480] becomes the rectangle (0, 0, 640, 480), which
    // is the whole image.
    if (!RegionInside(*region, size)) {
        Scierror(999, "%s: Wrong value for input argument #%d: The region [%d %d %d %d] is not inside the %dx%d image.\n",
                 fname, pos, int(d[0]), int(d[1]), int(d[2]), int(d[3]), size.width, size.height);
        return false;
    }
    return true;
}

}  // namespace

// bboxes = detectObjects(im [, cascade], "ScaleFactor", 1.1, "MinNeighbors", 3,
//                        "MinSize", [w h], "MaxSize", [w h], "ROI", [x y w h], "UseROI", %t)
TALMO_GATEWAY(sci_detectObjects) {
    const char *fname = "detectObjects";
    // Sixteen inputs are the image, the cascade and one name/value pair for each of the seven
    // option names handled below.
    if (!CheckInputCount(fname, nin, 1, 16) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    cv::Mat image;
    if (!GetFrame8(env, in[0], fname, 1, &image)) return STATUS_ERROR;
    // The default takes the same lookup path as a typed name. Options start at the third argument,
    // so a cascade has to be given before any of them.
    std::string cascade = "FrontalFaceCART";
    if (nin > 1 && !GetString(env, in[1], fname, 2, &cascade)) return STATUS_ERROR;
    DetectOptions options;
    cv::Rect region;
    int use_region = -1;   // "UseROI" not given
    int scale_pos = 0;     // where "ScaleFactor"'s value is, 0 when not given
    // std::min keeps the start index from passing nin when only the image is given. pos is the
    // position of the value, so a complaint about the name itself uses pos - 1. A callback that
    // returns false has already reported its error.
    bool ok = ForEachOption(env, in, nin, std::min(nin, 2), fname, [&](const std::string &name, scilabVar v, int pos) {
        if (name == "scalefactor") {
            if (!GetRealScalar(env, v, fname, pos, &options.scale_factor)) return false;
            scale_pos = pos;
            // NaN is rejected here too, since it fails both comparisons. A factor of exactly 1 is
            // refused because the search scale would never change.
            if (!(options.scale_factor > 1 && options.scale_factor < 100)) {
                Scierror(999, "%s: Wrong value for input argument #%d: A scale factor greater than 1%s expected.\n",
                         fname, pos, options.scale_factor >= 100 ? " and below 100" : "");
                return false;
            }
            return true;
        }
        // The one neighbour count under both names.
        if (name == "minneighbors" || name == "mergethreshold") {
            // Read as a double so that fractions and huge values are caught before the cast. Both
            // names write the same field, so if both are given the one handled last wins.
            double n = 0;
            if (!GetRealScalar(env, v, fname, pos, &n)) return false;
            if (!(n >= 0 && n <= 1e6) || n != std::floor(n)) {
                Scierror(999, "%s: Wrong value for input argument #%d: A non-negative integer%s expected.\n", fname,
                         pos, n > 1e6 ? " of at most 1000000" : "");
                return false;
            }
            options.min_neighbors = static_cast<int>(n);
            return true;
        }
        if (name == "minsize") return GetSize(env, v, fname, pos, &options.min_size);
        if (name == "maxsize") return GetSize(env, v, fname, pos, &options.max_size);
        // The image is read before the options, so its size is available to check the region
        // against.
        if (name == "roi") return GetRegion(env, v, fname, pos, image.size(), &region);
        if (name == "useroi") {
            int b = 0;
            if (scilab_getType(env, v) != sci_boolean || !scilab_isScalar(env, v) ||
                scilab_getBoolean(env, v, &b) != STATUS_OK) {
                Scierror(999, "%s: Wrong type for input argument #%d: A boolean expected.\n", fname, pos);
                return false;
            }
            // Reduced to 0 or 1 so that -1 keeps its meaning of "not given".
            use_region = b != 0;
            return true;
        }
        // The four names of the first release, as its scripts expect the message.
        Scierror(999,
                 "%s: Wrong value for input argument #%d: \"ScaleFactor\", \"MinNeighbors\", \"MinSize\" or \"MaxSize\" expected.\n",
                 fname, pos - 1);
        return false;
    });
    if (!ok) return STATUS_ERROR;
    // Checked after all options are read, so "ROI" and "UseROI" may come in either order.
    // GetRegion accepts only sizes of at least 1, so an empty region means that no "ROI" was
    // given.
    if (use_region == 1 && region.empty()) {
        Scierror(999, "%s: \"UseROI\" is %%t but no \"ROI\" [x y width height] is given.\n", fname);
        return STATUS_ERROR;
    }
    // A given "ROI" applies without "UseROI"; only an explicit %f discards it, and the search size
    // below is then the whole image's.
    if (use_region != 0) options.region = region;
    const std::string root = SessionToolboxRoot();
    std::string file;
    // Model names are tried before bundled names and paths, so a file that shares a model's name
    // is not reached by that name. A model without a file is a known name that has no cascade to
    // load.
    if (const CascadeModel *model = FindCascadeModel(cascade)) {
        if (!model->file) {
            Scierror(999,
                     "%s: Wrong value for input argument #2: The model \"%s\" has no counterpart here: opencv-data ships no cascade for it.\n",
                     fname, model->name);
            return STATUS_ERROR;
        }
        // This joined path is never empty, so the test for an empty file below concerns only
        // CascadeFile's result.
        file = CascadeFolder(root) + "/" + model->file;
    } else {
        file = CascadeFile(root, cascade);
    }
    if (file.empty()) {
        Scierror(999,
                 "%s: Wrong value for input argument #2: No cascade \"%s\": a bundled name (\"frontalface_alt\", \"eye\", ...) of %s or the path of a cascade file expected.\n",
                 fname, cascade.c_str(), CascadeFolder(root).c_str());
        return STATUS_ERROR;
    }
    return Guarded(fname, [&]() -> int {
        // Holding the shared_ptr keeps the classifier alive for the whole call, whatever happens
        // to the cache's own reference.
        std::shared_ptr<cv::CascadeClassifier> detector = CachedCascade(file);
        // A factor too close to 1 for this image (or an image too large for the
        // default factor) is the factor's fault when one was given.
        const cv::Size searched = options.region.empty() ? image.size() : options.region.size();
        const std::string fault =
            SearchFault(*detector, searched, options.scale_factor, options.min_size, options.max_size);
        if (!fault.empty()) {
            if (scale_pos)
                Scierror(999, "%s: Wrong value for input argument #%d: %s\n", fname, scale_pos, fault.c_str());
            else
                Scierror(999, "%s: %s\n", fname, fault.c_str());
            return STATUS_ERROR;
        }
        std::vector<cv::Rect> boxes = DetectObjects(*detector, image, options);
        const int n = static_cast<int>(boxes.size());
        // One row per box, stored by columns: with n = 2, the second box has its x in d[1], y in
        // d[3], width in d[5] and height in d[7]. Adding 1 to x and y undoes the shift made in
        // GetRegion; sizes need none. Without detections the matrix is 0 x 4 and the loop does not
        // run.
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
