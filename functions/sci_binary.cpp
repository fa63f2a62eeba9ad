// Binary morphology with MATLAB's names: bwareafilt.  The work is core's
// (morphology/binary.hpp); the plane is worked as Scilab stores it (the
// transpose of the image: connectivity is the same, and the storage order
// is MATLAB's column order).
#include <cmath>
#include <string>

#include "gateways.hpp"
#include "image_args.hpp"
#include "morphology/binary.hpp"

using namespace talmo_user;

// bw2 = bwareafilt(bw, [lo hi] [, conn])
// bw2 = bwareafilt(bw, n [, "largest" | "smallest"] [, conn])     conn 8 (the default) or 4
TALMO_GATEWAY(sci_bwareafilt) {
    const char *fname = "bwareafilt";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 4) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetBinary(env, in[0], fname, &im)) return STATUS_ERROR;
        double v[2];
        int nv = 0;
        if (!GetRealVector(env, in[1], fname, 2, 2, v, &nv)) return STATUS_ERROR;
        long n = -1;
        double lo = 0, hi = 0;
        if (nv == 1) {
            if (!(v[0] >= 1 && v[0] <= 2147483647.0) || v[0] != std::floor(v[0])) {
                Scierror(999, "%s: Wrong value for input argument #%d: A positive integer count of objects expected.\n",
                         fname, 2);
                return STATUS_ERROR;
            }
            n = long(v[0]);
        } else {
            lo = v[0], hi = v[1];
            if (!(lo >= 0 && hi >= lo)) {
                Scierror(999, "%s: Wrong value for input argument #%d: [low high] areas, 0 <= low <= high, expected.\n",
                         fname, 2);
                return STATUS_ERROR;
            }
        }
        bool smallest = false;
        int conn = 8, k = 2;
        if (k < nin && IsString(env, in[k])) {
            std::string keep;
            if (!GetString(env, in[k], fname, k + 1, &keep)) return STATUS_ERROR;
            keep = Lower(keep);
            if (n < 0) {
                Scierror(999, "%s: Wrong type for input argument #%d: A connectivity (4 or 8) expected: \"largest\" and \"smallest\" go with a count n.\n",
                         fname, k + 1);
                return STATUS_ERROR;
            }
            if (keep != "largest" && keep != "smallest") {
                Scierror(999, "%s: Wrong value for input argument #%d: \"largest\" or \"smallest\" expected.\n", fname,
                         k + 1);
                return STATUS_ERROR;
            }
            smallest = keep == "smallest";
            ++k;
        }
        if (k < nin && !GetConnectivity(env, in[k], fname, k + 1, &conn)) return STATUS_ERROR;
        if (k < nin) ++k;
        if (k < nin) {
            Scierror(77, "%s: Wrong number of input argument(s): %d expected here.\n", fname, k);
            return STATUS_ERROR;
        }
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        cv::Mat dst;
        if (!CreateMaskPlane(env, fname, im.rows, im.cols, &out[0], &dst)) return STATUS_ERROR;
        AreaFilter(PlaneView(im, 0), lo, hi, n, smallest, conn, dst);
        return STATUS_OK;
    });
}
