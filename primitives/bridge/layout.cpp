// Element codes and depths, and pixel data between host order and image order.
//
// Host order: element (r, c, p) at r + c*H + p*H*W, planes one after another.
// Image order: element (r, c, k) at byte r*widthStep + (c*N + k)*B; host plane p
// is image channel N-1-p.  Bytes past W*N*B in each image row belong to the
// row padding and are never read or written.  The reordering itself is in
// pixel_order.cpp.
#include <climits>
#include <cstdint>
#include <cstring>

#include <opencv2/core/core_c.h>

#include "bridge_internal.h"
#include "layout/huge_pages.h"
#include "layout/pixel_order.h"
#include "layout/size_limits.h"

namespace {

struct DepthCode {
    int code;
    int depth;
};

// The one table of element codes and image depths.
const DepthCode kDepthCodes[] = {
    {I_CHAR, static_cast<int>(IPL_DEPTH_8S)},   {I_INT16, static_cast<int>(IPL_DEPTH_16S)},
    {I_INT32, static_cast<int>(IPL_DEPTH_32S)}, {I_UCHAR, IPL_DEPTH_8U},
    {I_UINT16, IPL_DEPTH_16U},                  {SCI_FLOAT_CODE, IPL_DEPTH_32F},
    {SCI_DOUBLE_CODE, IPL_DEPTH_64F},
};

}  // namespace

void IplImageDeleter::operator()(IplImage *image) const {
    if (image) cvReleaseImage(&image);
}

extern "C" int SciType2IplType(int code) {
    for (const DepthCode &e : kDepthCodes)
        if (e.code == code) return e.depth;
    return 0;
}

extern "C" int IplType2SciType(int depth) {
    for (const DepthCode &e : kDepthCodes)
        if (e.depth == depth) return e.code;
    return 0;
}

extern "C" int MatData2ImgData(IplImage *image, void *source) {
    if (!image || !source || !image->imageData) return 0;
    talmo::HostToImage(source, image->imageData, image->height, image->width, image->nChannels,
                              talmo_bridge::BytesPerElement(image->depth), static_cast<size_t>(image->widthStep),
                              true);
    return 1;
}

extern "C" int ImgData2MatData(IplImage *image, void *destination) {
    if (!image || !destination || !image->imageData) return 0;
    talmo::ImageToHost(image->imageData, destination, image->height, image->width, image->nChannels,
                              talmo_bridge::BytesPerElement(image->depth), static_cast<size_t>(image->widthStep),
                              true);
    return 1;
}

// Rows packed without gaps, one-byte elements, channel k is plane k.
extern "C" void img2mat(unsigned char *source, unsigned char *destination, int width, int height, int channels) {
    if (!source || !destination || width <= 0 || channels <= 0) return;
    talmo::ImageToHost(source, destination, height, width, channels, 1, size_t(width) * size_t(channels),
                              false);
}

extern "C" void mat2img(unsigned char *source, unsigned char *destination, int width, int height, int channels) {
    if (!source || !destination || width <= 0 || channels <= 0) return;
    talmo::HostToImage(source, destination, height, width, channels, 1, size_t(width) * size_t(channels),
                              false);
}

namespace talmo_bridge {

IplImage *TryCreateImage(int width, int height, int depth, int channels) {
    if (width < 0 || height < 0 || channels < 1 || !IplType2SciType(depth)) return nullptr;
    // cvInitImageHeader computes the row length in bits in a 32-bit int and
    // only checks the image size afterwards: a row of more than 2^31 bits would
    // give a short buffer.  Both limits are checked here, in 64 bits.
    const int64_t bits = static_cast<int64_t>(width) * channels * BytesPerElement(depth) * 8;
    const int64_t row = ((bits + 7) / 8 + 3) & ~int64_t(3);
    if (bits + 7 > INT_MAX || row * height > INT_MAX) return nullptr;
    // Nor more than this process may map (the address-space limit, the memory).
    if (!talmo::FitsInMemory(double(row) * height)) return nullptr;
    IplImage *image = nullptr;
    try {
        image = cvCreateImageHeader(cvSize(width, height), depth, channels);
        cvCreateData(image);
        talmo::AdviseHugePages(image->imageData, static_cast<size_t>(image->imageSize));
        return image;
    } catch (...) {
        if (image) cvReleaseImageHeader(&image);
        return nullptr;
    }
}

}  // namespace talmo_bridge
