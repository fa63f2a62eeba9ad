// MATLAB's edge detectors.  Integer images are worked in single precision and
// double images in double, as MATLAB does after im2single.
#include "edge_detect.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "huge_pages.h"

namespace talmo_user {

namespace {

// A working image, on huge pages where the kernel grants them: these buffers
// are fresh each call, and their page faults would cost as much as the work.
cv::Mat Scratch(int rows, int cols, int type, bool zero = false) {
    cv::Mat m(rows, cols, type);
    talmo_bridge::AdviseHugePages(m.data, m.total() * m.elemSize());
    if (zero) m.setTo(0);
    return m;
}

// Row stripes big enough to be worth a task of OpenCV's pool.
template <typename Body>
void ForRowStripes(int rows, int cols, Body body, int min_rows = 1) {
    const int per = std::max(min_rows, (1 << 15) / std::max(cols, 1));
    const int stripes = (rows + per - 1) / per;
    if (stripes <= 1) {
        body(0, rows);
        return;
    }
    cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range &r) {
        body(r.start * per, std::min(rows, r.end * per));
    });
}

template <typename In>
cv::Mat ScaleByTable(const cv::Mat &im, int levels, int offset, double top) {
    std::vector<float> table(static_cast<size_t>(levels));
    for (int v = 0; v < levels; ++v) table[size_t(v)] = float(v) / float(top);
    cv::Mat out = Scratch(im.rows, im.cols, CV_32F);
    ForRowStripes(im.rows, im.cols, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const In *src = im.ptr<In>(r);
            float *dst = out.ptr<float>(r);
            for (int c = 0; c < im.cols; ++c) dst[c] = table[size_t(int(src[c]) + offset)];
        }
    });
    return out;
}

// --- gradient operators ------------------------------------------------------

// Bits of the thinning's direction tests, one byte per pixel.
constexpr uint8_t kAcrossColumns = 1, kAcrossRows = 2;

// The unit of an integer class: the gradient is worked on the stored values,
// exactly, and scaled once, so that equal gradients compare equal.
double ClassUnit(int depth) {
    switch (depth) {
        case CV_8U: return 255;
        case CV_16U: case CV_16S: return 65535;
        default: return 1;
    }
}

