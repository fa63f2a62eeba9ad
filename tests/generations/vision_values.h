// Reading result matrices, for the detection and tracking suites (images go
// to the host through mat_values.h).
#ifndef TALMO_VISION_VALUES_H
#define TALMO_VISION_VALUES_H

#include <vector>

#include "host_driver.hpp"
#include "mat_values.h"

namespace vision {

// A result matrix's rows, as they read.
inline std::vector<std::vector<double>> rows_of(const host::Value &v) {
    std::vector<std::vector<double>> out(v.rows, std::vector<double>(v.cols));
    for (int r = 0; r < v.rows; ++r)
        for (int c = 0; c < v.cols; ++c) out[r][c] = v.at(r + size_t(c) * v.rows);
    return out;
}

}  // namespace vision

#endif
