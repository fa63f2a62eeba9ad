#include "kernels/simd_kernels.hpp"

#include "isa/isa.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace talmo {

namespace avx512 { extern const Kernels kKernels; }
namespace avx2 { extern const Kernels kKernels; }
namespace baseline { extern const Kernels kKernels; }

const Kernels &Simd() {
    static const Kernels &chosen = [] () -> const Kernels & {
        switch (talmo::IsaLevel()) {
        case talmo::Isa::avx512: return avx512::kKernels;
        case talmo::Isa::avx2: return avx2::kKernels;
        default: return baseline::kKernels;
        }
    }();
    return chosen;
}

// The largest shift whose sums cannot leave int32 for any uint8 input; the
// window is the largest error of the rounded weights over the input cube (the
// error is linear in the samples: largest at a corner) and two units more,
// which covers the double kernel's own rounding (far below one unit).
FixedAffine FixedAffineOf(const double t[3][3], const double offset[3]) {
    FixedAffine f;
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < 3; ++j) f.t[c][j] = t[c][j];
        f.offset[c] = offset[c];
    }
    for (int shift = 24;; --shift) {
        const double scale = std::ldexp(1.0, shift);
        bool fits = true;
        double worst = 0;
        for (int c = 0; c < 3; ++c) {
            double bound = 0, hi = 0, lo = 0;
            for (int j = 0; j < 3; ++j) {
                const double exact = t[c][j] * scale, w = std::nearbyint(exact), d = w - exact;
                bound += std::fabs(w) * 255;
                hi += std::max(d, 0.0) * 255;
                lo += std::min(d, 0.0) * 255;
                f.w[c][j] = int32_t(std::clamp(w, -1e9, 1e9));
            }
            const double exact = (offset[c] + 0.5) * scale, o = std::nearbyint(exact), d = o - exact;
            bound += std::fabs(o);
            f.o[c] = int32_t(std::clamp(o, -1e9, 1e9));
            fits = fits && bound < 2147483647.0;
            worst = std::max({worst, hi + d, -(lo + d)});
        }
        if (fits || shift == 0) {
            f.shift = shift;
            f.window = uint32_t(std::min(std::ceil(worst), 1e9)) + 2;
            return f;
        }
    }
}

const FixedAffine &GreyFixedAffine() {
    static const FixedAffine f = [] {
        const double t[3][3] = {{kGreyR, kGreyG, kGreyB}, {kGreyR, kGreyG, kGreyB}, {kGreyR, kGreyG, kGreyB}};
        const double offset[3] = {0, 0, 0};
        return FixedAffineOf(t, offset);
    }();
    return f;
}

}  // namespace talmo
