// imresize: the arguments read, the result made; the resampler is core's
// (resize/resize.hpp).
#include <algorithm>
#include <cmath>
#include <string>

#include "gateways.hpp"
#include "image_args.hpp"
#include "layout/size_limits.h"
#include "resize/resize.hpp"

using namespace talmo_user;

namespace {

const char *const kMethodList =
    "\"nearest\", \"bilinear\", \"bicubic\", \"box\", \"area\", \"triangle\", \"cubic\", \"lanczos2\" or \"lanczos3\"";
const char *const kSizeWhat = "A positive scale or [rows cols] (positive integers, one may be %nan)";

}  // namespace

// out = imresize(im, scale | [rows cols] [, method] [, "Antialiasing", tf] [, "Method", m])
TALMO_GATEWAY(sci_imresize) {
    const char *fname = "imresize";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 7) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kUInt8 | kUInt16 | kInt16 | kInt8 | kInt32 | kDouble | kLogical,
                      "A uint8, uint16, int8, int16, int32, double or boolean image", &im))
            return STATUS_ERROR;
        if (im.empty()) {
            Scierror(999, "%s: Wrong size for input argument #1: A non-empty image expected.\n", fname);
            return STATUS_ERROR;
        }
        double size_arg[2];
        int n = 0;
        if (scilab_getType(env, in[1]) != sci_matrix || scilab_isComplex(env, in[1]) ||
            scilab_getSize(env, in[1]) > 2 || scilab_getSize(env, in[1]) < 1) {
            Scierror(999, "%s: Wrong type for input argument #2: %s expected.\n", fname, kSizeWhat);
            return STATUS_ERROR;
        }
        GetRealVector(env, in[1], fname, 2, 2, size_arg, &n);
        ResizePlan p;
        p.H = im.rows;
        p.W = im.cols;
        p.planes = im.channels;
        p.method = FindResizeMethod("bicubic");
        p.antialias = true;
        bool antialias_given = false;
        if (n == 1) {
            const double s = size_arg[0];
            if (!(s > 0) || !std::isfinite(s)) {
                Scierror(999, "%s: Wrong value for input argument #2: %s expected.\n", fname, kSizeWhat);
                return STATUS_ERROR;
            }
            const double ho = std::ceil(s * p.H), wo = std::ceil(s * p.W);
            if (ho > 1e9 || wo > 1e9) {
                Scierror(999, "%s: Wrong value for input argument #2: the result would have %.0f x %.0f pixels.\n",
                         fname, ho, wo);
                return STATUS_ERROR;
            }
            p.Ho = int(ho);
            p.Wo = int(wo);
            p.scale[0] = p.scale[1] = s;
        } else {
            double r = size_arg[0], c = size_arg[1];
            auto whole = [](double v) { return v >= 1 && v <= 1e9 && v == std::floor(v); };
            if ((std::isnan(r) && std::isnan(c)) || (!std::isnan(r) && !whole(r)) || (!std::isnan(c) && !whole(c))) {
                Scierror(999, "%s: Wrong value for input argument #2: %s expected.\n", fname, kSizeWhat);
                return STATUS_ERROR;
            }
            // One size given: the other keeps the aspect ratio.
            if (std::isnan(r)) r = std::ceil(c * p.H / p.W);
            if (std::isnan(c)) c = std::ceil(r * p.W / p.H);
            p.Ho = int(r);
            p.Wo = int(c);
            p.scale[0] = double(p.Ho) / p.H;
            p.scale[1] = double(p.Wo) / p.W;
        }
        if (double(p.Ho) * p.Wo * p.planes > 2147483647.0) {
            Scierror(999, "%s: Wrong value for input argument #2: the result would have %d x %d pixels.\n", fname,
                     p.Ho, p.Wo);
            return STATUS_ERROR;
        }
        // The method, then name-value options.
        int next = 2;
        auto method_of = [&](scilabVar v, int pos) {
            std::string name;
            if (!GetString(env, v, fname, pos, &name)) return false;
            if (!(p.method = FindResizeMethod(Lower(name)))) {
                Scierror(999, "%s: Wrong value for input argument #%d: %s expected.\n", fname, pos, kMethodList);
                return false;
            }
            return true;
        };
        // A method comes before the options: always with an odd count of
        // arguments left, and also with an even one when it names a method.
        if (next < nin) {
            std::string first;
            const bool is_method = IsString(env, in[next]) && GetString(env, in[next], fname, next + 1, &first) &&
                                   FindResizeMethod(Lower(first));
            if ((nin - next) % 2 == 1 || is_method) {
                if (!method_of(in[next], next + 1)) return STATUS_ERROR;
                ++next;
            }
        }
        if (!ForEachOption(env, in, nin, next, fname, [&](const std::string &name, scilabVar v, int pos) {
                if (name == "method") return method_of(v, pos);
                if (name == "antialiasing") {
                    int b = 0;
                    if (scilab_getType(env, v) != sci_boolean || !scilab_isScalar(env, v) ||
                        scilab_getBoolean(env, v, &b) != STATUS_OK) {
                        Scierror(999, "%s: Wrong type for input argument #%d: A boolean expected.\n", fname, pos);
                        return false;
                    }
                    p.antialias = b != 0;
                    antialias_given = true;
                    return true;
                }
                Scierror(999, "%s: Wrong value for input argument #%d: \"Method\" or \"Antialiasing\" expected.\n",
                         fname, pos - 1);
                return false;
            }))
            return STATUS_ERROR;
        if (p.method->nearest && !antialias_given) p.antialias = false;  // MATLAB's default for nearest

        // The result, the intermediate planes and the kernels' tables, asked
        // before any of them is made (the logical path adds two uint8 copies).
        const int elem = im.cls == kLogical ? 4 : int(ElementBytes(im.cls));
        double need = ResizeBytes(p, elem);
        if (need >= 0 && im.cls == kLogical) need += ProductBytes({double(p.H), double(p.W), double(p.planes)}) +
                                                      ProductBytes({double(p.Ho), double(p.Wo), double(p.planes)});
        if (!FitsInMemory(need)) {
            const double taps = std::max(ResizeTapsPerSample(p, 0), ResizeTapsPerSample(p, 1));
            if (!(taps <= 1e9))
                Scierror(999, "%s: Wrong value for input argument #2: a scale of %g needs kernels of %.3g taps; a "
                         "larger scale or \"Antialiasing\" false expected.\n", fname, std::min(p.scale[0], p.scale[1]), taps);
            else
                Scierror(999, "%s: Wrong value for input argument #2: a %d x %d result needs %s, at most %s expected.\n",
                         fname, p.Ho, p.Wo, ByteText(need).c_str(), BoundText().c_str());
            return STATUS_ERROR;
        }
        void *data = CreateImage(env, fname, im.cls, p.Ho, p.Wo, p.planes, &out[0]);
        if (!data) return STATUS_ERROR;
        if (im.cls == kLogical) ResizeLogical(static_cast<const int32_t *>(im.data), static_cast<int32_t *>(data), p);
        else Resize(CvDepth(im.cls), im.data, data, p);
        return STATUS_OK;
    });
}
