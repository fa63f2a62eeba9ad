// libtalmo_: the interpreter's one entry into the library.
#include "gateway.h"

#ifndef TALMO_HOST_GENERATION
#error "built once per host generation: TALMO_HOST_GENERATION must be set"
#endif

#include <opencv2/core/utils/logger.hpp>

const TalmoGatewayEntry TalmoGatewayTable[TALMO_PRIMITIVE_COUNT] = {
#define TALMO_PRIMITIVE(fin, name, handler) {sci_gateway, handler, name},
#include "primitives.def"
#undef TALMO_PRIMITIVE
};

namespace {
// The video backends log every probing failure to stderr; a script's user should
// see the primitive's own message instead.
struct QuietOpenCV {
    QuietOpenCV() { cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT); }
} quiet_opencv;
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
