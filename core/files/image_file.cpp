#include "files/image_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <opencv2/imgcodecs.hpp>

namespace talmo {

FileKind FileKindOf(const std::string &path) {
    // PNG: signature (8), IHDR's length and name (8), width, height (8), bit depth, colour type.
    unsigned char head[26] = {};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return FileKind::kOther;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) return FileKind::kGif;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, kPng, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return FileKind::kOther;
    switch (head[25]) {
    case 0: return FileKind::kPngGrey;
    case 2: return FileKind::kPngRgb;
    case 3: return FileKind::kPngPalette;
    case 4: return FileKind::kPngGreyAlpha;
    case 6: return FileKind::kPngRgbAlpha;
    }
    return FileKind::kOther;
}

size_t PageCount(const std::string &path) {
    try {
        return cv::imcount(path, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception &) {
        return 0;
    }
}

cv::Mat ReadPage(const std::string &path, int index) {
    std::vector<cv::Mat> pages;
    try {
        if (!cv::imreadmulti(path, pages, index, 1, cv::IMREAD_UNCHANGED) || pages.size() != 1) return cv::Mat();
    } catch (const cv::Exception &) {
        return cv::Mat();
    }
    return pages[0];
}

void SplitAlpha(const cv::Mat &bgra, cv::Mat *bgr, cv::Mat *alpha) {
    bgr->create(bgra.size(), CV_MAKETYPE(bgra.depth(), 3));
    alpha->create(bgra.size(), CV_MAKETYPE(bgra.depth(), 1));
    cv::Mat outputs[] = {*bgr, *alpha};
    const int from_to[] = {0, 0, 1, 1, 2, 2, 3, 3};
    cv::mixChannels(&bgra, 1, outputs, 2, from_to, 4);
}

}  // namespace talmo
