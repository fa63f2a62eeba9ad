// What an image file is, read from its first bytes, and its pages: the facts
// imread's several-result forms need beyond what the codecs' decoders give.
//
// Every reader here decodes bytes already read into memory (file_checks'
// ReadWholeFile), never the file by its name: a codec library that maps the
// file (libtiff does) would be killed by SIGBUS when the file is shortened
// under it, where a copy in memory gives an error at worst.
#ifndef TALMO_FILES_IMAGE_FILE_H
#define TALMO_FILES_IMAGE_FILE_H

#include <cstddef>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

// The most an image file may hold to be read (the codecs index bytes with int).
constexpr size_t kMaxImageFileBytes = 0x7fffffff;

// A PNG's colour type from its header; a GIF by its signature; kOther for
// every other file.
enum class FileKind { kOther, kGif, kPngGrey, kPngGreyAlpha, kPngRgb, kPngRgbAlpha, kPngPalette };
FileKind FileKindOf(const std::vector<unsigned char> &bytes);

// The first page decoded as cv::imdecode decodes it (flags as cv::imread's).
// Empty when it cannot be decoded; then *why holds the reason when one is
// known beyond "no decoder took it": an error the TIFF library reported but
// OpenCV's decoder let pass (it would return an image of zeros), or JPEG data
// that end before the image does (libjpeg would fill the missing rows).
cv::Mat DecodeImage(const std::vector<unsigned char> &bytes, int flags, std::string *why);

// Pages as the codecs count them: 1 for a single image, 0 when the bytes
// have no decoder.  Call it on bytes that decode: the codecs print when they
// cannot read a header.
size_t PageCount(const std::vector<unsigned char> &bytes);
// Page `index` (0-based) as stored; empty when it cannot be decoded, with
// *why as DecodeImage gives it.
cv::Mat ReadPage(const std::vector<unsigned char> &bytes, int index, std::string *why);

// A four-channel B G R A image as its colour (B G R) and its alpha plane,
// both of its depth.
void SplitAlpha(const cv::Mat &bgra, cv::Mat *bgr, cv::Mat *alpha);

}  // namespace talmo

#endif
