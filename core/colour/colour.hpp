// Colour conversions with MATLAB's definitions: rgb2gray, rgb2hsv, hsv2rgb,
// rgb2ycbcr and ycbcr2rgb.
//
// They are element-wise, so they work on three planes as they lie: an
// H x W x 3 image's planes stored whole (the interpreter's storage), or an
// N x 3 colour map's columns; no change of pixel order is needed.  `depth` is
// the samples' type: CV_8U, CV_16U or CV_64F; the planes of HSV are doubles.
#ifndef TALMO_CORE_COLOUR_HPP
#define TALMO_CORE_COLOUR_HPP

#include <cstddef>

namespace talmo {

// rgb2gray of n pixels whose planes R, G, B lie at rgb, rgb + n and rgb + 2n
// (elements): n grey values of the same type, integer classes rounded.
void RgbToGrey(int depth, const void *rgb, void *grey, size_t n);
// rgb2gray of an N x 3 double colour map: the grey repeated in the three
// columns of out.
void GreyMap(const double *map, double *out, size_t n);

// rgb2hsv of n pixels (integer classes scaled to [0, 1] first).
void RgbToHsv(int depth, const void *const rgb[3], void *const hsv[3], size_t n);
// hsv2rgb of n double pixels.  Both MATLAB's and Scilab's rules scale every
// colour by v over the largest component anywhere in the result (1 whenever
// the hues and saturations lie in [0, 1]); `scilab_rule` takes Scilab's
// sectors (its three-plane form).
void HsvToRgb(const void *const hsv[3], void *const rgb[3], size_t n, bool scilab_rule);

// rgb2ycbcr (`forward`) or ycbcr2rgb of n pixels, the result of the input's
// type: integer results rounded (halves away from zero) and saturated;
// double results of the inverse clipped to [0, 1] as MATLAB does, the
// forward ones kept.
void YccConvert(bool forward, int depth, const void *const in[3], void *const out[3], size_t n);

}  // namespace talmo

#endif
