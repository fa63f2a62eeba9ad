// Pyramids: one step down ("reduce") or up ("expand") a Gaussian image pyramid.
#include <climits>
#include <cstring>
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

// out = impyramid(image, "reduce" | "expand")
extern "C" int int_impyramid(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (!image) {
            Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
            return -1;
        }
        const char *method = nullptr;
        if (!GetStringArg(2, &method)) return 0;

        const int w = image->width, h = image->height;
        bool reduce = std::strcmp(method, "reduce") == 0;
        if (!reduce && std::strcmp(method, "expand") != 0) {
            // The message starts with what the caller passed, not with the primitive.
            Scierror(999, "%s, undefined method.\r\n", method);
            return -1;
        }
        // Odd sides are halved rounding up; expanding doubles them (a side beyond half
        // an int has no double, nor the memory for one).
        if (!reduce && (w > INT_MAX / 2 || h > INT_MAX / 2)) throw std::bad_alloc();
        CvSize size = reduce ? cvSize((w + 1) / 2, (h + 1) / 2) : cvSize(2 * w, 2 * h);
        // No message of its own for this: a failed creation is a memory error, reported by the guard.
        ImagePtr output = NewImage(size, image->depth, image->nChannels);
        if (!output) throw std::bad_alloc();
        cv::Mat source = cv::cvarrToMat(image.get()), destination = cv::cvarrToMat(output.get());
        if (reduce)
            cv::pyrDown(source, destination, destination.size());
        else if (!source.empty())  // OpenCV's pyrUp writes outside its buffers for a 1-by-0 source
            cv::pyrUp(source, destination, destination.size());

        IplImg2Mat(output.get(), Rhs + 1);
        LhsVar(1) = Rhs + 1;
        return 0;
    });
}