// Acc: float where every sum and square of the stored values is exact in it
// (uint8: at most 2 (4 * 255)^2 < 2^24), double otherwise.
template <typename In, typename Acc>
cv::Mat GradientEdgesT(const cv::Mat &a, GradientKernel kernel, double threshold, EdgeDirection direction,
                       bool thinning, double *used) {
    const int m = a.rows, n = a.cols;
    const Acc kx = direction == EdgeDirection::Horizontal ? 0 : 1;
    const Acc ky = direction == EdgeDirection::Vertical ? 0 : 1;
    // fspecial's kernels (1 2 1 or 1 1 1 across), then MATLAB's division by
    // their sum of absolute values (8 or 6) and the class's unit.
    const Acc middle = kernel == GradientKernel::Sobel ? 2 : 1;
    const double unit = (kernel == GradientKernel::Sobel ? 8 : 6) * ClassUnit(a.depth());
    const Acc tol = Acc(100 * DBL_EPSILON * unit);

    cv::Mat b = Scratch(m, n, cv::DataType<Acc>::type);  // squared magnitude, in stored units
    cv::Mat dirs = Scratch(m, n, CV_8U);
    std::vector<double> row_sums(static_cast<size_t>(m), 0.0);
    ForRowStripes(m, n, [&](int r0, int r1) {
        // Per row: the columns smoothed down (for x) and differenced down (for
        // y), with the first and last repeated on either side (replicated borders).
        std::vector<Acc> smooth(size_t(n) + 2), diff(size_t(n) + 2);
        for (int r = r0; r < r1; ++r) {
            const In *up = a.ptr<In>(std::max(r - 1, 0));
            const In *mid = a.ptr<In>(r);
            const In *down = a.ptr<In>(std::min(r + 1, m - 1));
            Acc *s = smooth.data() + 1, *d = diff.data() + 1;
            for (int c = 0; c < n; ++c) {
                s[c] = Acc(up[c]) + middle * Acc(mid[c]) + Acc(down[c]);
                d[c] = Acc(up[c]) - Acc(down[c]);
            }
            s[-1] = s[0], s[n] = s[n - 1], d[-1] = d[0], d[n] = d[n - 1];
            Acc *br = b.ptr<Acc>(r);
            uint8_t *dr = dirs.ptr<uint8_t>(r);
            for (int c = 0; c < n; ++c) {
                const Acc gx = s[c - 1] - s[c + 1];
                const Acc gy = d[c - 1] + middle * d[c] + d[c + 1];
                br[c] = kx * gx * gx + ky * gy * gy;
                const Acc ax = std::fabs(gx), ay = std::fabs(gy);
                dr[c] = uint8_t((ax >= kx * ay - tol) * kAcrossColumns + (ay >= ky * ax - tol) * kAcrossRows);
            }
            // (apart, so that the loop above vectorises: a sum in order does not)
            double sum = 0;
            for (int c = 0; c < n; ++c) sum += double(br[c]);
            row_sums[size_t(r)] = sum;
        }
    });

    double cutoff;  // in stored units
    if (threshold < 0) {
        // Four times the mean squared magnitude: roughly proportional to the
        // image's signal-to-noise ratio.
        double total = 0;
        for (double s : row_sums) total += s;
        cutoff = 4 * total / (double(m) * double(n));
        *used = std::sqrt(cutoff) / unit;
    } else {
        cutoff = threshold * threshold * unit * unit;
        *used = threshold;
    }

    cv::Mat e = Scratch(m, n, CV_32S, true);
    if (!thinning) {
        ForRowStripes(m, n, [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const Acc *br = b.ptr<Acc>(r);
                int32_t *er = e.ptr<int32_t>(r);
                for (int c = 0; c < n; ++c) er[c] = double(br[c]) > cutoff;
            }
        });
        return e;
    }
    // A pixel stays where it is a maximum across the edge: left and right of
    // it when the gradient runs along the rows, above and below otherwise.
    // Ties keep the later pixel; the outermost rows and columns are never edges.
    ForRowStripes(m, n, [&](int r0, int r1) {
        for (int r = std::max(r0, 1); r < std::min(r1, m - 1); ++r) {
            const Acc *up = b.ptr<Acc>(r - 1), *mid = b.ptr<Acc>(r), *down = b.ptr<Acc>(r + 1);
            const uint8_t *dr = dirs.ptr<uint8_t>(r);
            int32_t *er = e.ptr<int32_t>(r);
            for (int c = 1; c < n - 1; ++c) {
                const Acc v = mid[c];
                if (!(double(v) > cutoff)) continue;
                const bool across_columns = (dr[c] & kAcrossColumns) && mid[c - 1] <= v && v > mid[c + 1];
                const bool across_rows = (dr[c] & kAcrossRows) && up[c] <= v && v > down[c];
                er[c] = across_columns || across_rows;
            }
        }
    });
    return e;
}

// --- Canny ---------------------------------------------------------------------

// Correlation with MATLAB's convolution of an even-length kernel: the kernel
// reversed, anchored where conv2's "same" part puts it.
cv::Mat Reversed(const cv::Mat &k) {
    cv::Mat r;
    cv::flip(k, r, 1);
    return r;
}

template <typename T>
void SeparableFilter(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kx, const cv::Mat &ky) {
    const cv::Point anchor(kx.cols - 1 - kx.cols / 2, ky.cols - 1 - ky.cols / 2);
    dst = Scratch(src.rows, src.cols, src.type());
    // Stripes of a shared image: each reads its neighbours' rows, so the
    // result is the whole image's, replicated only at the image's own border.
    // Each stripe filters along its rows the rows it needs above and below:
    // tall stripes keep that repeated work small.
    ForRowStripes(src.rows, src.cols, [&](int r0, int r1) {
        cv::Mat out = dst.rowRange(r0, r1);
        cv::sepFilter2D(src.rowRange(r0, r1), out, src.depth(), kx, ky.t(), anchor, 0, cv::BORDER_REPLICATE);
    }, 8 * ky.cols);
}

