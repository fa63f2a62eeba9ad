#include "morphology/extrema.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "morphology/reconstruct.hpp"

namespace talmo {

namespace {

template <typename T>
bool Exceeds(T a, T b, bool max) { return max ? a > b : a < b; }

// A pixel is first a candidate when no neighbour beats it; then every pixel
// that is not one tells the pixels of its own value around it, and they
// tell theirs: a plateau is an extremum only if none of it was beaten.
template <typename T>
void Extrema(const cv::Mat &im, int conn, bool max, cv::Mat &out) {
    const int rows = im.rows, cols = im.cols;
    const T *v = im.ptr<T>();
    int32_t *o = out.ptr<int32_t>();
    const int dy8[8] = {-1, -1, -1, 0, 0, 1, 1, 1}, dx8[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int dy4[4] = {-1, 0, 0, 1}, dx4[4] = {0, -1, 1, 0};
    const int *dy = conn == 8 ? dy8 : dy4, *dx = conn == 8 ? dx8 : dx4;
    std::vector<size_t> queue;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const size_t p = size_t(y) * cols + x;
            const T c = v[p];
            bool beaten = c != c;   // NaN
            for (int k = 0; k < conn && !beaten; ++k) {
                const int yy = y + dy[k], xx = x + dx[k];
                if (yy >= 0 && yy < rows && xx >= 0 && xx < cols) beaten = Exceeds(v[size_t(yy) * cols + xx], c, max);
            }
            o[p] = !beaten;
            if (beaten) queue.push_back(p);
        }
    }
    while (!queue.empty()) {
        const size_t p = queue.back();
        queue.pop_back();
        const int y = int(p / cols), x = int(p % cols);
        const T c = v[p];
        for (int k = 0; k < conn; ++k) {
            const int yy = y + dy[k], xx = x + dx[k];
            if (yy < 0 || yy >= rows || xx < 0 || xx >= cols) continue;
            const size_t q = size_t(yy) * cols + xx;
            if (o[q] && v[q] == c) {
                o[q] = 0;
                queue.push_back(q);
            }
        }
    }
}

// The same on OpenCV's 3 x 3 dilation (or erosion): the candidates are the
// pixels equal to the extreme of their neighbourhood, usually few, and only
// they are visited again.  (No NaN: OpenCV's extremes do not say what a NaN
// gives.)
template <typename T>
void ExtremaByFilter(const cv::Mat &im, int conn, bool max, cv::Mat &out) {
    const int rows = im.rows, cols = im.cols;
    cv::Mat k = conn == 8 ? cv::Mat::ones(3, 3, CV_8U) : cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
    cv::Mat ext, cand;
    const double lo = im.depth() == CV_16S ? -32768 : im.depth() == CV_64F ? -HUGE_VAL : 0;
    const double hi = im.depth() == CV_8U ? 255 : im.depth() == CV_16U ? 65535 : im.depth() == CV_16S ? 32767 : HUGE_VAL;
    if (max) cv::dilate(im, ext, k, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(lo));
    else cv::erode(im, ext, k, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(hi));
    cv::compare(im, ext, cand, cv::CMP_EQ);
    const int dy8[8] = {-1, -1, -1, 0, 0, 1, 1, 1}, dx8[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int dy4[4] = {-1, 0, 0, 1}, dx4[4] = {0, -1, 1, 0};
    const int *dy = conn == 8 ? dy8 : dy4, *dx = conn == 8 ? dx8 : dx4;
    const T *v = im.ptr<T>();
    uchar *c = cand.ptr<uchar>();
    std::vector<size_t> queue;
    // a candidate beside a pixel of its value that is not one is on a
    // plateau that something beats
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const size_t p = size_t(y) * cols + x;
            if (!c[p]) continue;
            for (int j = 0; j < conn; ++j) {
                const int yy = y + dy[j], xx = x + dx[j];
                if (yy < 0 || yy >= rows || xx < 0 || xx >= cols) continue;
                const size_t q = size_t(yy) * cols + xx;
                if (!c[q] && v[q] == v[p]) {
                    c[p] = 0;
                    queue.push_back(p);
                    break;
                }
            }
        }
    }
    while (!queue.empty()) {
        const size_t p = queue.back();
        queue.pop_back();
        const int y = int(p / cols), x = int(p % cols);
        for (int j = 0; j < conn; ++j) {
            const int yy = y + dy[j], xx = x + dx[j];
            if (yy < 0 || yy >= rows || xx < 0 || xx >= cols) continue;
            const size_t q = size_t(yy) * cols + xx;
            if (c[q] && v[q] == v[p]) {
                c[q] = 0;
                queue.push_back(q);
            }
        }
    }
    int32_t *o = out.ptr<int32_t>();
    const size_t n = size_t(rows) * cols;
    for (size_t i = 0; i < n; ++i) o[i] = c[i] != 0;
}

