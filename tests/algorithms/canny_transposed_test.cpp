// edge(im, "canny") runs on Scilab's column-by-column storage as the image's
// transpose.  Its map must be the transpose of the map made the plain way
// (OpenCV's filters on the image in row order), value for value: on noise,
// on small-integer ramps whose gradients tie (|dx| == |dy|, zero gradients,
// flat areas), on a real photograph, for every integer class, several sigmas
// and every form of threshold.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kernels/simd_kernels.hpp"
#include "edges/edge_detect.hpp"

using namespace talmo;

namespace {

struct Thresholds {
    double low, high;
};
// automatic; high only; a pair; a pair from 0
const Thresholds kThresholds[] = {{-1, -1}, {-1, 0.3}, {0.05, 0.2}, {0, 0.1}};

// Both paths on `a`; the failure names the case.
void ExpectSameEdges(const cv::Mat &a, double sigma, const std::string &what, bool flat = false) {
    for (const Thresholds &t : kThresholds) {
        double plain_used[2], used[2];
        const cv::Mat plain = CannyEdges(a, t.low, t.high, sigma, plain_used);
        std::vector<int32_t> bits(a.total(), 7);
        const cv::Mat turned = CannyEdgesTransposed(a.t(), t.low, t.high, sigma, used, bits.data());
        const std::string where = what + " sigma " + std::to_string(sigma) + " thresholds " + std::to_string(t.low) +
                                  " " + std::to_string(t.high);
        ASSERT_EQ(turned.size(), cv::Size(a.rows, a.cols)) << where;
        const cv::Mat back = turned.t();
        EXPECT_EQ(cv::countNonZero(plain != back), 0) << where;
        // the logical written beside the map, in the map's order
        cv::Mat expected;
        cv::Mat((turned >= kCannyEdge) / 255).convertTo(expected, CV_32S);
        EXPECT_EQ(cv::countNonZero(cv::Mat(turned.size(), CV_32S, bits.data()) != expected), 0) << where;
        EXPECT_EQ(plain_used[0], used[0]) << where;
        EXPECT_EQ(plain_used[1], used[1]) << where;
        // (a case whose map has no edge at all would show little)
        if (!flat && t.low < 0 && t.high < 0 && a.rows > 8 && a.cols > 8) {
            EXPECT_GT(cv::countNonZero(plain >= kCannyEdge), 0) << where;
        }
    }
}

// Small-integer ramps: gradients along the diagonals, so |dx| == |dy| all
// over, with flat bands (zero gradient) and steps between them.
cv::Mat Ramps(int rows, int cols, int depth, double scale) {
    cv::Mat a(rows, cols, CV_64F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double v;
            if (r < rows / 3) v = (r + c) % 7;                   // diagonal ramp, repeating
            else if (r < 2 * rows / 3) v = c < cols / 2 ? 3 : std::abs(r - c) % 5;  // flat, then the other diagonal
            else v = ((r / 4 + c / 4) % 2) * 2 + (c > r ? 1 : 0);  // checks and a diagonal step
            a.at<double>(r, c) = v * scale;
        }
    cv::Mat out;
    a.convertTo(out, depth);
    return out;
}

cv::Mat Noise(int rows, int cols, int depth, cv::RNG &rng) {
    cv::Mat a(rows, cols, depth);
    if (depth == CV_32S) rng.fill(a, cv::RNG::UNIFORM, 0, 2);
    else if (depth == CV_8U) rng.fill(a, cv::RNG::UNIFORM, 0, 256);
    else if (depth == CV_16U) rng.fill(a, cv::RNG::UNIFORM, 0, 65536);
    else rng.fill(a, cv::RNG::UNIFORM, -32768, 32768);
    // smoothed a little, so that the edges are not everywhere
    if (depth != CV_32S) cv::GaussianBlur(a, a, cv::Size(3, 3), 0);
    return a;
}

class CannyTransposed : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CannyTransposedExact(CV_8U)) GTEST_SKIP() << "this processor's filters take the plain path";
    }
};

