// A palette PNG as it is stored, which the codecs' decoder would expand to
// colour: the indices, the palette and the palette's opacities.
#ifndef TALMO_FILES_PNG_PALETTE_H
#define TALMO_FILES_PNG_PALETTE_H

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

struct PaletteImage {
    cv::Mat indices;  // H x W, CV_8UC1: 0 is the palette's first entry
    cv::Mat map;      // N x 3, CV_64FC1: red, green, blue in [0, 1]
    cv::Mat alpha;    // H x W, CV_8UC1: each pixel's entry's opacity; empty without a tRNS chunk
};

// False when the file's bytes (read whole beforehand: nothing here opens a
// file) are not a palette PNG or cannot be decoded whole.  An image of more
// than 2^31 bytes throws std::bad_alloc.
bool ReadPalettePng(const std::vector<unsigned char> &bytes, PaletteImage *out);

}  // namespace talmo

#endif
