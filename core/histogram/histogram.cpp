#include "histogram/histogram.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

namespace {

// (An infinite value with one bin, whose scale is 0, gives a NaN position:
// the first bin, as every other value.)
inline int BinOf(double v, double lo, double scale, int bins) {
    const double k = std::floor((v - lo) * scale + 0.5);
    return !(k > 0) ? 0 : k >= bins - 1 ? bins - 1 : int(k);
}

// Counts per piece of the array, summed at the end: no shared counter.
template <typename Count>
void Pieces(size_t n, size_t width, std::vector<double> *total, Count count) {
    constexpr size_t kPiece = size_t(1) << 18;
    const int pieces = int(std::max<size_t>(1, (n + kPiece - 1) / kPiece));
    std::mutex lock;
    cv::parallel_for_(cv::Range(0, pieces), [&](const cv::Range &r) {
        std::vector<uint32_t> local(width, 0);
        count(std::min(n, size_t(r.start) * kPiece), std::min(n, size_t(r.end) * kPiece), local.data());
        std::lock_guard<std::mutex> hold(lock);
        for (size_t i = 0; i < width; ++i) (*total)[i] += local[i];
    });
}

// 8- and 16-bit values: how often each value occurs, then each value's bin.
template <typename T>
void ByValue(const T *x, size_t n, double lo, double scale, int bins, double *counts) {
    constexpr int first = std::numeric_limits<T>::min();
    constexpr size_t width = size_t(std::numeric_limits<T>::max() - first + 1);
    std::vector<double> per_value(width, 0.0);
    Pieces(n, width, &per_value, [=](size_t begin, size_t end, uint32_t *c) {
        for (size_t i = begin; i < end; ++i) ++c[int(x[i]) - first];
    });
    for (size_t v = 0; v < width; ++v)
        if (per_value[v] != 0) counts[BinOf(double(int(v) + first), lo, scale, bins)] += per_value[v];
}

template <typename T>
void ByFormula(const T *x, size_t n, double lo, double scale, int bins, double *counts) {
    std::vector<double> total(size_t(bins), 0.0);
    Pieces(n, size_t(bins), &total, [=](size_t begin, size_t end, uint32_t *c) {
        for (size_t i = begin; i < end; ++i) {
            const double v = double(x[i]);
            if (!std::isnan(v)) ++c[BinOf(v, lo, scale, bins)];
        }
    });
    for (int b = 0; b < bins; ++b) counts[b] += total[size_t(b)];
}

template <typename T>
void Count(const void *data, size_t n, double lo, double hi, int bins, double *counts) {
    const T *x = static_cast<const T *>(data);
    const double scale = bins > 1 ? double(bins - 1) / (hi - lo) : 0.0;
    if constexpr (std::is_integral<T>::value && sizeof(T) <= 2)
        ByValue(x, n, lo, scale, bins, counts);
    else
        ByFormula(x, n, lo, scale, bins, counts);
}

}  // namespace

void CountBins(ElemType type, const void *data, size_t n, double lo, double hi, int bins, double *counts) {
    std::fill(counts, counts + bins, 0.0);
    switch (type) {
        case ElemType::UInt8: Count<uint8_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::Int8: Count<int8_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::UInt16: Count<uint16_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::Int16: Count<int16_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::UInt32: Count<uint32_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::Int32: Count<int32_t>(data, n, lo, hi, bins, counts); break;
        case ElemType::Double: Count<double>(data, n, lo, hi, bins, counts); break;
    }
}

}  // namespace talmo
