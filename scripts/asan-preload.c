/* Preloaded after the sanitizer runtime into scilab-cli-bin (scripts/scilab-asan).
 *
 * The runtime is not linked into the executable, so it starts at the first
 * allocation, which happens inside libp11-kit's constructor while newlocale()
 * holds glibc's locale lock.  Part of that start looks up swift_demangle and
 * clears the lookup's error with dlerror(), whose message translation takes the
 * same lock again and corrupts it: Scilab then hangs in its first setlocale().
 * With the symbol present the lookup succeeds, no error message is made, and
 * the lock is never touched.  Returning NULL means "not a Swift name": the
 * runtime's own demangling is used, as without this file. */
#include <stddef.h>
#include <stdint.h>

char *swift_demangle(const char *name, size_t length, char *out, size_t *out_size, uint32_t flags) {
    (void)name; (void)length; (void)out; (void)out_size; (void)flags;
    return NULL;
}