template <typename T>
cv::Mat CannyEdgesT(const cv::Mat &a, double low, double high, double sigma, double used[2]) {
    const int m = a.rows, n = a.cols;
    cv::Mat gauss64, deriv64, gauss, deriv;
    CannyKernels(sigma, &gauss64, &deriv64);
    gauss64.convertTo(gauss, cv::DataType<T>::type);
    deriv64.convertTo(deriv, cv::DataType<T>::type);
    const cv::Mat gauss_r = Reversed(gauss), deriv_r = Reversed(deriv);

    // The smoothed gradient: across the columns for x, down the rows for y.
    cv::Mat gx, gy;
    SeparableFilter<T>(a, gx, deriv_r, gauss_r);
    SeparableFilter<T>(a, gy, gauss_r, deriv_r);

    cv::Mat mag = Scratch(m, n, cv::DataType<T>::type);
    std::vector<T> row_max(static_cast<size_t>(m), T(0));
    ForRowStripes(m, n, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const T *x = gx.ptr<T>(r), *y = gy.ptr<T>(r);
            T *g = mag.ptr<T>(r);
            // hypot's care for overflow is not needed here; the sum of
            // squares in double keeps its rounding
            for (int c = 0; c < n; ++c) g[c] = T(std::sqrt(double(x[c]) * double(x[c]) + double(y[c]) * double(y[c])));
            // (apart, so that the loop above vectorises)
            double top = 0;
            cv::minMaxLoc(mag.row(r), nullptr, &top);
            row_max[size_t(r)] = T(top);
        }
    });
    const T top = m > 0 ? *std::max_element(row_max.begin(), row_max.end()) : T(0);
    // Normalised, and counted in 64 bins over [0, 1] as imhist makes them.
    std::vector<double> counts(64, 0.0);
    std::mutex counts_lock;
    ForRowStripes(m, n, [&](int r0, int r1) {
        double local[64] = {0};
        for (int r = r0; r < r1; ++r) {
            T *g = mag.ptr<T>(r);
            if (top > 0)
                for (int c = 0; c < n; ++c) g[c] /= top;
            for (int c = 0; c < n; ++c) local[std::min(63, int(double(g[c]) * 63 + 0.5))] += 1;
        }
        std::lock_guard<std::mutex> hold(counts_lock);
        for (int k = 0; k < 64; ++k) counts[size_t(k)] += local[k];
    });

    if (low < 0 && high < 0) {
        // high where 70% of the pixels lie below (the bin number over 64, as
        // MATLAB takes it)
        const double limit = 0.7 * double(m) * double(n);
        double run = 0;
        int k = 0;
        while (k < 63 && run + counts[size_t(k)] <= limit) run += counts[size_t(k++)];
        high = double(k + 1) / 64;
        low = 0.4 * high;
    } else if (low < 0) {
        low = 0.4 * high;
    }
    used[0] = low;
    used[1] = high;

    // Non-maximum suppression: the magnitude must not be below either of its
    // two neighbours along the gradient, interpolated between the two pixels
    // the gradient passes; outermost rows and columns are never edges.
    cv::Mat weak = Scratch(m, n, CV_8U, true);
    ForRowStripes(m, n, [&](int r0, int r1) {
        for (int r = std::max(r0, 1); r < std::min(r1, m - 1); ++r) {
            const T *up = mag.ptr<T>(r - 1), *mid = mag.ptr<T>(r), *down = mag.ptr<T>(r + 1);
            const T *xr = gx.ptr<T>(r), *yr = gy.ptr<T>(r);
            uint8_t *w = weak.ptr<uint8_t>(r);
            for (int c = 1; c < n - 1; ++c) {
                const T g = mid[c];
                if (!(double(g) > low)) continue;
                const T ix = xr[c], iy = yr[c];
                bool peak = false;
                if ((iy <= 0 && ix > -iy) || (iy >= 0 && ix < -iy)) {
                    const T d = std::fabs(iy / ix);
                    const T g1 = mid[c + 1] * (1 - d) + up[c + 1] * d;
                    const T g2 = mid[c - 1] * (1 - d) + down[c - 1] * d;
                    peak = g >= g1 && g >= g2;
                }
                if (!peak && ((ix > 0 && -iy >= ix) || (ix < 0 && -iy <= ix))) {
                    const T d = std::fabs(ix / iy);
                    const T g1 = up[c] * (1 - d) + up[c + 1] * d;
                    const T g2 = down[c] * (1 - d) + down[c - 1] * d;
                    peak = g >= g1 && g >= g2;
                }
                if (!peak && ((ix <= 0 && ix > iy) || (ix >= 0 && ix < iy))) {
                    const T d = std::fabs(ix / iy);
                    const T g1 = up[c] * (1 - d) + up[c - 1] * d;
                    const T g2 = down[c] * (1 - d) + down[c + 1] * d;
                    peak = g >= g1 && g >= g2;
                }
                if (!peak && ((iy < 0 && ix <= iy) || (iy > 0 && ix >= iy))) {
                    const T d = std::fabs(iy / ix);
                    const T g1 = mid[c - 1] * (1 - d) + up[c - 1] * d;
                    const T g2 = mid[c + 1] * (1 - d) + down[c + 1] * d;
                    peak = g >= g1 && g >= g2;
                }
                w[c] = peak;
            }
        }
    });

    // Hysteresis: the 8-connected runs of weak pixels that hold a strong one,
    // followed from each strong pixel over a byte map (0 none, 1 weak, 2 edge;
    // weak pixels never lie on the outermost rows or columns, so no neighbour
    // index leaves the map).
    cv::Mat e = Scratch(m, n, CV_32S);
    uint8_t *label = weak.ptr<uint8_t>(0);
    const ptrdiff_t step = ptrdiff_t(weak.step[0]);
    const ptrdiff_t around[8] = {-step - 1, -step, -step + 1, -1, 1, step - 1, step, step + 1};
    std::vector<ptrdiff_t> stack;
    for (int r = 1; r < m - 1; ++r) {
        uint8_t *w = weak.ptr<uint8_t>(r);
        const T *g = mag.ptr<T>(r);
        for (int c = 1; c < n - 1; ++c) {
            if (w[c] != 1 || !(double(g[c]) > high)) continue;
            w[c] = 2;
            stack.push_back(ptrdiff_t(r) * step + c);
            while (!stack.empty()) {
                const ptrdiff_t p = stack.back();
                stack.pop_back();
                for (ptrdiff_t d : around) {
                    if (label[p + d] == 1) {
                        label[p + d] = 2;
                        stack.push_back(p + d);
                    }
                }
            }
        }
    }
    ForRowStripes(m, n, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const uint8_t *w = weak.ptr<uint8_t>(r);
            int32_t *er = e.ptr<int32_t>(r);
            for (int c = 0; c < n; ++c) er[c] = w[c] == 2;
        }
    });
    return e;
}

}  // namespace

