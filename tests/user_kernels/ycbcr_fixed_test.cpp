// The fixed-point uint8 YCbCr kernels against the double kernel they replace,
// on every RGB (and every YCbCr) triple, for each instruction set this
// processor runs: the bytes must be the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simd_kernels.hpp"
#include "src/ycbcr.hpp"

namespace talmo_user {
namespace avx512 { extern const Kernels kKernels; }
namespace avx2 { extern const Kernels kKernels; }
namespace baseline { extern const Kernels kKernels; }
}  // namespace talmo_user

using namespace talmo_user;

namespace {

std::vector<const Kernels *> Versions() {
    __builtin_cpu_init();
    std::vector<const Kernels *> v{&baseline::kKernels};
    if (__builtin_cpu_supports("avx2")) v.push_back(&avx2::kKernels);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
        v.push_back(&avx512::kKernels);
    return v;
}

// Three planes holding every triple once: x0 varies fastest.
struct Planes {
    static constexpr size_t n = size_t(1) << 24;
    std::vector<uint8_t> p[3];
    Planes() {
        for (auto &q : p) q.resize(n);
        for (size_t i = 0; i < n; ++i) {
            p[0][i] = uint8_t(i);
            p[1][i] = uint8_t(i >> 8);
            p[2][i] = uint8_t(i >> 16);
        }
    }
};

TEST(YccFixed, EveryTripleAsTheDoubleKernel) {
    const Planes all;
    struct Case {
        const char *name;
        Affine a;
    };
    const Case cases[] = {{"rgb2ycbcr", YccForward(YccScale::UInt8)}, {"ycbcr2rgb", YccInverse(YccScale::UInt8)}};
    for (const Case &c : cases) {
        const FixedAffine f = FixedAffineOf(c.a.t, c.a.offset);
        // The shift leaves room for the samples' precision (else nearly every
        // pixel would go through the double path).
        EXPECT_GE(f.shift, 20) << c.name;
        EXPECT_LT(f.window, uint32_t(1) << (f.shift - 10)) << c.name;
        for (const Kernels *k : Versions()) {
            std::vector<uint8_t> want[3], got[3];
            for (int p = 0; p < 3; ++p) {
                want[p].assign(Planes::n, 0);
                got[p].assign(Planes::n, 0);
            }
            const uint8_t *in[3] = {all.p[0].data(), all.p[1].data(), all.p[2].data()};
            uint8_t *w[3] = {want[0].data(), want[1].data(), want[2].data()};
            uint8_t *g[3] = {got[0].data(), got[1].data(), got[2].data()};
            k->affine_u8(in, w, c.a.t, c.a.offset, Planes::n);
            k->affine_u8_fixed(in, g, f, Planes::n);
            for (int p = 0; p < 3; ++p) {
                size_t differ = 0, first = 0;
                for (size_t i = 0; i < Planes::n; ++i)
                    if (got[p][i] != want[p][i] && differ++ == 0) first = i;
                EXPECT_EQ(differ, 0u) << c.name << " " << k->name << " plane " << p << ": first at (" << (first & 255)
                                      << ", " << ((first >> 8) & 255) << ", " << (first >> 16) << ")";
            }
            // A run that starts and ends inside a block, written nowhere else.
            constexpr size_t b = 1000003, m = 5000;
            for (int p = 0; p < 3; ++p) got[p].assign(Planes::n, 7);
            const uint8_t *in_run[3] = {in[0] + b, in[1] + b, in[2] + b};
            uint8_t *g_run[3] = {g[0] + b, g[1] + b, g[2] + b};
            k->affine_u8_fixed(in_run, g_run, f, m);
            for (int p = 0; p < 3; ++p) {
                EXPECT_TRUE(std::equal(want[p].begin() + b, want[p].begin() + b + m, got[p].begin() + b))
                    << c.name << " " << k->name << " run, plane " << p;
                EXPECT_EQ(got[p][b - 1], 7);
                EXPECT_EQ(got[p][b + m], 7);
            }
        }
    }
}

}  // namespace
