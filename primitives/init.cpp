// talmo_init: the toolbox's root, the dependency's error mode, the first video slot.
#include "handlers.h"
#include "video_slots.h"

#include <cstring>

#include <opencv2/core/core_c.h>

#include "layout/thread_limits.h"

char ToolboxRoot[TALMO_PATH_MAX];

// As the library is loaded, before OpenCV's pool is first asked for.
__attribute__((constructor)) static void FitThreadsAtLoad() { talmo::FitThreadsToProcessLimit(); }

// talmo_init(path)
extern "C" int int_talmo_init(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 0, 1);
    const char *root = nullptr;
    if (!GetStringArg(1, &root)) return 0;
    std::strncpy(ToolboxRoot, root, TALMO_PATH_MAX - 1);
    ToolboxRoot[TALMO_PATH_MAX - 1] = 0;
    cvSetErrMode(1);
    ClearVideoSlot(0);
    return 0;
}
