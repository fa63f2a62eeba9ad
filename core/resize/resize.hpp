// imresize with MATLAB's definitions: output size ceil(scale * size), one 1-D
// pass per dimension (the dimension that shrinks most first), each output
// sample a normalised weighted sum of input samples under the method's kernel,
// the kernel widened by 1/scale when shrinking (antialiasing), symmetric
// padding at the borders, and integer classes rounded and saturated after each
// pass as MATLAB does.
//
// Images are planes stored whole, column-major (H x W x planes), as the
// interpreter keeps them.  TALMO_RESIZE=general in the environment keeps
// every image on the double path (the tests compare it with the integer one).
#ifndef TALMO_CORE_RESIZE_HPP
#define TALMO_CORE_RESIZE_HPP

#include <cstdint>
#include <string>

namespace talmo {

// An interpolation kernel and its support at a scale of 1.
struct ResizeMethod {
    const char *name;
    double (*kernel)(double);
    double width;
    bool nearest;  // one sample taken, no arithmetic
};
// "nearest", "bilinear", "bicubic", "box", "area", "triangle", "cubic",
// "lanczos2" or "lanczos3" (lower case); null for any other name.
const ResizeMethod *FindResizeMethod(const std::string &name);

// H x W planes into Ho x Wo ones; scale[0] along the rows (dimension 1),
// scale[1] along the columns.
struct ResizePlan {
    int H, W, planes, Ho, Wo;
    double scale[2];
    const ResizeMethod *method;
    bool antialias;
};

// The bytes a resize of `elem_bytes` samples takes beyond its input: the
// result, the intermediate planes and both dimensions' tables of taps (a
// scale far below 1 with antialiasing widens every output's kernel by
// 1/scale).  -1 when the count is beyond what a double holds exactly.
double ResizeBytes(const ResizePlan &p, int elem_bytes);
// The taps per output sample of one dimension (the kernel's support at that
// scale, plus its two ends).
double ResizeTapsPerSample(const ResizePlan &p, int dimension);

// `depth` is the samples' type: CV_8U, CV_16U, CV_8S, CV_16S, CV_32S or CV_64F.
void Resize(int depth, const void *in, void *out, const ResizePlan &p);
// A logical image (int32 0 / 1): as uint8 0 / 255, then above 128 (nearest
// copies the values).
void ResizeLogical(const int32_t *in, int32_t *out, const ResizePlan &p);

}  // namespace talmo

#endif
