// Regional extrema and the h-transforms as MATLAB's imregionalmax,
// imregionalmin, imhmax, imhmin, imextendedmax and imextendedmin define them
// (the h-transforms on morphology/reconstruct.hpp).  4- and 8-connectivity
// are the same for an image and its transpose, so these run on Scilab's
// planes as they lie.  Mats: one channel, CV_8U, CV_16U, CV_16S, CV_64F, or
// CV_32S holding a logical's 0/1.
#ifndef TALMO_CORE_EXTREMA_HPP
#define TALMO_CORE_EXTREMA_HPP

#include <opencv2/core.hpp>

namespace talmo {

// out (CV_32S 0/1, im's size): the pixels of the plateaus (connected sets of
// one value, conn 4 or 8) that no neighbour exceeds (max) or undercuts (min).
// A NaN is never an extremum and never a neighbour that exceeds.
void RegionalExtrema(const cv::Mat &im, int conn, bool max, cv::Mat &out);

// imhmax (max true): the reconstruction by dilation of im - h under im;
// imhmin: MATLAB's complement of imhmax of the complement.  In an integer
// class the marker is rounded (halves away from zero) and saturated, as
// MATLAB's imsubtract does.  out: a new Mat of im's size and type.
void HTransform(const cv::Mat &im, double h, int conn, bool max, cv::Mat &out);

}  // namespace talmo

#endif
