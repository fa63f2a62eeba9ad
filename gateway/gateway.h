// What every handler sees: the host's operations, the handler declarations,
// and the few helpers that all handlers share.
#ifndef TALMO_GATEWAY_H
#define TALMO_GATEWAY_H

#include "sci_host.h"
#include "primitives.h"

#define TALMO_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define TALMO_EXTERN_C extern "C"
#else
#define TALMO_EXTERN_C
#endif

#define TALMO_PRIMITIVE(fin, name, handler) TALMO_EXTERN_C TALMO_API int handler(char *fname);
#include "primitives.def"
#undef TALMO_PRIMITIVE

typedef struct {
    int (*runner)(char *fname, GatefuncS handler);
    GatefuncS handler;
    const char *name;
} TalmoGatewayEntry;

TALMO_EXTERN_C const TalmoGatewayEntry TalmoGatewayTable[TALMO_PRIMITIVE_COUNT];

TALMO_EXTERN_C TALMO_API int libtalmo_(void);

// ToolboxRoot: the toolbox's root directory, set by talmo_init.
#define TALMO_PATH_MAX 2048
TALMO_EXTERN_C char ToolboxRoot[TALMO_PATH_MAX];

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
