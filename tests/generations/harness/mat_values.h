// cv::Mat images <-> host values, the way a script holds them: one channel as an
// H x W matrix, several as an "hm" hypermatrix H x W x N whose host plane p is
// the image's channel N - 1 - p (a BGR image's planes come out red, green, blue).
// Element types map as the bridge maps them: 8U, 8S, 16U, 16S and 32S images to
// integer values of that width, 64F to reals.  Used by the suites and the
// benchmarks alike (header only: the benchmarks link no test support).
#ifndef TALMO_MAT_VALUES_H
#define TALMO_MAT_VALUES_H

#include <cstring>
#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>

#include "host_driver.hpp"

namespace talmo_test {

inline int HostSubtypeOf(int cv_depth) {
    switch (cv_depth) {
    case CV_8U: return host::UInt8;
    case CV_8S: return host::Int8;
    case CV_16U: return host::UInt16;
    case CV_16S: return host::Int16;
    case CV_32S: return host::Int32;
    }
    return 0;
}

inline int CvDepthOf(int subtype) {
    switch (subtype) {
    case host::UInt8: return CV_8U;
    case host::Int8: return CV_8S;
    case host::UInt16: return CV_16U;
    case host::Int16: return CV_16S;
    case host::Int32: return CV_32S;
    }
    return -1;
}

// The host value of an image; entries of a hypermatrix are H x (W*N), as the
// bridge's own results are.
inline host::Value ToHost(const cv::Mat &image) {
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
        const int subtype = HostSubtypeOf(image.depth());
        if (!subtype) throw std::logic_error("ToHost: unsupported depth");
        entries = host::Value::integer_raw(subtype, H, W * N, std::move(raw));
    }
    if (N == 1) return entries;
    return host::Value::hypermatrix({H, W, N}, std::move(entries));
}

// The image of a result: a real or integer matrix, or a hypermatrix of two or
// three dims; an empty Mat for any other value.
inline cv::Mat FromHost(const host::Value &v) {
    int H = v.rows, W = v.cols, N = 1;
    const host::Value *e = &v;
    if (v.is_hypermatrix()) {
        const std::vector<int> d = v.hm_dims();
        if (d.size() < 2 || d.size() > 3) return {};
        H = d[0], W = d[1], N = d.size() == 3 ? d[2] : 1;
        e = &v.hm_entries();
    }
    int depth = -1;
    if (e->type == host::Real && !e->is_complex()) depth = CV_64F;
    if (e->type == host::Integer) depth = CvDepthOf(e->subtype);
    if (depth < 0 || e->count() != size_t(H) * W * N) return {};
    cv::Mat m(H, W, CV_MAKETYPE(depth, N));
    const size_t B = m.elemSize1();
    const unsigned char *raw = depth == CV_64F ? reinterpret_cast<const unsigned char *>(e->re.data()) : e->bytes.data();
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r)
                std::memcpy(m.ptr<unsigned char>(r) + (size_t(c) * N + (N - 1 - p)) * B,
                            raw + ((size_t(p) * W + c) * H + r) * B, B);
    return m;
}

}  // namespace talmo_test

#endif
