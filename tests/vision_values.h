// Host values made from cv::Mat images, for the detection and tracking suites.
#ifndef TALMO_VISION_VALUES_H
#define TALMO_VISION_VALUES_H

#include <cstring>
#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>

#include "host_driver.hpp"

namespace vision {

// The host matrix (one channel) or hypermatrix (several) of an image: column-major,
// host plane p holding the image's channel N - 1 - p, as the bridge expects.
// 8U, 8S, 16U, 16S and 32S images become integer values, 64F images real ones.
inline host::Value host_image(const cv::Mat &image) {
    const int H = image.rows, W = image.cols, N = image.channels();
    const size_t B = image.elemSize1();
    std::vector<unsigned char> raw(size_t(H) * W * N * B);
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r) {
                const unsigned char *src = image.ptr<unsigned char>(r) + (size_t(c) * N + (N - 1 - p)) * B;
                std::memcpy(raw.data() + ((size_t(p) * W + c) * H + r) * B, src, B);
            }
    host::Value entries;
    if (image.depth() == CV_64F) {
        std::vector<double> v(raw.size() / sizeof(double));
        std::memcpy(v.data(), raw.data(), raw.size());
        entries = host::Value::real(H, W * N, std::move(v));
    } else {
        int subtype = 0;
        switch (image.depth()) {
        case CV_8U: subtype = host::UInt8; break;
        case CV_8S: subtype = host::Int8; break;
        case CV_16U: subtype = host::UInt16; break;
        case CV_16S: subtype = host::Int16; break;
        case CV_32S: subtype = host::Int32; break;
        default: throw std::logic_error("host_image: unsupported depth");
        }
        entries = host::Value::integer_raw(subtype, H, W * N, std::move(raw));
    }
    if (N == 1) return entries;
    return host::Value::hypermatrix({H, W, N}, std::move(entries));
}

// A result matrix's rows, as they read.
inline std::vector<std::vector<double>> rows_of(const host::Value &v) {
    std::vector<std::vector<double>> out(v.rows, std::vector<double>(v.cols));
    for (int r = 0; r < v.rows; ++r)
        for (int c = 0; c < v.cols; ++c) out[r][c] = v.at(r + size_t(c) * v.rows);
    return out;
}

}  // namespace vision

#endif
