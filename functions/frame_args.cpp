#include "frame_args.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "context.hxx"
#include "library.hxx"
#include "layout/huge_pages.h"
#include "image_args.hpp"
#include "layout/pixel_loops.hpp"
#include "layout/pixel_order.h"
#include "user_handle.hpp"
#include "vision/vision_state.hpp"

extern "C" {
#include "Scierror.h"
}

namespace talmo_user {

namespace {

inline uint8_t Scaled(double v) {
    double s = v * 255.0;
    if (!(s > 0)) return 0;   // NaN too
    if (s >= 255) return 255;
    return static_cast<uint8_t>(s + 0.5);
}

}  // namespace

bool GetFrame8(scilabEnv env, scilabVar var, const char *fname, int pos, cv::Mat *frame, bool colour_only) {
    Image im;
    if (!GetImage(env, var, fname, pos, kUInt8 | kDouble | kLogical,
                  colour_only ? "An RGB image of uint8, double or logical values" : "A uint8, double or logical image",
                  &im))
        return false;
    if (!CheckChannels(fname, pos, im, colour_only ? Channels(3) : Channels(1) | Channels(3),
                       colour_only ? "An H x W x 3 RGB image" : "An H x W grey or H x W x 3 RGB image"))
        return false;
    if (im.empty()) {
        Scierror(999, "%s: Wrong size for input argument #%d: A non-empty image expected.\n", fname, pos);
        return false;
    }
    if (im.cls == kUInt8) {
        *frame = ToMat(im, true);
        return true;
    }
    // One pass to 8-bit values in Scilab's order, then the bridge's reordering.
    const size_t n = im.elements();
    std::vector<uint8_t> bytes(n);
    if (im.cls == kDouble) {
        const double *d = static_cast<const double *>(im.data);
        for (size_t i = 0; i < n; ++i) bytes[i] = Scaled(d[i]);
    } else {
        const int *b = static_cast<const int *>(im.data);
        for (size_t i = 0; i < n; ++i) bytes[i] = b[i] ? 255 : 0;
    }
    frame->create(im.rows, im.cols, CV_8UC(im.channels));
    talmo::HostToMat(bytes.data(), *frame, true);
    return true;
}

bool PutMask(scilabEnv env, const char *fname, const cv::Mat &any, scilabVar *out, uint8_t above) {
    const bool bytes8 = any.type() == CV_8UC1;
    const cv::Mat mask = bytes8 ? any : cv::Mat(any != 0);
    if (!bytes8) above = 0;
    scilabVar v = scilab_createBooleanMatrix2d(env, mask.rows, mask.cols);
    int *b = nullptr;
    if (!v || scilab_getBooleanArray(env, v, &b) != STATUS_OK) {
        Scierror(999, "%s: No more memory.\n", fname);
        return false;
    }
    // The bytes reordered by the bridge (a quarter of the 32-bit values'
    // traffic), then widened to 0 / 1 as Scilab's booleans are stored, in
    // place in Scilab's storage (the order no longer matters there).
    const size_t n = mask.total();
    cv::Mat bytes(1, int(n), CV_8U);  // (uninitialised)
    if (n > 0) talmo::MatToHost(mask, bytes.data, false);
    talmo::AdviseHugePages(b, n * sizeof(int));
    ParallelRuns(n, [&](size_t begin, size_t end) {
        const uint8_t *m = bytes.data;
        for (size_t i = begin; i < end; ++i) b[i] = m[i] > above;
    });
    *out = v;
    return true;
}

std::string SessionToolboxRoot() {
    types::InternalType *it = symbol::Context::getInstance()->get(symbol::Symbol(L"TALMO_ROOT"));
    if (it && it->isString()) {
        types::String *s = it->getAs<types::String>();
        if (s->getSize() == 1) return Narrow(s->get(0));
    }
    // Loaded by ATOMS, the loader ran inside atomsLoad and TALMO_ROOT went with
    // it; the toolbox's macro library, which atomsLoad keeps, knows its folder
    // (<root>/macros/).
    it = symbol::Context::getInstance()->get(symbol::Symbol(L"talmolib"));
    if (it && it->isLibrary()) {
        std::string macros = Narrow(it->getAs<types::Library>()->getPath());
        while (!macros.empty() && (macros.back() == '/' || macros.back() == '\\')) macros.pop_back();
        size_t slash = macros.find_last_of("/\\");
        if (slash != std::string::npos && slash > 0) return macros.substr(0, slash);
    }
    // Without it (cleared by a script): the build's toolbox tree, else the
    // source folder that holds etc/ in a checkout.
    return FirstRootWithCascades({TALMO_BUILD_ROOT, TALMO_SOURCE_ROOT});
}

std::wstring Wide(const std::string &s) { return talmo::DecodeUtf8(s); }

std::string Narrow(const std::wstring &w) { return talmo::EncodeUtf8(w); }

}  // namespace talmo_user
