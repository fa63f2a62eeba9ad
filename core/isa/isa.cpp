#include "isa/isa.h"

#include <cstdlib>
#include <cstring>

namespace talmo {

namespace {

Isa Detected() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();  // the answer may be wanted before libgcc's own constructor ran
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
        return Isa::avx512;
    return avx2 ? Isa::avx2 : Isa::baseline;
#else
    return Isa::baseline;
#endif
}

}  // namespace

Isa IsaLevel() {
    static const Isa level = [] {
        const Isa have = Detected();
        const char *asked = std::getenv("TALMO_SIMD");
        if (asked && std::strcmp(asked, "baseline") == 0) return Isa::baseline;
        if (asked && std::strcmp(asked, "avx2") == 0 && have >= Isa::avx2) return Isa::avx2;
        return have;
    }();
    return level;
}

const char *IsaName(Isa level) {
    switch (level) {
    case Isa::avx512: return "avx512";
    case Isa::avx2: return "avx2";
    default: return "baseline";
    }
}

}  // namespace talmo
