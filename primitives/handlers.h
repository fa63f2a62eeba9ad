// The top layer: the gateway table, its entry, and the handlers it names (every
// one declared from primitives.def), with the state talmo_init keeps.
#ifndef TALMO_GATEWAY_H
#define TALMO_GATEWAY_H

#include "primitives.h"
#include "talmo_host.h"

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
TALMO_EXTERN_C char ToolboxRoot[TALMO_PATH_MAX];

#endif
