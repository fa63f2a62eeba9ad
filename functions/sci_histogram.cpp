// imhist: histogram counts and bin locations as MATLAB's.  Counting is in
// core/histogram/, on Scilab's storage as it lies.
#include <cmath>
#include <limits>
#include <string>

#include "gateways.hpp"
#include "image_args.hpp"
#include "histogram/histogram.hpp"

extern "C" {
#include "configvariable_interface.h"
}

using namespace talmo_user;

namespace {

const ClassSet kHistClasses = kUInt8 | kInt8 | kUInt16 | kInt16 | kUInt32 | kInt32 | kDouble | kLogical;

// In the full Scilab, a call without outputs draws the counts as vertical
// lines (MATLAB's stem plot); scilab-cli has no figures.
bool CanPlot(scilabEnv) {
    // Asked of the interpreter directly: a value made by scilab_call for the
    // answer would never be freed.
    return getScilabMode() != SCILAB_NWNI;
}

}  // namespace

// [counts, x] = imhist(im [, n])     n bins: 256 by default, 2 for a logical image
// imhist(im [, n])                   in the full Scilab: plots the counts
TALMO_GATEWAY(sci_imhist) {
    const char *fname = "imhist";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 2)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kHistClasses, "A real, boolean or integer (8 to 32 bits) grey image", &im))
            return STATUS_ERROR;
        if (!CheckChannels(fname, 1, im, Channels(1), "A grey image (H x W)")) return STATUS_ERROR;
        int bins = im.cls == kLogical ? 2 : 256;
        if (nin > 1) {
            double n;
            if (!GetRealScalar(env, in[1], fname, 2, &n)) return STATUS_ERROR;
            if (!(n >= 1) || !std::isfinite(n) || n != std::floor(n)) {
                Scierror(999, "%s: Wrong value for input argument #%d: A positive integer expected.\n", fname, 2);
                return STATUS_ERROR;
            }
            // The counts and the centres are made of this many elements.
            if (n > (1 << 24)) {
                Scierror(999, "%s: Wrong value for input argument #%d: %.15g bins; at most %d expected.\n", fname, 2, n,
                         1 << 24);
                return STATUS_ERROR;
            }
            if (im.cls == kLogical && n != 2) {
                Scierror(999, "%s: Wrong value for input argument #%d: 2 expected for a boolean image.\n", fname, 2);
                return STATUS_ERROR;
            }
            bins = int(n);
        }
        double lo, hi;
        ClassRange(im.cls, &lo, &hi);
        scilabVar counts_var = nullptr, x_var = nullptr;
        double *counts = CreateDoubles(env, fname, bins, 1, &counts_var);
        if (!counts) return STATUS_ERROR;
        CountBins(ElemOf(im.cls), im.data, im.elements(), lo, hi, bins, counts);
        const bool plot = nout == 0 && CanPlot(env);
        if (!plot) out[0] = counts_var;
        // The bin centres only when asked for or plotted: a value made and not
        // returned would never be freed.
        if (nout < 2 && !plot) return STATUS_OK;
        double *x = CreateDoubles(env, fname, bins, 1, &x_var);
        if (!x) return STATUS_ERROR;
        // linspace(lo, hi, n): one bin sits at hi
        for (int k = 0; k < bins; ++k) x[k] = bins > 1 ? lo + (hi - lo) * k / (bins - 1) : hi;
        if (plot) {
            scilabVar args[2] = {x_var, counts_var};
            if (scilab_call(env, L"plot2d3", 2, args, 0, nullptr) != STATUS_OK) return STATUS_ERROR;
            return STATUS_OK;
        }
        out[1] = x_var;
        return STATUS_OK;
    });
}
