// Edges: int_sobel (derivative magnitude and a min-max threshold), int_canny;
// the work, with OpenCV's rules, is core's (edges/opencv_edges.hpp).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "edges/opencv_edges.hpp"
#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

bool is_single(int m, int n) { return static_cast<long long>(m) * n == 1; }

// int_sobel's results sit at fixed positions whatever the number of inputs.
const int kSobelEdgesPos = 5;
const int kSobelRatioPos = 6;
// int_canny's result: the first position after its four inputs.
const int kCannyEdgesPos = 5;

}  // namespace

// [edges, ratio] = int_sobel(image, xorder, yorder [, ratio])
extern "C" int int_sobel(char *fname) {
    TALMO_CHECK_COUNTS(fname, 3, 4, 1, 2);
    int pos = 2, m2 = 0, n2 = 0, l2 = 0, m3 = 0, n3 = 0, l3 = 0;
    if (!getrhsvar_(&pos, (char *)"i", &m2, &n2, &l2, 1)) return 0;
    pos = 3;
    if (!getrhsvar_(&pos, (char *)"i", &m3, &n3, &l3, 1)) return 0;
    if (!is_single(m2, n2) || static_cast<long long>(m3) * n3 != static_cast<long long>(m2) * n2) {
        Scierror(999, "eroror: %s: parameters for sobel must be scalars.\r\n", fname);
        return 0;
    }
    double ratio = 0.2;
    if (Rhs == 4) {
        int m4 = 0, n4 = 0, l4 = 0;
        pos = 4;
        if (!getrhsvar_(&pos, (char *)"d", &m4, &n4, &l4, 1)) return 0;
        if (!is_single(m4, n4)) {
            Scierror(999, "error: %s: arguments must be scalars.\r\n", fname);
            return 0;
        }
        ratio = *stk(l4);
    }
    const int xorder = *istk(l2), yorder = *istk(l3);
    if ((xorder != 0 && xorder != 1) || (yorder != 0 && yorder != 1)) {
        Scierror(999, "error: %s: The direction should be 0 or 1.\r\n", fname);
        return 0;
    }

    // Every outcome returns 0, OpenCV's refusals (orders 0 and 0) included.
    TalmoGuarded(fname, [&]() -> int {
        ImagePtr input(Mat2IplImg(1));
        if (!input) {
            Scierror(999, "%s: Can not get the image.\r\n", fname);
            return 0;
        }
        if (input->nChannels != 1) {
            Scierror(999, "%s: The input image must be singel channel image.\r\n", fname);
            return 0;
        }
        const CvSize size = cvGetSize(input.get());
        ImagePtr source = ConvertedImage(input, IPL_DEPTH_32F);
        ImagePtr response = source ? NewImage(size, IPL_DEPTH_32F, 1) : ImagePtr();
        if (!response) {
            Scierror(999, "%s: Can't create images.\r\n", fname);
            return 0;
        }
        cv::Mat resp = MatView(response);
        const double threshold = talmo::SobelResponse(MatView(source), resp, xorder, yorder, ratio);

        ImagePtr edges = NewImage(size, IPL_DEPTH_8U, 1);
        if (!edges) {
            Scierror(999, "%s: Can't create images.\r\n", fname);
            return 0;
        }
        // A NaN ratio fails the test too and gives the magnitude.
        if (ratio >= 0) {
            cv::Mat map = MatView(edges);
            talmo::SobelEdges(resp, threshold, map);
            IplImg2Mat(edges.get(), kSobelEdgesPos);
        } else {
            IplImg2Mat(response.get(), kSobelEdgesPos);
        }
        int at = kSobelRatioPos, one = 1;
        double *value = &ratio;
        if (!createvarfromptr_(&at, (char *)"d", &one, &one, &value, 1)) return 0;
        LhsVar(1) = kSobelEdgesPos;
        LhsVar(2) = kSobelRatioPos;
        return 0;
    });
    return 0;
}

