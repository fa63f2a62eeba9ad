// Runs the FGD model over a clip and compares each of its masks with a reference
// mask: mask_NNNN.png in a folder, for frame NNNN (1-based; frame 1 creates the model).
#ifndef TALMO_REFERENCE_MASKS_H
#define TALMO_REFERENCE_MASKS_H

#include <cstdio>
#include <functional>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "background/fgd_model.h"

namespace reference {

struct Comparison {
    int frames = 0;          // masks compared
    int missing = 0;         // reference masks that could not be read
    int differing = 0;       // masks with at least one pixel unlike the reference
    long long pixels = 0;    // pixels unlike the reference, over all masks
    int first_differing = 0; // frame number of the first differing mask, 0 if none
    std::string report() const {
        char text[200];
        std::snprintf(text, sizeof text, "%d masks compared, %d missing, %d differing (%lld pixels), first at frame %d",
                      frames, missing, differing, pixels, first_differing);
        return text;
    }
};

inline std::string mask_path(const std::string &folder, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/mask_%04d.png", frame);
    return folder + name;
}

// frame(k) gives frame k (1-based) or an empty Mat past the end; masks 2..last.
inline Comparison compare(const std::function<cv::Mat(int)> &frame, int last, const std::string &masks) {
    Comparison c;
    cv::Mat first = frame(1);
    if (first.empty()) {
        c.missing = last - 1;
        return c;
    }
    talmo::FGDModel model(first);
    for (int k = 2; k <= last; ++k) {
        cv::Mat f = frame(k);
        if (f.empty()) {
            c.missing += last - k + 1;
            break;
        }
        model.update(f);
        cv::Mat expected = cv::imread(mask_path(masks, k), cv::IMREAD_GRAYSCALE);
        if (expected.empty() || expected.size() != model.foreground().size()) {
            ++c.missing;
            continue;
        }
        ++c.frames;
        const int unlike = cv::countNonZero(expected != model.foreground());
        if (unlike) {
            ++c.differing;
            c.pixels += unlike;
            if (!c.first_differing) c.first_differing = k;
        }
    }
    return c;
}

}  // namespace reference

#endif
