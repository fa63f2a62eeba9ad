// Regional extrema and the h-transforms with MATLAB's names: imregionalmax,
// imregionalmin, imhmax, imhmin, imextendedmax, imextendedmin.  The work is
// core's (morphology/extrema.hpp); the plane is worked as Scilab stores it
// (connectivity is the same for an image and its transpose).
#include <cmath>
#include <string>

#include "gateways.hpp"
#include "image_args.hpp"
#include "morphology/extrema.hpp"

using namespace talmo_user;

namespace {

const ClassSet kNumeric = kUInt8 | kUInt16 | kInt16 | kDouble;

bool GetGrey(scilabEnv env, scilabVar var, const char *fname, int pos, ClassSet classes, Image *im) {
    const char *what = classes & kLogical ? "A uint8, uint16, int16, double or boolean image"
                                          : "A uint8, uint16, int16 or double image";
    if (!GetImage(env, var, fname, pos, classes, what, im)) return false;
    return CheckChannels(fname, pos, *im, Channels(0) | Channels(1), "A 2-D image (H x W)");
}

bool GetConnArg(scilabEnv env, int nin, scilabVar *in, int pos, const char *fname, int *conn) {
    *conn = 8;
    if (nin < pos) return true;
    return GetConnectivity(env, in[pos - 1], fname, pos, conn);
}

bool GetHeight(scilabEnv env, scilabVar var, const char *fname, int pos, double *h) {
    if (!GetRealScalar(env, var, fname, pos, h)) return false;
    if (!(*h >= 0) || std::isinf(*h)) {
        Scierror(999, "%s: Wrong value for input argument #%d: A finite non-negative height expected.\n", fname, pos);
        return false;
    }
    return true;
}

// bw = imregionalmax(im [, conn])  and  imregionalmin
int Regional(const char *fname, bool max, scilabEnv env, int nin, scilabVar *in, int nout, scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        int conn;
        if (!GetGrey(env, in[0], fname, 1, kNumeric | kLogical, &im) || !GetConnArg(env, nin, in, 2, fname, &conn))
            return STATUS_ERROR;
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        cv::Mat dst;
        if (!CreateMaskPlane(env, fname, im.rows, im.cols, &out[0], &dst)) return STATUS_ERROR;
        RegionalExtrema(PlaneView(im, 0), conn, max, dst);
        return STATUS_OK;
    });
}

// out = imhmax(im, h [, conn]), imhmin; with `extended`, the regional extrema
// of that (imextendedmax, imextendedmin).
int HGateway(const char *fname, bool max, bool extended, scilabEnv env, int nin, scilabVar *in, int nout,
             scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 3) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        double h;
        int conn;
        if (!GetGrey(env, in[0], fname, 1, kNumeric, &im) || !GetHeight(env, in[1], fname, 2, &h) ||
            !GetConnArg(env, nin, in, 3, fname, &conn))
            return STATUS_ERROR;
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        cv::Mat r;
        HTransform(PlaneView(im, 0), h, conn, max, r);
        if (extended) {
            cv::Mat dst;
            if (!CreateMaskPlane(env, fname, im.rows, im.cols, &out[0], &dst)) return STATUS_ERROR;
            RegionalExtrema(r, conn, max, dst);
            return STATUS_OK;
        }
        void *p = CreateImage(env, fname, im.cls, im.rows, im.cols, 1, &out[0]);
        if (!p) return STATUS_ERROR;
        r.copyTo(cv::Mat(im.cols, im.rows, CvDepth(im.cls), p));
        return STATUS_OK;
    });
}

}  // namespace

// bw = imregionalmax(im [, conn])     conn 8 (the default) or 4
TALMO_GATEWAY(sci_imregionalmax) { return Regional("imregionalmax", true, env, nin, in, nout, out); }
// bw = imregionalmin(im [, conn])
TALMO_GATEWAY(sci_imregionalmin) { return Regional("imregionalmin", false, env, nin, in, nout, out); }
// out = imhmax(im, h [, conn])
TALMO_GATEWAY(sci_imhmax) { return HGateway("imhmax", true, false, env, nin, in, nout, out); }
// out = imhmin(im, h [, conn])
TALMO_GATEWAY(sci_imhmin) { return HGateway("imhmin", false, false, env, nin, in, nout, out); }
// bw = imextendedmax(im, h [, conn])
TALMO_GATEWAY(sci_imextendedmax) { return HGateway("imextendedmax", true, true, env, nin, in, nout, out); }
// bw = imextendedmin(im, h [, conn])
TALMO_GATEWAY(sci_imextendedmin) { return HGateway("imextendedmin", false, true, env, nin, in, nout, out); }
