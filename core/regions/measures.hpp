// MATLAB's region measures (regionprops, bweuler), each computed from a
// region's linear indices (ascending, 0-based, column-major over an image of
// H rows) or from a region's image, in image coordinates: x the column, y
// the row, both from 1 at the first pixel's centre.
#ifndef TALMO_CORE_REGIONS_MEASURES_HPP
#define TALMO_CORE_REGIONS_MEASURES_HPP

#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

struct RegionShape {
    double area = 0;
    double cx = 0, cy = 0;                // centroid
    int r0 = 0, r1 = -1, c0 = 0, c1 = -1;  // bounding rows and columns (1-based, inclusive)
    double major = 0, minor = 0, eccentricity = 0, orientation = 0;  // the second-moment ellipse
    double extrema[8][2] = {};            // MATLAB's eight extreme corners, [x y]
};

// Area, centroid, bounding box, the ellipse with the same normalised second
// central moments (each pixel a unit square: the 1/12 terms; Orientation in
// degrees, -90 to 90, counter-clockwise from the x axis with y up) and the
// extrema of the region of `n` indices `idx` (n > 0).
RegionShape MeasureRegion(const int *idx, int n, int H);

// The region's pixels in its bounding box: CV_8U 0/1, (r1 - r0 + 1) x (c1 - c0 + 1).
cv::Mat RegionImage(const int *idx, int n, int H, const RegionShape &s);

// A binary image with its holes filled: the background not reached from the
// border through 4-neighbours (imfill's "holes").
cv::Mat FillHoles(const cv::Mat &bin);

// The Euler number of a binary image (CV_8U, non-zero is in): objects less
// holes, objects joined through 4 or 8 neighbours (Gray's bit quads).
int EulerNumber(const cv::Mat &bin, int conn);

// MATLAB's perimeter of a region image: over the outer boundary of each of
// its 8-connected pieces, 0.980 a step along a row or column, 1.406 a
// diagonal step, less 0.091 at each change of direction.
double RegionPerimeter(const cv::Mat &bin);

// The convex hull of the region's pixels, each pixel taken as the diamond of
// its edges' midpoints: vertices [x y], counter-clockwise as drawn with y
// down, closed (the first vertex again at the end), starting at the
// smallest x (then smallest y).
std::vector<cv::Point2d> RegionHull(const int *idx, int n, int H);

// The pixels of the bounding box whose centres lie inside or on the hull.
cv::Mat HullImage(const std::vector<cv::Point2d> &hull, const RegionShape &s);

}  // namespace talmo

#endif