bool HasNaN(const cv::Mat &im) {
    const double *d = im.ptr<double>();
    const size_t n = im.total();
    for (size_t i = 0; i < n; ++i)
        if (std::isnan(d[i])) return true;
    return false;
}

double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// MATLAB's imcomplement of one value of the class.
double Complement(double v, int depth) {
    switch (depth) {
        case CV_8U: return 255 - v;
        case CV_16U: return 65535 - v;
        case CV_16S: return -1 - v;
        default: return 1 - v;
    }
}

// im - h in the class: rounded and saturated for an integer class.
template <typename T>
void Marker(const cv::Mat &im, double h, bool max, cv::Mat &m) {
    const int depth = im.depth();
    const bool integer = depth != CV_64F;
    const double lo = depth == CV_16S ? -32768 : 0;
    const double hi = depth == CV_8U ? 255 : depth == CV_16U ? 65535 : 32767;
    m.create(im.size(), im.type());
    const size_t n = im.total();
    const T *s = im.ptr<T>();
    T *d = m.ptr<T>();
    for (size_t i = 0; i < n; ++i) {
        if (!integer) {
            // the erosion's marker is im + h itself: complementing a double
            // twice would only add rounding
            d[i] = T(max ? double(s[i]) - h : double(s[i]) + h);
            continue;
        }
        double c = max ? double(s[i]) : Complement(double(s[i]), depth);
        c = RoundAway(c - h);
        c = c < lo ? lo : c > hi ? hi : c;
        d[i] = T(max ? c : Complement(c, depth));
    }
}

}  // namespace

void RegionalExtrema(const cv::Mat &im, int conn, bool max, cv::Mat &out) {
    CV_Assert(im.channels() == 1 && im.isContinuous() && (conn == 4 || conn == 8));
    out.create(im.size(), CV_32S);
    CV_Assert(out.isContinuous());
    if (im.empty()) return;
    switch (im.depth()) {
        case CV_8U: ExtremaByFilter<uchar>(im, conn, max, out); break;
        case CV_16U: ExtremaByFilter<ushort>(im, conn, max, out); break;
        case CV_16S: ExtremaByFilter<short>(im, conn, max, out); break;
        case CV_32S: {
            cv::Mat b;
            im.convertTo(b, CV_8U);   // a logical's 0/1
            ExtremaByFilter<uchar>(b, conn, max, out);
            break;
        }
        case CV_64F:
            if (HasNaN(im)) Extrema<double>(im, conn, max, out);
            else ExtremaByFilter<double>(im, conn, max, out);
            break;
        default: CV_Error(cv::Error::StsUnsupportedFormat, "unsupported element type");
    }
}

void HTransform(const cv::Mat &im, double h, int conn, bool max, cv::Mat &out) {
    CV_Assert(im.channels() == 1 && im.isContinuous() && (conn == 4 || conn == 8));
    switch (im.depth()) {
        case CV_8U: Marker<uchar>(im, h, max, out); break;
        case CV_16U: Marker<ushort>(im, h, max, out); break;
        case CV_16S: Marker<short>(im, h, max, out); break;
        case CV_64F: Marker<double>(im, h, max, out); break;
        default: CV_Error(cv::Error::StsUnsupportedFormat, "unsupported element type");
    }
    if (!im.empty()) Reconstruct(out, im, conn, !max);
}

}  // namespace talmo
