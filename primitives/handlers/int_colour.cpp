// Colour spaces: int_cvtcolor between RGB and HSV or YCrCb, in single precision.
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

struct ColourCode {
    const char *name;
    int code;
};

// The bridge hands host planes R, G, B over as channels B, G, R, so the BGR
// conversions serve the RGB names (and turn the result's planes back the same way).
const ColourCode kColourCodes[] = {
    {"rgb2hsv", cv::COLOR_BGR2HSV},        // 40
    {"hsv2rgb", cv::COLOR_HSV2BGR},        // 54
    {"rgb2ycrcb", cv::COLOR_BGR2YCrCb},    // 36
    {"ycrcb2rgb", cv::COLOR_YCrCb2BGR},    // 38
};

static_assert(cv::COLOR_BGR2HSV == 40 && cv::COLOR_HSV2BGR == 54 && cv::COLOR_BGR2YCrCb == 36 &&
                  cv::COLOR_YCrCb2BGR == 38,
              "the conversion codes keep their old values");

// The conversion's code value, or -1.  Exact and case-sensitive.
int find_colour_code(const char *name) {
    for (const ColourCode &c : kColourCodes)
        if (std::strcmp(c.name, name) == 0) return c.code;
    return -1;
}

const int kResultPos = 3;

}  // namespace

// converted = int_cvtcolor(image, code)
extern "C" int int_cvtcolor(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    const char *name = nullptr;
    if (!GetStringArg(2, &name)) return 0;

    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr input(Mat2IplImg(1));
        if (!input) {
            sciprint("%s error: can't load the input image.\r\n", fname);
            return -1;
        }
        if (input->nChannels != 3) {
            sciprint("%s error: The input image must be 3-channel image.\r\n", fname);
            return -1;
        }
        if (input->depth != IPL_DEPTH_64F) {
            sciprint("%s error: The input image must be double type.\r\n", fname);
            return -1;
        }
        const int code = find_colour_code(name);
        if (code < 0) {
            sciprint("%s error: unsupport convertion code %s.\r\n", fname, name);
            return -1;
        }
        // Every image is made before any work: the conversion starts threads,
        // which must not meet an exhausted address space.
        const CvSize size = cvGetSize(input.get());
        ImagePtr single = NewImage(size, IPL_DEPTH_32F, 3);
        ImagePtr converted = single ? NewImage(size, IPL_DEPTH_32F, 3) : ImagePtr();
        ImagePtr result = converted ? NewImage(size, IPL_DEPTH_64F, 3) : ImagePtr();
        if (!result) {
            sciprint("Error: create image error.\r\n");
            return -1;
        }
        ConvertImage(input.get(), single.get());
        cv::Mat out = MatView(converted);
        cv::cvtColor(MatView(single), out, code);
        ConvertImage(converted.get(), result.get());
        IplImg2Mat(result.get(), kResultPos);
        LhsVar(1) = kResultPos;
        return 0;
    });
}
