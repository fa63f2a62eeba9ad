// No exception may leave a handler: the interpreter is C and would die.
#ifndef TALMO_GUARD_H
#define TALMO_GUARD_H

#include <new>
#include <string>

#include <opencv2/core.hpp>

#include "talmo_host.h"

// Runs body(); an exception from the dependency is reported with the primitive's
// name and the dependency's own text, and the handler returns -1.  Whatever body
// owns is released by its holders as the exception leaves it.
template <typename Body> int TalmoGuarded(const char *fname, Body &&body) {
    try {
        return body();
    } catch (const cv::Exception &e) {
        if (e.code == cv::Error::StsNoMem) {   // OpenCV's own allocation refused: as any other
            Scierror(999, "%s: Internal error: can not alloc memory.\r\n", fname);
            return -1;
        }
        std::string text = e.what();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        Scierror(999, "%s: %s\r\n", fname, text.c_str());
    } catch (const std::bad_alloc &) {
        Scierror(999, "%s: Internal error: can not alloc memory.\r\n", fname);
    } catch (const std::exception &e) {
        Scierror(999, "%s: %s\r\n", fname, e.what());
    }
    return -1;
}

#endif
