// The host's output stream: errors and printed text.
#include "sci_host.h"
#include "host_internal.h"

#include <cstdarg>

extern "C" int Scierror(int code, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = host::vformat(fmt, ap);
    va_end(ap);
    host_report_error(code, text.c_str());
    return 0;
}

extern "C" int sciprint(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = host::vformat(fmt, ap);
    va_end(ap);
    host_report_print(text.c_str());
    return 0;
}
