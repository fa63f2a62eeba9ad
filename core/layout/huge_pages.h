// Image-sized buffers that are about to be written whole: asking the kernel for
// huge pages makes filling them take one page fault per 2 MiB instead of one per
// 4 KiB, which for a fresh 4K colour image is most of the cost of the copy.
#ifndef TALMO_HUGE_PAGES_H
#define TALMO_HUGE_PAGES_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace talmo {

inline void AdviseHugePages(void *data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (!data || bytes < 2 * kHuge) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    // Only advice: where the kernel refuses, the buffer works as before.
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace talmo

#endif
