// Preloaded with the sanitizer runtime into scilab-cli-bin (tests/sanitizer/scilab-asan).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// The runtime is not linked into the executable, so it starts at the first
// allocation, which happens inside libp11-kit's constructor while newlocale()
// holds glibc's locale lock.  Part of that start looks up swift_demangle and
// clears the lookup's error with dlerror(), whose message translation takes the
// same lock again and corrupts it: Scilab then hangs in its first setlocale().
// With the symbol present the lookup succeeds, no error message is made, and the
// lock is never touched.  NULL means "not a Swift name": the runtime's own
// demangling is used.
extern "C" char *swift_demangle(const char *, size_t, char *, size_t *, uint32_t) { return nullptr; }

// The runtime's operator new ends the process when an allocation fails; the
// real one throws std::bad_alloc, which Scilab and the toolbox turn into a
// Scilab error ("No more memory").  These take their place (this library comes
// before the runtime) and allocate through the runtime's malloc, so that
// overflows, uses after free and leaks are still found; only the new/delete
// pairing is no longer checked.
namespace {
void *allocate(size_t n, size_t align, bool nothrow) {
    if (n == 0) n = 1;
    void *p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n);
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}
}  // namespace

void *operator new(size_t n) { return allocate(n, 0, false); }
void *operator new[](size_t n) { return allocate(n, 0, false); }
void *operator new(size_t n, const std::nothrow_t &) noexcept { return allocate(n, 0, true); }
void *operator new[](size_t n, const std::nothrow_t &) noexcept { return allocate(n, 0, true); }
void *operator new(size_t n, std::align_val_t a) { return allocate(n, size_t(a), false); }
void *operator new[](size_t n, std::align_val_t a) { return allocate(n, size_t(a), false); }
void *operator new(size_t n, std::align_val_t a, const std::nothrow_t &) noexcept { return allocate(n, size_t(a), true); }
void *operator new[](size_t n, std::align_val_t a, const std::nothrow_t &) noexcept { return allocate(n, size_t(a), true); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
