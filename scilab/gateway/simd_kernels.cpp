/*
 * Chooses one of three kernel tables from the processor's features, unless TALMO_SIMD narrows it,
 * and returns that same table on each call.
 */
#include "simd_kernels.hpp"

#include <cstdlib>
#include <cstring>

namespace talmo_user {

namespace avx512 { extern const Kernels kKernels; }
namespace avx2 { extern const Kernels kKernels; }
namespace baseline { extern const Kernels kKernels; }

const Kernels &Simd() {
    // Runs on the first call only; later changes to TALMO_SIMD have no effect.
    static const Kernels &chosen = [] () -> const Kernels & {
        __builtin_cpu_init();
        // TALMO_SIMD=avx2 or baseline takes a narrower set (the tests run
        // every version; the results must not differ).
        const char *asked = std::getenv("TALMO_SIMD");
        if (asked && std::strcmp(asked, "baseline") == 0) return baseline::kKernels;
        // Without AVX2 the request falls through to the automatic choice, as unknown values do.
        if (asked && std::strcmp(asked, "avx2") == 0 && __builtin_cpu_supports("avx2")) return avx2::kKernels;
        // One missing subset, say avx512vl, rules this table out.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
            return avx512::kKernels;
        if (__builtin_cpu_supports("avx2")) return avx2::kKernels;
        return baseline::kKernels;
    }();
    return chosen;
}

}  // namespace talmo_user
