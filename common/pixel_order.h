// The bridge's pixel reordering on plain buffers: host order (column-major,
// plane after plane) <-> image order (rows `step` bytes apart, channels side by
// side).  With `reverse`, host plane p is image channel N-1-p; without, plane k
// is channel k.  B is the element size in bytes.
#ifndef TALMO_PIXEL_ORDER_H
#define TALMO_PIXEL_ORDER_H

#include <cstddef>

namespace talmo_bridge {

void HostToImage(const void *host, void *image, int H, int W, int N, int B, size_t step, bool reverse);
void ImageToHost(const void *image, void *host, int H, int W, int N, int B, size_t step, bool reverse);

// Seconds spent in the two conversions since the library loaded, counted only
// when TALMO_PROFILE is set in the environment (0 otherwise): for benchmarks
// that split a call's time.
double ConversionSeconds();

}  // namespace talmo_bridge

#endif
