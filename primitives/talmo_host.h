// The bottom layer: what the library's code sees of the host (its operations,
// through sci_host.h), the export macro, and the small helpers that every
// handler and the bridge share.  It knows nothing of the gateway table or the
// handlers (gateway.h) and nothing of images (talmo_bridge.h).
#ifndef TALMO_HOST_H
#define TALMO_HOST_H

#include <string.h>

#include "sci_host.h"

#define TALMO_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define TALMO_EXTERN_C extern "C"
#else
#define TALMO_EXTERN_C
#endif

// Paths kept by the library (ToolboxRoot, a video slot's file name), terminator included.
#define TALMO_PATH_MAX 2048

// Fetches string argument `pos` into `text` (the host's own characters, valid
// for this call); 0 when the fetch failed, which the host has reported already.
static inline int GetStringArg(int pos, const char **text) {
    int m = 0, n = 0, l = 0;
    if (!getrhsvar_(&pos, (char *)"c", &m, &n, &l, 1)) return 0;
    *text = cstk(l);
    return 1;
}

// Argument and result counts, as every handler checks them first.
#define TALMO_CHECK_COUNTS(fname, rmin, rmax, lmin, lmax)                                         \
    do {                                                                                          \
        int rmin_ = (rmin), rmax_ = (rmax), lmin_ = (lmin), lmax_ = (lmax);                       \
        if (!checkrhs_((fname), &rmin_, &rmax_, strlen(fname))) return 0;                         \
        if (!checklhs_((fname), &lmin_, &lmax_, strlen(fname))) return 0;                         \
    } while (0)

#endif
