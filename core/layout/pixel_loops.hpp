// Element-wise loops over whole images, split across OpenCV's worker threads
// (the pool cv2 itself uses) in runs long enough to be worth a task.
#ifndef TALMO_CORE_PIXEL_LOOPS_HPP
#define TALMO_CORE_PIXEL_LOOPS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <opencv2/core.hpp>

namespace talmo {

// Calls body(begin, end) over [0, n) in pieces.
template <typename Body>
void ParallelRuns(size_t n, Body body) {
    constexpr size_t kRun = size_t(1) << 16;
    if (n <= 2 * kRun) {
        body(size_t(0), n);
        return;
    }
    const int pieces = int((n + kRun - 1) / kRun);
    cv::parallel_for_(cv::Range(0, pieces), [&](const cv::Range &r) {
        body(size_t(r.start) * kRun, std::min(n, size_t(r.end) * kRun));
    });
}

// MATLAB's conversion of a real value to an integer class: rounded to the
// nearest, halves away from zero, saturated (NaN gives 0).
template <typename T>
inline T RoundSaturate(double v) {
    constexpr double lo = double(std::numeric_limits<T>::min());
    constexpr double hi = double(std::numeric_limits<T>::max());
    if (!(v > lo)) return v <= lo ? std::numeric_limits<T>::min() : T(0);
    if (v >= hi) return std::numeric_limits<T>::max();
    // Truncation after adding a half toward the sign: halves away from zero.
    return T(int64_t(v < 0 ? v - 0.5 : v + 0.5));
}

}  // namespace talmo

#endif
