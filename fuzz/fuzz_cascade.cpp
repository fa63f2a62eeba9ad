// libFuzzer target of the cascade files: each input is the text of a cascade
// file, read by core's checked reader (ReadCascadeText, what detectObjects and
// detectobjects load through) and, when it is accepted, run over one small
// image.  A cascade the checks let through must detect without a sanitizer
// report; one they refuse must say why, unless it is no XML storage at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <opencv2/core.hpp>

#include "vision/cascade_checks.hpp"
#include "vision/vision_state.hpp"

namespace {

cv::Mat g_image;

bool StartsAsXml(const std::string &t) {
    const size_t i = t.find_first_not_of(" \t\r\n");
    return i != std::string::npos && t.compare(i, 5, "<?xml") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    cv::setNumThreads(1);
    // Random grey with a face-sized dark square, 64 by 48: every scale of a
    // small window is searched, in a few milliseconds.
    g_image.create(48, 64, CV_8UC1);
    cv::RNG rng(7);
    rng.fill(g_image, cv::RNG::UNIFORM, 0, 256);
    g_image(cv::Rect(16, 8, 28, 28)) /= 3;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    talmo::CascadeRead read = talmo::ReadCascadeText(text);
    if (!read.cascade) {
        if (read.fault.empty() && StartsAsXml(text) && text.find('\0') == std::string::npos) {
            std::fprintf(stderr, "fuzz_cascade: an XML cascade refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    talmo::DetectOptions options;
    options.min_neighbors = size % 4;
    try {
        talmo::DetectObjects(*read.cascade, g_image, options);
    } catch (const std::invalid_argument &) {
        // a search the detector can not make, refused before it ran
    }
    return 0;
}
