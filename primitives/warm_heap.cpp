// A warm heap for image-sized buffers, set once when the library loads.
//
// Each call makes and frees several buffers of an image's size: the working
// images, OpenCV's own temporaries (inside its worker threads too), and the
// host's result.  With glibc's defaults a freed buffer of a few MB at the top
// of the heap is given back to the system at once, and one above the dynamic
// mmap threshold is unmapped, so the next call faults every page in again:
// about 6500 faults (25 MB) for each read of a 4K colour JPEG.  Keeping freed
// memory up to kTrimBytes lets the next call reuse the same pages.  Blocks
// are not mapped on their own either: glibc caps the mmap threshold at 32 MB,
// below a 1080p colour image in double (48 MB), and a mapped block is zeroed
// by the kernel on every call (three quarters of rgb2hsv's time on such an
// image).  Served from the heap, a block freed below live ones stays with the
// process until it is reused or trimmed.  A cache of our own buffers would
// not reach OpenCV's temporaries nor the host's result.
//
// Settings the user gave glibc (environment) are left as they are.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// glibc refuses larger mmap thresholds (HEAP_MAX_SIZE / 2 on 64-bit systems).
constexpr int kMmapThreshold = 32 << 20;
// Freed heap kept for the next call: several 4K colour images.
constexpr int kTrimBytes = 256 << 20;

bool UserTunedMalloc() {
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") || std::getenv("MALLOC_MMAP_THRESHOLD_") ||
        std::getenv("MALLOC_MMAP_MAX_") || std::getenv("MALLOC_TOP_PAD_"))
        return true;
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && (std::strstr(tunables, "malloc.trim_threshold") || std::strstr(tunables, "malloc.mmap_threshold") ||
                        std::strstr(tunables, "malloc.mmap_max"));
}

struct WarmHeap {
    WarmHeap() {
        if (UserTunedMalloc()) return;
        // Only advice to the allocator: a refusal leaves glibc's defaults.
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, kTrimBytes);
    }
} warm_heap;

}  // namespace
