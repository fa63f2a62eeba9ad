// addinter's entry for the user-level functions: registers the gateway of the
// name asked for, from the one list in functions.def.
#include <cwchar>

#include "gateways.hpp"

extern "C" {
#include "c_gateway_prototype.h"
#include "addfunction.h"
#include "sciprint.h"
}

namespace {

struct Function {
    const wchar_t *name;
    GW_C_FUNC gateway;
};

#define TALMO_WIDEN2(s) L##s
#define TALMO_WIDEN(s) TALMO_WIDEN2(s)
#define TALMO_FUNCTION(name, gateway) {TALMO_WIDEN(name), gateway},
const Function kFunctions[] = {
#include "functions.def"
};
#undef TALMO_FUNCTION

}  // namespace

// addinter(lib, "libtalmo_user", names) calls this once per name.
extern "C" __attribute__((visibility("default"))) int libtalmo_user(wchar_t *name) {
    for (const Function &f : kFunctions) {
        if (name && std::wcscmp(f.name, name) == 0) {
            addCFunction(name, f.gateway, L"talmo_user");
            return 1;
        }
    }
    sciprint("Warning: the toolbox has no function named %ls; it was not registered.\n", name ? name : L"");
    return 1;
}
