// Whether a buffer of a size computed from the caller's numbers can be had,
// asked before anything is allocated: sizes come as doubles (a scale times a
// side, a user's [rows cols]), so that NaN, infinities, negatives and products
// beyond 64 bits are refused here instead of wrapping to a plausible size or
// reaching an allocator that crashes or corrupts the heap.  The bound is what
// this process may map: the address-space limit (ulimit -v) when one is set,
// and never more than the machine's memory, so that a result the machine
// cannot hold is refused rather than left to the out-of-memory killer.
#ifndef TALMO_SIZE_LIMITS_H
#define TALMO_SIZE_LIMITS_H

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace talmo {

// The most bytes that the buffers of one call may take together.
inline double AllocationBound() {
    double bound = 9007199254740992.0;  // 2^53: a count still exact in a double
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0) bound = double(pages) * double(page);
    struct rlimit as;
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY && double(as.rlim_cur) < bound)
        bound = double(as.rlim_cur);
    return bound;
}

// The bytes of the product of `factors` (element counts, sides, the element
// size), or -1 when a factor is not a finite number >= 0 or the product is
// beyond 2^53.
inline double ProductBytes(std::initializer_list<double> factors) {
    double bytes = 1;
    for (double f : factors) {
        if (!(f >= 0) || !std::isfinite(f)) return -1;
        bytes *= f;
        if (bytes > 9007199254740992.0) return -1;
    }
    return bytes;
}

// True when `bytes` (a sum of ProductBytes, -1 for a refused one) can be had.
inline bool FitsInMemory(double bytes) { return bytes >= 0 && bytes <= AllocationBound(); }

// "12.5 GB" and the like, for messages that say how much was asked.
inline std::string ByteText(double bytes) {
    char text[64];
    if (!(bytes >= 0) || !std::isfinite(bytes) || bytes > 9007199254740992.0) return "more than 2^53 bytes";
    const char *units[] = {"bytes", "kB", "MB", "GB", "TB", "PB"};
    int u = 0;
    while (bytes >= 1000 && u < 5) bytes /= 1000, ++u;
    std::snprintf(text, sizeof text, u ? "%.1f %s" : "%.0f %s", bytes, units[u]);
    return text;
}

// The bound as text, for "at most ... expected".
inline std::string BoundText() { return ByteText(AllocationBound()); }

}  // namespace talmo

#endif
