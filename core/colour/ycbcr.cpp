#include "colour/ycbcr.hpp"

#include <opencv2/core.hpp>

namespace talmo {
namespace {

// The forward matrix for R, G, B in [0, 255], and its offset.
constexpr double kYcc[3][3] = {{65.481, 128.553, 24.966}, {-37.797, -74.203, 112.0}, {112.0, -93.786, -18.214}};
constexpr double kYccOffset[3] = {16, 128, 128};

double OffsetScale(YccScale scale) {
    return scale == YccScale::UInt16 ? 257.0 : scale == YccScale::UInt8 ? 1.0 : 1.0 / 255.0;
}

}  // namespace

Affine YccForward(YccScale scale) {
    // uint8: T / 255, offset; uint16: T * 257 / 65535, offset * 257; double: T / 255, offset / 255
    const double ts = scale == YccScale::UInt16 ? 257.0 / 65535.0 : 1.0 / 255.0;
    const double os = OffsetScale(scale);
    Affine a;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a.t[i][j] = kYcc[i][j] * ts;
        a.offset[i] = kYccOffset[i] * os;
    }
    return a;
}

Affine YccInverse(YccScale scale) {
    // inv(T) scaled back: x 255 (uint8 and double), x 65535 / 257 (uint16); the
    // offset is -inv(T) * offset in the input's scale.
    cv::Matx33d t(&kYcc[0][0]);
    const cv::Matx33d inv = t.inv(cv::DECOMP_LU);
    const double ts = scale == YccScale::UInt16 ? 65535.0 / 257.0 : 255.0;
    const double os = OffsetScale(scale);
    Affine a;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a.t[i][j] = inv(i, j) * ts;
        a.offset[i] = 0;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.offset[i] -= a.t[i][j] * kYccOffset[j] * os;
    return a;
}

}  // namespace talmo
