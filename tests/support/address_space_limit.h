// Allocation failures on demand: the process's address space is capped for one
// scope, so that an image of a known size can no longer be had while smaller
// ones still can.  (AddressSanitizer reserves its shadow up front and aborts
// rather than fail an allocation: tests that use this skip themselves there.)
#ifndef TALMO_ADDRESS_SPACE_LIMIT_H
#define TALMO_ADDRESS_SPACE_LIMIT_H

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "talmo_test.h"

namespace talmo_test {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

// This process's address space in bytes, as the kernel counts it against RLIMIT_AS.
inline size_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Room for `more` bytes beyond what the process holds now, for the life of the object.
struct AddressSpaceLimit {
    rlimit saved{};
    bool set = false;
    explicit AddressSpaceLimit(size_t more) {
        size_t now = AddressSpace();
        if (!kAddressSpaceLimitWorks || now == 0 || getrlimit(RLIMIT_AS, &saved) != 0) return;
        if (saved.rlim_cur != RLIM_INFINITY && now + more > saved.rlim_cur) return;
        rlimit lower = saved;
        lower.rlim_cur = now + more;
        set = setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceLimit() {
        if (set) setrlimit(RLIMIT_AS, &saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;
};

// Places the arguments (push() runs after host::raw::begin()), then calls the primitive
// Fin with `more` bytes of address space to spare.  False when no limit can be set.
template <typename Push> bool CallWithSpareBytes(int fin, size_t more, Push push, host::Outcome &outcome) {
    host::raw::begin();
    push();
    AddressSpaceLimit limit(more);
    if (!limit.set) return false;
    outcome = host::raw::invoke(&libtalmo_, fin, 1, -1000, false);
    return true;
}

}  // namespace talmo_test

#endif