cv::Mat UnitScale(const cv::Mat &im) {
    switch (im.depth()) {
        case CV_8U: return ScaleByTable<uint8_t>(im, 256, 0, 255.0);
        case CV_16U: return ScaleByTable<uint16_t>(im, 65536, 0, 65535.0);
        case CV_16S: return ScaleByTable<int16_t>(im, 65536, 32768, 65535.0);
        case CV_32S: {
            cv::Mat out;
            im.convertTo(out, CV_32F);
            return out;
        }
        default: return im;
    }
}

void CannyKernels(double sigma, cv::Mat *gauss, cv::Mat *deriv) {
    const int length = 8 * int(std::ceil(sigma));
    const double half = (length - 1) / 2.0;
    cv::Mat g(1, length, CV_64F), d(1, length, CV_64F);
    const double c = 1 / (std::sqrt(2 * CV_PI) * sigma);
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        const double x = i - half;
        g.at<double>(i) = c * std::exp(-(x * x) / (2 * sigma * sigma));
        sum += g.at<double>(i);
    }
    g /= sum;
    // The numerical gradient: central differences, one-sided at the ends.
    for (int i = 0; i < length; ++i) {
        const int lo = std::max(i - 1, 0), hi = std::min(i + 1, length - 1);
        d.at<double>(i) = (g.at<double>(hi) - g.at<double>(lo)) / double(hi - lo);
    }
    // Positive and negative lobes each summing to one: the kernel sums to zero.
    double pos = 0, neg = 0;
    for (int i = 0; i < length; ++i) (d.at<double>(i) > 0 ? pos : neg) += d.at<double>(i);
    for (int i = 0; i < length; ++i) {
        double &v = d.at<double>(i);
        if (v > 0) v /= pos;
        else if (v < 0) v /= std::fabs(neg);
    }
    *gauss = g;
    *deriv = d;
}

cv::Mat GradientEdges(const cv::Mat &im, GradientKernel kernel, double threshold, EdgeDirection direction,
                      bool thinning, double *used) {
    switch (im.depth()) {
        case CV_8U: return GradientEdgesT<uint8_t, float>(im, kernel, threshold, direction, thinning, used);
        case CV_16U: return GradientEdgesT<uint16_t, double>(im, kernel, threshold, direction, thinning, used);
        case CV_16S: return GradientEdgesT<int16_t, double>(im, kernel, threshold, direction, thinning, used);
        case CV_32S: return GradientEdgesT<int32_t, float>(im, kernel, threshold, direction, thinning, used);
        default: return GradientEdgesT<double, double>(im, kernel, threshold, direction, thinning, used);
    }
}

cv::Mat CannyEdges(const cv::Mat &unit, double low, double high, double sigma, double used[2]) {
    if (unit.depth() == CV_64F) return CannyEdgesT<double>(unit, low, high, sigma, used);
    return CannyEdgesT<float>(unit, low, high, sigma, used);
}

}  // namespace talmo_user