// edges = int_canny(image, threshold1, threshold2, aperture)
extern "C" int int_canny(char *fname) {
    TALMO_CHECK_COUNTS(fname, 4, 4, 1, 1);
    int pos = 2, m2 = 0, n2 = 0, l2 = 0, m3 = 0, n3 = 0, l3 = 0, m4 = 0, n4 = 0, l4 = 0;
    if (!getrhsvar_(&pos, (char *)"d", &m2, &n2, &l2, 1)) return 0;
    pos = 3;
    if (!getrhsvar_(&pos, (char *)"d", &m3, &n3, &l3, 1)) return 0;
    pos = 4;
    if (!getrhsvar_(&pos, (char *)"i", &m4, &n4, &l4, 1)) return 0;
    if (!is_single(m2, n2) || !is_single(m3, n3) || !is_single(m4, n4)) {
        sciprint("%s Error: arguments must be scalars\r\n", fname);
        return 0;
    }
    const double threshold1 = *stk(l2), threshold2 = *stk(l3);
    const int aperture = *istk(l4);

    // The returns inside are all 0; an OpenCV refusal (an aperture other than
    // 3, 5 or 7) is raised by the guard, and the primitive still returns 0.
    TalmoGuarded(fname, [&]() -> int {
        // With the 3 x 3 aperture Canny's edges of an image's transpose are the
        // transpose of its edges (why, and the check: tests/edges_test.cpp), so
        // 8-bit images are taken as the host lays them out, and the edges
        // written back the same way: no reordering either way.
        if (aperture == 3) {
            cv::Mat t;
            switch (talmo_bridge::TransposedGreyArgument(1, &t)) {
            case talmo_bridge::HostOrder::kFailed:
                sciprint("%s Error: can't read the input image\r\n", fname);
                return 0;
            case talmo_bridge::HostOrder::kRead:
                if (!talmo_bridge::PutTransposedResult(kCannyEdgesPos, t.cols, t.rows, [&](cv::Mat &edges) {
                        talmo::OpenCvCanny(t, edges, threshold1, threshold2, aperture);
                    })) {
                    sciprint("%s Error: can't create the output matrix\r\n", fname);
                    return 0;
                }
                LhsVar(1) = kCannyEdgesPos;
                return 0;
            case talmo_bridge::HostOrder::kUsual:
                break;
            }
        }
        // 8-bit colour comes grey already: the same bytes, a third of the traffic.
        ImagePtr image(Mat2IplImgGrey(1));
        if (!image) {
            sciprint("%s Error: can't read the input image\r\n", fname);
            return 0;
        }
        const CvSize size = cvGetSize(image.get());
        ImagePtr edges = NewImage(size, IPL_DEPTH_8U, 1);
        if (!edges) {
            sciprint("%s Error: can't create the output matrix\r\n", fname);
            return 0;
        }
        if (image->depth != IPL_DEPTH_8U) {
            // Scale 1, shift 0: values are rounded and saturated, not rescaled.
            ImagePtr converted = ConvertedImage(image, IPL_DEPTH_8U);
            if (!converted) {
                sciprint("%s Error: can't create the output matrix\r\n", fname);
                return 0;
            }
            image = std::move(converted);
        }
        if (image->nChannels > 1) {
            // The bridge hands colour planes over in blue, green, red order.
            ImagePtr grey = NewImage(size, IPL_DEPTH_8U, 1);
            if (!grey) {
                sciprint("%s Error: can't create the output matrix\r\n", fname);
                return 0;
            }
            cv::Mat out = MatView(grey);
            cv::cvtColor(MatView(image), out, cv::COLOR_BGR2GRAY);
            image = std::move(grey);
        }
        cv::Mat out = MatView(edges);
        talmo::OpenCvCanny(MatView(image), out, threshold1, threshold2, aperture);
        IplImg2Mat(edges.get(), kCannyEdgesPos);
        LhsVar(1) = kCannyEdgesPos;
        return 0;
    });
    return 0;
}
