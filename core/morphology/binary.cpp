#include "morphology/binary.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace talmo {

void AreaFilter(const cv::Mat &bw, double lo, double hi, long n, bool smallest, int conn, cv::Mat &out) {
    CV_Assert(bw.channels() == 1 && (conn == 4 || conn == 8));
    CV_Assert(out.type() == CV_32SC1 && out.size() == bw.size());
    cv::Mat mask, labels, stats, centroids;
    cv::compare(bw, 0, mask, cv::CMP_NE);
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, conn, CV_32S);
    std::vector<int32_t> keep(count, 0);
    if (n < 0) {
        for (int i = 1; i < count; ++i) {
            const double a = stats.at<int>(i, cv::CC_STAT_AREA);
            keep[i] = a >= lo && a <= hi;
        }
    } else if (count > 1) {
        // OpenCV's label numbers need not follow the scan: the components in
        // the order their first pixels are met, then a stable sort by area
        std::vector<int> order;
        std::vector<char> seen(count, 0);
        seen[0] = 1;
        for (int y = 0; y < labels.rows && int(order.size()) < count - 1; ++y) {
            const int *l = labels.ptr<int>(y);
            for (int x = 0; x < labels.cols; ++x)
                if (!seen[l[x]]) seen[l[x]] = 1, order.push_back(l[x]);
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int sa = stats.at<int>(a, cv::CC_STAT_AREA), sb = stats.at<int>(b, cv::CC_STAT_AREA);
            return smallest ? sa < sb : sa > sb;
        });
        const size_t k = std::min(order.size(), size_t(n));
        for (size_t i = 0; i < k; ++i) keep[order[i]] = 1;
    }
    for (int y = 0; y < labels.rows; ++y) {
        const int *l = labels.ptr<int>(y);
        int32_t *o = out.ptr<int32_t>(y);
        for (int x = 0; x < labels.cols; ++x) o[x] = keep[l[x]];
    }
}

}  // namespace talmo
