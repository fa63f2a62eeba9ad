// The image-matrix bridge: host order <-> image order, host arguments -> IplImage,
// IplImage -> host results.  Every function here is exported with C linkage.
#ifndef TALMO_BRIDGE_H
#define TALMO_BRIDGE_H

#include <opencv2/core/types_c.h>
#ifdef __cplusplus
// cvCreateImage, cvReleaseImage and cv::cvarrToMat for every user of the record.
#include <opencv2/core/core_c.h>
#endif

#include "hypermatrix_names.h"
#include "talmo_host.h"

// Element codes of the bridge's own for real matrices (beside the host's integer sub-types).
#define SCI_FLOAT_CODE 32
#define SCI_DOUBLE_CODE 64

TALMO_EXTERN_C TALMO_API int SciType2IplType(int code);
TALMO_EXTERN_C TALMO_API int IplType2SciType(int depth);
TALMO_EXTERN_C TALMO_API int MatData2ImgData(IplImage *image, void *source);
TALMO_EXTERN_C TALMO_API int ImgData2MatData(IplImage *image, void *destination);
TALMO_EXTERN_C TALMO_API void img2mat(unsigned char *source, unsigned char *destination, int width, int height,
                                      int channels);
TALMO_EXTERN_C TALMO_API void mat2img(unsigned char *source, unsigned char *destination, int width, int height,
                                      int channels);

TALMO_EXTERN_C TALMO_API IplImage *Mat2IplImg(int pos);
TALMO_EXTERN_C TALMO_API IplImage *CreateIplImgFromHm(int pos);
// As Mat2IplImg, but an 8-bit colour image comes as the one grey plane that
// cvtColor's BGR -> grey would make of it (colour still if memory is short).
TALMO_EXTERN_C TALMO_API IplImage *Mat2IplImgGrey(int pos);
TALMO_EXTERN_C TALMO_API int IplImg2Mat(IplImage *image, int pos);

TALMO_EXTERN_C TALMO_API int Create2DIntMat(int pos, int rows, int cols, void *data, int subtype);
TALMO_EXTERN_C TALMO_API int Create2DFloatMat(int pos, int rows, int cols, float *data);
TALMO_EXTERN_C TALMO_API int Create2DDoubleMat(int pos, int rows, int cols, double *data);
TALMO_EXTERN_C TALMO_API int Create3DIntMat(int pos, int rows, int cols, int channels, void *data, int subtype);
TALMO_EXTERN_C TALMO_API int Create3DFloatMat(int pos, int rows, int cols, int channels, float *data);
TALMO_EXTERN_C TALMO_API int Create3DDoubleMat(int pos, int rows, int cols, int channels, double *data);

#ifdef __cplusplus
#include <functional>
#include <memory>

#include <opencv2/core.hpp>

// Owns an IplImage for the length of a handler: every path releases it.
struct TALMO_API IplImageDeleter {
    void operator()(IplImage *image) const;
};
using ImagePtr = std::unique_ptr<IplImage, IplImageDeleter>;

namespace talmo_bridge {
// For operations whose result on an image's transpose is the transpose of
// their result: the argument at `pos` read in the host's own order, which as
// rows is the image's transpose (cols x rows), without reordering it.
//   kRead:   `transposed` holds a uint8 grey matrix where the host holds it
//            (read only), or for a uint8 colour image the grey plane that
//            cvtColor's BGR -> grey gives;
//   kUsual:  another kind of argument, or memory short: nothing was printed,
//            the caller takes its usual path;
//   kFailed: what is wrong with the argument was printed, as the usual path
//            prints it.
enum class HostOrder { kRead, kUsual, kFailed };
HostOrder TransposedGreyArgument(int pos, cv::Mat *transposed);
// The rows x cols uint8 result at `pos`, written by `fill` as its transpose
// (a cols x rows image given to it), in the host's own storage where it has
// one.  False when memory for it was short; true also when the host refused
// the result (it has reported why), as IplImg2Mat does.
bool PutTransposedResult(int pos, int rows, int cols, const std::function<void(cv::Mat &)> &fill);
// cvCreateImage that never throws: sizes whose rows or whole image do not fit
// the record's 32-bit fields, and allocation failures, give null.
IplImage *TryCreateImage(int width, int height, int depth, int channels);
}  // namespace talmo_bridge

// A working image; null when it cannot be had, which handlers answer with their
// own message (a single-precision copy of an 8-bit image is four times as long).
inline ImagePtr NewImage(CvSize size, int depth, int channels) {
    return ImagePtr(talmo_bridge::TryCreateImage(size.width, size.height, depth, channels));
}

// The image's pixels as a cv::Mat header (no copy).
inline cv::Mat MatView(const ImagePtr &image) { return cv::cvarrToMat(image.get()); }

// `source` into `destination` (same size and channel count) with its values kept:
// scale 1, shift 0, rounded and saturated to the destination's depth.
inline void ConvertImage(const IplImage *source, IplImage *destination) {
    cv::Mat d = cv::cvarrToMat(destination);
    cv::cvarrToMat(source).convertTo(d, d.type(), 1.0, 0.0);
}

// A working copy of `source` in another depth, converted as ConvertImage does;
// null when it cannot be had (the handler answers with its own message).
inline ImagePtr ConvertedImage(const IplImage *source, int depth) {
    ImagePtr image = NewImage(cvGetSize(source), depth, source->nChannels);
    if (image) ConvertImage(source, image.get());
    return image;
}
inline ImagePtr ConvertedImage(const ImagePtr &source, int depth) { return ConvertedImage(source.get(), depth); }

// Elements of a list result being built at `pos` (typed lists such as imfinfo's
// and aviinfo's records): element k as a 1x1 real, or as a string of `length`
// characters.  0 when the host refused it (and has reported why).
int PutListNumber(int pos, int k, double value);
int PutListText(int pos, int k, const char *text, int length);
inline int PutListText(int pos, int k, const char *text) {
    return PutListText(pos, k, text, static_cast<int>(strlen(text)));
}
#endif

#endif
