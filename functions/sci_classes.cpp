// Class conversions with MATLAB's scaling: im2double, im2single, im2uint8,
// im2uint16, each with its "indexed" form.
//
// Element-wise: core's conversions (colour/classes.hpp) run on Scilab's
// storage as it lies (any array shape) and write straight into the new value.
#include <string>

#include "gateways.hpp"
#include "image_args.hpp"
#include "colour/classes.hpp"

using namespace talmo_user;

namespace {

constexpr ClassSet kImageClasses = kUInt8 | kUInt16 | kInt16 | kDouble | kLogical;
constexpr ClassSet kIndexedClasses = kUInt8 | kUInt16 | kDouble;
const char *const kImageWhat = "A uint8, uint16, int16, double or boolean image";
const char *const kIndexedWhat = "A uint8, uint16 or double indexed image";

// The shared body: out = fname(im [, "indexed"]).
int Convert(const char *fname, PixelClass to, scilabEnv env, int nin, scilabVar *in, int nout, scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        bool indexed = false;
        if (nin == 2) {
            std::string mode;
            if (!GetString(env, in[1], fname, 2, &mode)) return STATUS_ERROR;
            if (Lower(mode) != "indexed") {
                Scierror(999, "%s: Wrong value for input argument #2: \"indexed\" expected.\n", fname);
                return STATUS_ERROR;
            }
            indexed = true;
        }
        Image im;
        if (!GetImage(env, in[0], fname, 1, indexed ? kIndexedClasses : kImageClasses,
                      indexed ? kIndexedWhat : kImageWhat, &im, true))
            return STATUS_ERROR;
        void *data = CreateLike(env, fname, to, im, &out[0]);
        if (!data) return STATUS_ERROR;
        if (im.elements() == 0) return STATUS_OK;
        if (!indexed) {
            ScaleClass(CvDepth(im.cls), CvDepth(to), im.data, data, im.elements());
            return STATUS_OK;
        }
        if (IndexClass(CvDepth(im.cls), CvDepth(to), im.data, data, im.elements())) return STATUS_OK;
        if (im.cls == kDouble)
            Scierror(999, "%s: Wrong value for input argument #1: indices from 1 to %d expected.\n", fname,
                     to == kUInt8 ? 256 : 65536);
        else
            Scierror(999, "%s: Wrong value for input argument #1: indices from 0 to 255 expected.\n", fname);
        return STATUS_ERROR;
    });
}

}  // namespace

// out = im2double(im [, "indexed"])
TALMO_GATEWAY(sci_im2double) { return Convert("im2double", kDouble, env, nin, in, nout, out); }
// out = im2single(im [, "indexed"])   (double: Scilab has no single precision)
TALMO_GATEWAY(sci_im2single) { return Convert("im2single", kDouble, env, nin, in, nout, out); }
// out = im2uint8(im [, "indexed"])
TALMO_GATEWAY(sci_im2uint8) { return Convert("im2uint8", kUInt8, env, nin, in, nout, out); }
// out = im2uint16(im [, "indexed"])
TALMO_GATEWAY(sci_im2uint16) { return Convert("im2uint16", kUInt16, env, nin, in, nout, out); }
