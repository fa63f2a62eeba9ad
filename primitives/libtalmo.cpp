// libtalmo_: the interpreter's one entry into the library.
#include "handlers.h"

#ifndef TALMO_HOST_GENERATION
#error "built once per host generation: TALMO_HOST_GENERATION must be set"
#endif

#include <cstdlib>

#include <opencv2/core/utils/logger.hpp>

const TalmoGatewayEntry TalmoGatewayTable[TALMO_PRIMITIVE_COUNT] = {
#define TALMO_PRIMITIVE(fin, name, handler) {sci_gateway, handler, name},
#include "primitives.def"
#undef TALMO_PRIMITIVE
};

namespace {
// The video backends log every probing failure to stderr, and FFmpeg its own
// complaints (an encoder refusing a frame rate...); a script's user should see
// the primitive's own message instead.  TALMO_DEBUG (set to anything) keeps both.
// OpenCV sets FFmpeg's log level each time it opens a stream, from this variable,
// so it is set before the first stream is opened.
struct QuietLogs {
    QuietLogs() {
        const char *debug = std::getenv("TALMO_DEBUG");
        if (debug && *debug) return;
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
        setenv("OPENCV_FFMPEG_LOGLEVEL", "-8", 0);  // AV_LOG_QUIET, unless the user chose a level
    }
} quiet_logs;
}  // namespace

extern "C" int libtalmo_(void) {
    if (Rhs < 0) Rhs = 0;
    // The table has no entry outside 1..32; such a call does nothing.
    if (Fin < 1 || Fin > TALMO_PRIMITIVE_COUNT) return 0;
    const TalmoGatewayEntry &entry = TalmoGatewayTable[Fin - 1];
#if TALMO_HOST_GENERATION == 3
    if (!entry.runner) return 0;
    if (pvApiCtx) static_cast<StrCtx *>(pvApiCtx)->pstName = const_cast<char *>(entry.name);
#endif
    entry.runner(const_cast<char *>(entry.name), entry.handler);
    return 0;
}
