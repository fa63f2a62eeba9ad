// Thresholds as MATLAB's image toolbox defines them: Otsu's level on a
// 256-bin histogram (graythresh, otsuthresh, imbinarize), the local mean of
// adaptthresh, Otsu's multi-level thresholds (multithresh), quantisation by
// levels (imquantize) and the complement.  Everything here is element-wise
// or symmetric in rows and columns, so it runs on the planes as Scilab
// stores them; the Mats are single-channel of the class's own depth
// (CV_8U, CV_16U, CV_16S, CV_32S for a logical's 0/1, CV_64F).
#ifndef TALMO_CORE_THRESHOLDS_HPP
#define TALMO_CORE_THRESHOLDS_HPP

#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

// The range of a depth's values as MATLAB scales them: [0, 255], [0, 65535],
// [-32768, 32767]; [0, 1] for a logical (CV_32S here) and double.
void DepthRange(int depth, double *lo, double *hi);

// counts[0..256) of the image as im2uint8 makes it: integer classes to the
// nearest of 256 evenly spread levels, double clipped to [0, 1] and rounded
// (NaN counts as 0), a logical's 0 and 1 in the first and last bins.
void Counts256(const cv::Mat &values, double counts[256]);

// Otsu's level from a histogram: the bin (mean of the bins, where several
// tie) that maximises the between-class variance, as (bin - 1) / (bins - 1)
// in [0, 1]; 0 where no finite maximum exists (one bin used, or none).
// *effectiveness receives the between-class variance over the total (0 then).
double OtsuLevel(const double *counts, int bins, double *effectiveness);

// out (CV_32S, 0 / 1, the size of `values`) = values > level, the unit level
// brought to the class's range (lo + level (hi - lo); as is for double and
// logical).  `levels`, when not empty, is a CV_64F image of unit levels of
// the same size, one a pixel.
void BinarizeAbove(const cv::Mat &values, double level, const cv::Mat &levels, cv::Mat &out);

// adaptthresh's "mean" statistic: scale times the mean over a box of
// box_rows x box_cols (odd) around each pixel, borders replicated, on the
// unit scale, clipped to [0, 1].  `values` in whichever order (the box is
// given in the same order); out: CV_64F of its size (may be a view over
// storage).
void LocalMeanLevel(const cv::Mat &values, int box_rows, int box_cols, double scale, cv::Mat &out);

// Otsu's n levels on a histogram: the n class ends that maximise the
// between-class variance exactly (all splits are searched, by dynamic
// programming), ascending, as bin numbers from 1 (where a class may end
// anywhere across empty bins, the mean of those bins, as OtsuLevel takes it).
// Returns the between-class over the total variance (0 when degenerate).
double OtsuLevels(const double *counts, int bins, int n, std::vector<double> *ends);

// multithresh: n levels on the image's own scale.  The finite values'
// range [min, max] is cut into 256 bins (each value to the nearest of 256
// evenly spread levels, infinities to the end bins, NaN left out), Otsu's n
// class ends found on them, and bin b given back as min + (b - 1) (max - min)
// / 255.  An image of one value (or none finite) gives that value n times
// (0 without one) and a metric of 0.  Returns the metric.
double MultiLevels(const cv::Mat &values, int n, std::vector<double> *levels);

// imquantize: index = 1 + the number of levels below the value (levels
// ascending; NaN gives 1); quant = values[index - 1], or the index
// without values.  a: any depth, continuous; quant and index: a.total()
// doubles each (either may be null).
void QuantizeByLevels(const cv::Mat &a, const double *levels, int nlevels, const double *values, double *quant,
                      double *index);

// imcomplement: hi + lo - v for the integer classes (255 - v, -1 - v...),
// 1 - v for double, not v for a logical.  out has the size and depth of in.
void Complement(const cv::Mat &in, cv::Mat &out);

}  // namespace talmo

#endif