// The suppression alone, on gradients of small integers (every direction,
// |x| == |y|, x or y or both zero, either sign of zero) and magnitudes of a
// few levels (neighbours tie with the pixel and with each other): the map of
// the transpose, with x and y trading places, is the map transposed.
TEST_F(CannyTransposed, SuppressionIsSymmetric) {
    cv::RNG rng(23);
    const float values[] = {-2, -1, -0.0f, 0, 1, 2};
    for (int k = 0; k < 200; ++k) {
        const int rows = 3 + k % 5, cols = 3 + k % 7;
        cv::Mat x(rows, cols, CV_32F), y(rows, cols, CV_32F), mag(rows, cols, CV_32F);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                x.at<float>(r, c) = values[rng.uniform(0, 6)];
                y.at<float>(r, c) = values[rng.uniform(0, 6)];
                mag.at<float>(r, c) = float(rng.uniform(0, 4)) / 2;
            }
        const auto suppress = [](const cv::Mat &g, const cv::Mat &gx, const cv::Mat &gy) {
            cv::Mat w(g.rows, g.cols, CV_8U, cv::Scalar(0));
            for (int r = 1; r + 1 < g.rows; ++r)
                Simd().suppress_f32(g.ptr<float>(r - 1), g.ptr<float>(r), g.ptr<float>(r + 1), gx.ptr<float>(r),
                                    gy.ptr<float>(r), g.cols, 0.25f, 0.75f, w.ptr<uint8_t>(r));
            return w;
        };
        const cv::Mat plain = suppress(mag, x, y);
        const cv::Mat turned = suppress(mag.t(), y.t(), x.t());
        ASSERT_EQ(cv::countNonZero(plain != turned.t()), 0) << "case " << k;
    }
}

TEST_F(CannyTransposed, SameMapOnNoiseAndRamps) {
    cv::RNG rng(19);
    const int depths[] = {CV_8U, CV_16U, CV_16S, CV_32S};
    const cv::Size sizes[] = {{1, 1}, {7, 1}, {1, 7}, {2, 2}, {50, 3}, {3, 50}, {33, 17}, {64, 64}, {203, 97}};
    for (int depth : depths)
        for (const cv::Size &s : sizes)
            for (double sigma : {std::sqrt(2.0), 1.0, 0.6, 2.5}) {
                const std::string size = std::to_string(s.height) + "x" + std::to_string(s.width);
                ExpectSameEdges(Noise(s.height, s.width, depth, rng), sigma, "noise depth " + std::to_string(depth) + " " + size);
                const double scale = depth == CV_32S ? 0 : depth == CV_8U ? 9 : 2000;
                if (depth == CV_32S) {
                    cv::Mat a = Ramps(s.height, s.width, CV_32S, 1);
                    ExpectSameEdges((a > 2) & 1, sigma, "logical steps " + size);
                } else {
                    ExpectSameEdges(Ramps(s.height, s.width, depth, scale), sigma,
                                    "ramps depth " + std::to_string(depth) + " " + size);
                }
            }
    // flat: no gradient anywhere, and one with a single bright pixel
    cv::Mat flat(40, 30, CV_8U, cv::Scalar(77));
    ExpectSameEdges(flat, std::sqrt(2.0), "flat", true);
    flat.at<uint8_t>(20, 15) = 200;
    ExpectSameEdges(flat, std::sqrt(2.0), "flat with a dot");
}

// Integer ramps with every gradient direction and its ties, at random, the
// kernel short (sigma below 1: 8 taps), so that neighbouring magnitudes tie
// too.
TEST_F(CannyTransposed, SameMapOnRandomTies) {
    cv::RNG rng(17);
    for (int k = 0; k < 40; ++k) {
        const int rows = 8 + int(rng.uniform(0, 60)), cols = 8 + int(rng.uniform(0, 60));
        cv::Mat a(rows, cols, CV_8U);
        const int sx = rng.uniform(-3, 4), sy = rng.uniform(-3, 4), levels = rng.uniform(2, 6);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                a.at<uint8_t>(r, c) = uint8_t(40 * (((sx * c + sy * r) % levels + levels) % levels));
        // a few flat patches
        for (int p = 0; p < 3; ++p) {
            const int r0 = rng.uniform(0, rows), c0 = rng.uniform(0, cols);
            a(cv::Rect(c0, r0, std::min(6, cols - c0), std::min(6, rows - r0))).setTo(rng.uniform(0, 256));
        }
        ExpectSameEdges(a, 0.5 + rng.uniform(0.0, 1.0), "random ramps " + std::to_string(k));
    }
}

TEST_F(CannyTransposed, SameMapOnAPhotograph) {
    const cv::Mat photo = cv::imread(std::string(TALMO_SOURCE_ROOT) + "/demos/data/scene.png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(photo.empty());
    ExpectSameEdges(photo, std::sqrt(2.0), "scene.png");
    ExpectSameEdges(photo(cv::Rect(3, 5, 201, 123)).clone(), 3.0, "part of scene.png");
    cv::Mat wide;
    cv::resize(photo, wide, cv::Size(1920, 1080), 0, 0, cv::INTER_CUBIC);
    ExpectSameEdges(wide, std::sqrt(2.0), "scene.png at 1920x1080");
    cv::Mat deep;
    wide.convertTo(deep, CV_16U, 257);
    ExpectSameEdges(deep, std::sqrt(2.0), "scene.png at 1920x1080, uint16");
}

}  // namespace
