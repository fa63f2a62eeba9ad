// What an image file is, read from its first bytes, and its pages: the facts
// imread's several-result forms need beyond what the codecs' decoders give.
#ifndef TALMO_FILES_IMAGE_FILE_H
#define TALMO_FILES_IMAGE_FILE_H

#include <cstddef>
#include <string>

#include <opencv2/core.hpp>

namespace talmo {

// A PNG's colour type from its header; a GIF by its signature; kOther for
// every other file, one that cannot be opened included.
enum class FileKind { kOther, kGif, kPngGrey, kPngGreyAlpha, kPngRgb, kPngRgbAlpha, kPngPalette };
FileKind FileKindOf(const std::string &path);

// Pages as the codecs count them: 1 for a single image, 0 when the file has
// no decoder.  Call it on a file that decodes: the codecs print when they
// cannot read a header.
size_t PageCount(const std::string &path);
// Page `index` (0-based) as stored; empty when it cannot be decoded.
cv::Mat ReadPage(const std::string &path, int index);

// A four-channel B G R A image as its colour (B G R) and its alpha plane,
// both of its depth.
void SplitAlpha(const cv::Mat &bgra, cv::Mat *bgr, cv::Mat *alpha);

}  // namespace talmo

#endif
