// What the one list of primitives (primitives.def) gives code that needs no host:
// the count, each primitive's Fin by its handler's name, and the check that the
// list's Fin column runs 1..N in table order.  The gateway, the Scilab 6
// adapter, the tests and the fuzz harness take their numbers from here.
#ifndef TALMO_PRIMITIVES_H
#define TALMO_PRIMITIVES_H

namespace talmo_primitives {

inline constexpr int kFins[] = {
#define TALMO_PRIMITIVE(fin, name, handler) fin,
#include "primitives.def"
#undef TALMO_PRIMITIVE
};

inline constexpr const char *kNames[] = {
#define TALMO_PRIMITIVE(fin, name, handler) name,
#include "primitives.def"
#undef TALMO_PRIMITIVE
};

inline constexpr int kCount = int(sizeof kFins / sizeof kFins[0]);

constexpr bool FinsRunInOrder() {
    for (int i = 0; i < kCount; ++i)
        if (kFins[i] != i + 1) return false;
    return true;
}
static_assert(FinsRunInOrder(), "primitives.def: the Fin column must run 1..N in table order");

// fin::int_imread == 3, and so on for every handler of the list (lower case:
// the host's headers define Fin as a macro).
namespace fin {
enum : int {
#define TALMO_PRIMITIVE(fin, name, handler) handler = fin,
#include "primitives.def"
#undef TALMO_PRIMITIVE
};
}  // namespace fin

}  // namespace talmo_primitives

#define TALMO_PRIMITIVE_COUNT (talmo_primitives::kCount)

#endif
