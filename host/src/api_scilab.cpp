// Generation 3's API context: a record whose first field is the running primitive's name.
#include "sci_host.h"

static StrCtx g_context = {nullptr};
extern "C" {
void *pvApiCtx = &g_context;
}
