// Flat structuring elements and greyscale / binary morphology as MATLAB's
// strel, imerode, imdilate, imopen, imclose, imtophat and imbothat define
// them, on OpenCV's erode and dilate.
//
// MATLAB's conventions: an element's origin is floor((size + 1) / 2) (1-based);
// dilation reflects the element (out(x) = max f(x - b)), erosion does not
// (out(x) = min f(x + b)); outside the image, dilation sees the class's
// minimum and erosion its maximum, so that the border is never eroded or
// dilated by the padding.
#ifndef TALMO_CORE_MORPHOLOGY_HPP
#define TALMO_CORE_MORPHOLOGY_HPP

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

// A flat element: its neighbourhood (CV_8U 0/1, rows x columns as the user
// sees it) and a sequence of smaller elements whose successive dilations make
// it (empty: the neighbourhood is applied whole).
struct FlatElement {
    std::string shape;   // "disk", "square", ..., "arbitrary"
    cv::Mat nhood;
    std::vector<cv::Mat> parts;
};

FlatElement DiskElement(int r);            // x^2 + y^2 <= r^2, exact
FlatElement SquareElement(int w);
FlatElement RectangleElement(int m, int n);
FlatElement DiamondElement(int r);          // |x| + |y| <= r: r 3 x 3 crosses
FlatElement OctagonElement(int r);          // r = 3k: |x|, |y| <= 3k, |x| + |y| <= 4k
FlatElement LineElement(double len, double deg);
FlatElement ArbitraryElement(const cv::Mat &nhood);   // CV_8U, non-zero is in

enum class MorphOp { Erode, Dilate, Open, Close, TopHat, BottomHat };

// dst = op(src, se).  src: one channel, CV_8U, CV_16U, CV_16S, CV_64F, or
// CV_32S holding a logical's 0/1.  `transposed`: src is the transpose of the
// image (Scilab's plane as it lies); the element is transposed to match, and
// dst is the transposed result.  dst: src's size and type (may be a view
// over storage; must not alias src).
void Morphology(const cv::Mat &src, MorphOp op, const FlatElement &se, bool transposed, cv::Mat &dst);

// bwareaopen: out (CV_32S 0/1, bw's size) keeps the connected components
// (4- or 8-connected) of bw's non-zero pixels that have at least min_pixels
// pixels.  Connectivity is the same for an image and its transpose: bw may
// be either.
void AreaOpen(const cv::Mat &bw, double min_pixels, int conn, cv::Mat &out);

// bwperim: out (CV_32S 0/1) marks the non-zero pixels of bw that have a zero
// neighbour (4: left, right, up, down; 8: also the diagonals); outside the
// image counts as zero.  The same for an image and its transpose.
void Perimeter(const cv::Mat &bw, int conn, cv::Mat &out);

}  // namespace talmo

#endif
