// The host's intersci module: releasing string arrays handed out by "S" fetches.
#include "sci_host.h"

#include <cstdlib>

extern "C" void FreeRhsSVar(char **strings) {
    if (!strings) return;
    for (char **s = strings; *s; ++s) std::free(*s);
    std::free(strings);
}
