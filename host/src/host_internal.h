// Inside the stand-in: what the core shares with its other modules and the driver.
#ifndef HOST_INTERNAL_H
#define HOST_INTERNAL_H

#include <string>

#ifdef __cplusplus
extern "C" {
#endif
// Every Scierror and sciprint ends here, whatever module they live in.
void host_report_error(int code, const char *text);
void host_report_print(const char *text);
#ifdef __cplusplus
}

namespace host {
// printf-style formatting into a string of any length.
std::string vformat(const char *fmt, va_list ap);
}
#endif

#endif
