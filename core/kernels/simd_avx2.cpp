// The kernels for avx2 (flags in CMakeLists.txt).
#define TALMO_ISA avx2
#define TALMO_ISA_NAME "avx2"
#include "simd_kernels.inc"
