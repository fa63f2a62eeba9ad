// The kernels for x86-64 (flags in CMakeLists.txt).
#define TALMO_ISA baseline
#define TALMO_ISA_NAME "x86-64"
#include "simd_kernels.inc"
