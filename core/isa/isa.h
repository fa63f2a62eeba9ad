// The one choice of instruction set for every kernel of the core: the widest
// level this processor has, asked once.  TALMO_SIMD=avx2 or TALMO_SIMD=baseline
// in the environment narrows it, so that the tests can run each level's code
// on a processor that has them all (the results must not differ).
#ifndef TALMO_CORE_ISA_H
#define TALMO_CORE_ISA_H

namespace talmo {

// baseline: x86-64's SSE2; avx2: AVX2 and FMA; avx512: AVX-512 F, BW, DQ and
// VL beside those.
enum class Isa { baseline = 0, avx2 = 1, avx512 = 2 };

Isa IsaLevel();
const char *IsaName(Isa level);

}  // namespace talmo

#endif
