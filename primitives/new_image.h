// Working images for the edge and colour handlers.
#ifndef TALMO_NEW_IMAGE_H
#define TALMO_NEW_IMAGE_H

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "bridge_internal.h"
#include "talmo_bridge.h"

// An image that cannot be had is null: the handlers answer it with their own
// message.  The bridge's creation never throws and refuses sizes whose rows or
// whole image overflow the record's 32-bit fields (a single-precision copy of
// an 8-bit image is four times as long as the image itself).
inline ImagePtr NewImage(CvSize size, int depth, int channels) {
    return ImagePtr(talmo_bridge::TryCreateImage(size.width, size.height, depth, channels));
}

// The image's pixels as a cv::Mat header (no copy).
inline cv::Mat MatView(const ImagePtr &image) { return cv::cvarrToMat(image.get()); }

#endif
