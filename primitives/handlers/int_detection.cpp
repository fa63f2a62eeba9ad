// Cascade object detection: detectobjects, with the cascade kept between calls.
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"
#include "vision/vision_state.hpp"

namespace {

// The last cascade loaded, under the name it was asked by.  Process-wide: the
// next call with the same name reuses it, whatever the root is by then, and
// another name releases it before that file is read, so a failed load leaves
// none.  It goes with the library (Scilab unloads it when it quits).
talmo::CascadeCache LoadedCascade(1, true);

}  // namespace

// rects = detectobjects(image, cascadename)
extern "C" int int_detectobjects(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    const char *name = nullptr;
    if (!GetStringArg(2, &name)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        // A path that does not fit the library's path buffers is a failed load:
        // cut, it would read another file.  The message shows the whole path.
        const std::string path = talmo::CascadeFolder(ToolboxRoot) + "/" + name;
        // The file is checked whole before OpenCV reads it (a hostile one is a
        // failed load); the primitive's message stays the one it always gave.
        std::shared_ptr<cv::CascadeClassifier> cascade =
            LoadedCascade.get(name, path.size() < TALMO_PATH_MAX ? path : std::string());
        if (!cascade) {
            Scierror(999, "%s: Failed to load object haar cascade file %s.\r\n", fname, path.c_str());
            return -1;
        }

        ImagePtr input(Mat2IplImg(1));
        if (!input) {
            Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
            return -1;
        }
        if (input->depth != IPL_DEPTH_8U) {
            Scierror(999, "%s: Only 8-bit unsigned image is supported.\r\n", fname);
            return -1;
        }

        // Three planes arrive in blue, green, red order.
        talmo::DetectOptions options;
        options.min_size = cv::Size(20, 20);
        std::vector<cv::Rect> objects = talmo::DetectObjects(*cascade, cv::cvarrToMat(input.get()), options);

        int pos = Rhs + 1;
        if (objects.empty()) {
            double none = 0;
            if (!Create2DDoubleMat(pos, 0, 0, &none)) return 0;
        } else {
            ImagePtr result(cvCreateImage(cvSize(4, static_cast<int>(objects.size())), IPL_DEPTH_64F, 1));
            cv::Mat rows = cv::cvarrToMat(result.get());
            for (size_t i = 0; i < objects.size(); ++i) {
                double *row = rows.ptr<double>(static_cast<int>(i));
                row[0] = objects[i].x;
                row[1] = objects[i].y;
                row[2] = objects[i].width;
                row[3] = objects[i].height;
            }
            IplImg2Mat(result.get(), pos);
        }
        LhsVar(1) = pos;
        return 0;
    });
}
