// The kernels for avx512 (flags in CMakeLists.txt).
#define TALMO_ISA avx512
#define TALMO_ISA_NAME "avx512"
#include "simd_kernels.inc"
