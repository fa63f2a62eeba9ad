// Allocation failures on demand: a death-test child caps its own address space
// above what it has mapped, so that the next large allocation fails.  The
// blocks that must fail are tens of megabytes, far more than any free space
// left inside the heap by earlier tests.
#ifndef TALMO_MEMORY_CAP_H
#define TALMO_MEMORY_CAP_H

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "talmo_test.h"

namespace memory_cap {

const size_t MB = size_t(1) << 20;

// Bytes of address space mapped now.
inline size_t mapped_bytes() {
    unsigned long pages = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
    return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

inline bool cap(size_t headroom) {
    // Large blocks straight from the system, so that each one maps its own size.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    size_t now = mapped_bytes();
    if (!now) return false;
    struct rlimit limit = {now + headroom, now + headroom};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Call first in each test that uses the cap.  Its death tests run in a fresh
// process: a forked child would inherit the parent's heap and OpenCV's thread
// pool, and with them a mapping that moves under the cap.  AddressSanitizer's
// allocator stops the process on a failed allocation unless told to return
// null; the fresh process takes that setting along.
inline void prepare() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__)
    const char *set = std::getenv("ASAN_OPTIONS");
    std::string options = set ? set : "";
    if (options.find("allocator_may_return_null=1") == std::string::npos)
        setenv("ASAN_OPTIONS", (options + ":allocator_may_return_null=1").c_str(), 1);
#endif
}

// In a death-test child: push() places the arguments with host::raw (no copies),
// then the primitive runs under the cap.  Exits 0 when the handler returned
// `ret`, its last error (raised) or its printed text (not raised) ends in
// `message`, and it named no result; otherwise says what happened and exits 1.
inline void call_capped(size_t headroom, const std::string &name, const std::function<void()> &push, int ret,
                        bool raised, const std::string &message) {
    const int fin = talmo_test::driver().fin_of(name);  // the gateway's names are read before the cap
    host::raw::begin();
    push();
    if (!cap(headroom)) std::_Exit(2);
    host::Outcome o = host::raw::invoke(&libtalmo_, fin, 1);
    const std::string seen = raised ? o.error_text() : o.printed;
    const bool ok = o.ret == ret && o.results.empty() && seen.size() >= message.size() &&
                    seen.compare(seen.size() - message.size(), message.size(), message) == 0 &&
                    (raised || o.errors.empty());
    if (!ok)
        std::fprintf(stderr, "ret %d, raised \"%s\", printed \"%s\", %zu results\n", o.ret, o.error_text().c_str(),
                     o.printed.c_str(), o.results.size());
    std::_Exit(ok ? 0 : 1);
}

}  // namespace memory_cap

#endif
