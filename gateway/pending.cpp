// Handlers whose primitives are not built yet.  Each is weak, so the real
// handler, once its family's source is in the build, takes its place.
#include "gateway.h"

#define TALMO_PRIMITIVE(fin, name, handler)                                        \
    extern "C" TALMO_API __attribute__((weak)) int handler(char *fname) {          \
        Scierror(999, "%s: This primitive is not built yet.\r\n", fname);          \
        return -1;                                                                 \
    }
#include "primitives.def"
#undef TALMO_PRIMITIVE
