// The user-level gateways, declared from the one list of functions.
#ifndef TALMO_USER_GATEWAY_HPP
#define TALMO_USER_GATEWAY_HPP

extern "C" {
#include "api_scilab.h"
}

#define TALMO_FUNCTION(name, gateway)                                                              \
    int gateway(scilabEnv env, int nin, scilabVar *in, int nopt, scilabOpt opt, int nout,          \
                scilabVar *out);
#include "functions.def"
#undef TALMO_FUNCTION

#endif
