// YCbCr, BT.601 studio range as MATLAB defines it: Y in [16, 235], Cb and Cr in
// [16, 240] for uint8 (x 257 for uint16, / 255 for double), as the affine maps
// the conversions apply to three planes.
#ifndef TALMO_CORE_YCBCR_HPP
#define TALMO_CORE_YCBCR_HPP

namespace talmo {

enum class YccScale { UInt8, UInt16, Double };

// out_c = t[c][0] x0 + t[c][1] x1 + t[c][2] x2 + offset[c], in the samples' scale.
struct Affine {
    double t[3][3];
    double offset[3];
};

Affine YccForward(YccScale scale);  // RGB to YCbCr
Affine YccInverse(YccScale scale);  // YCbCr to RGB

}  // namespace talmo

#endif
