// The primitives' edges keep OpenCV's rules (int_sobel: OpenCV's 3 x 3 Sobel
// response and a threshold between its extremes; int_canny: OpenCV's Canny on
// 8-bit grey); edge() follows MATLAB's instead (edge_detect.hpp).  Header only:
// the primitives' builds compile no other file of this family.
#ifndef TALMO_CORE_OPENCV_EDGES_HPP
#define TALMO_CORE_OPENCV_EDGES_HPP

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace talmo {

// |d^(xorder + yorder) src / dx^xorder dy^yorder| into resp (CV_32F, src's size),
// borders replicated; gives the threshold at `ratio` between the response's
// smallest and largest values.
inline double SobelResponse(const cv::Mat &src, cv::Mat &resp, int xorder, int yorder, double ratio) {
    cv::Sobel(src, resp, CV_32F, xorder, yorder, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::absdiff(resp, cv::Scalar::all(0), resp);
    double minimum = 0, maximum = 0;
    cv::minMaxLoc(resp, &minimum, &maximum);
    return (1 - ratio) * minimum + ratio * maximum;
}

// 255 where resp is above threshold, else 0, into map (CV_8U).
inline void SobelEdges(const cv::Mat &resp, double threshold, cv::Mat &map) {
    // cv::threshold keeps the source's depth; the map is 0 and 255, exact in 8 bits.
    cv::Mat binary;
    cv::threshold(resp, binary, threshold, 255, cv::THRESH_BINARY);
    binary.convertTo(map, CV_8U);
}

// OpenCV's Canny on 8-bit grey (aperture 3, 5 or 7).  With the 3 x 3 aperture
// the edges of an image's transpose are the transpose of its edges, so the
// primitive may hand the image over in the host's order.
inline void OpenCvCanny(const cv::Mat &grey, cv::Mat &edges, double threshold1, double threshold2, int aperture) {
    cv::Canny(grey, edges, threshold1, threshold2, aperture);
}

}  // namespace talmo

#endif
