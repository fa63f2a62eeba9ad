// Thresholds with MATLAB's names: graythresh, otsuthresh, imbinarize,
// adaptthresh, im2bw, multithresh, imquantize, and imcomplement.  The work
// is core's (morphology/thresholds.hpp), on the planes as Scilab stores
// them: every one of these is element-wise or symmetric in rows and columns.
#include <cmath>
#include <string>
#include <vector>

#include "gateways.hpp"
#include "image_args.hpp"
#include "colour/colour.hpp"
#include "morphology/thresholds.hpp"

using namespace talmo_user;

namespace {

const ClassSet kImageClasses = kUInt8 | kUInt16 | kInt16 | kDouble | kLogical;
const char *const kAnyImage = "A uint8, uint16, int16, double or boolean image";

// All the elements of an argument as one row (element order does not matter).
cv::Mat Flat(const Image &im) {
    return cv::Mat(1, int(im.elements()), CvDepth(im.cls), const_cast<void *>(im.data));
}

// A new H x W logical value and its storage as a Mat of the plane view's
// shape (cols x rows, Scilab's order).
bool NewMask(scilabEnv env, const char *fname, const Image &im, scilabVar *out, cv::Mat *view) {
    void *p = CreateImage(env, fname, kLogical, im.rows, im.cols, 1, out);
    if (!p) return false;
    *view = cv::Mat(im.cols, im.rows, CV_32SC1, p);
    return true;
}

bool GetGrey(scilabEnv env, scilabVar var, const char *fname, int pos, ClassSet classes, const char *what,
             Image *im) {
    if (!GetImage(env, var, fname, pos, classes, what, im)) return false;
    return CheckChannels(fname, pos, *im, Channels(1) | Channels(0), "A grey image (H x W)");
}

// A value in [0, 1] (level, sensitivity).
bool GetUnit(scilabEnv env, scilabVar var, const char *fname, int pos, const char *what, double *v) {
    if (!GetRealScalar(env, var, fname, pos, v)) return false;
    if (!(*v >= 0 && *v <= 1)) {
        Scierror(999, "%s: Wrong value for input argument #%d: %s in [0, 1] expected.\n", fname, pos, what);
        return false;
    }
    return true;
}

// A real double vector of any length (returned in place), or the error.
bool GetDoubles(scilabEnv env, scilabVar var, const char *fname, int pos, const char *what, bool allow_empty,
                const double **d, int *n) {
    double *p = nullptr;
    const bool real = scilab_getType(env, var) == sci_matrix && !scilab_isComplex(env, var);
    const bool empty = real && scilab_isEmpty(env, var);
    if (!real || (empty && !allow_empty) ||
        (!empty && !(scilab_isVector(env, var) || scilab_isScalar(env, var))) ||
        (!empty && scilab_getDoubleArray(env, var, &p) != STATUS_OK)) {
        Scierror(999, "%s: Wrong type for input argument #%d: %s expected.\n", fname, pos, what);
        return false;
    }
    *d = p;
    *n = empty ? 0 : scilab_getSize(env, var);
    return true;
}

// adaptthresh's options, shared with imbinarize(..., "adaptive", ...).
struct Adaptive {
    double sensitivity = 0.5;
    bool dark = false;
    int box[2] = {0, 0};  // rows, cols; 0: MATLAB's default 2 floor(size / 16) + 1
};

bool AdaptiveOption(scilabEnv env, const char *fname, const std::string &name, scilabVar v, int pos, bool with_size,
                    Adaptive *a) {
    if (name == "sensitivity") return GetUnit(env, v, fname, pos, "A sensitivity", &a->sensitivity);
    if (name == "foregroundpolarity") {
        std::string s;
        if (!GetString(env, v, fname, pos, &s)) return false;
        s = Lower(s);
        if (s != "bright" && s != "dark") {
            Scierror(999, "%s: Wrong value for input argument #%d: \"bright\" or \"dark\" expected.\n", fname, pos);
            return false;
        }
        a->dark = s == "dark";
        return true;
    }
    if (with_size && name == "neighborhoodsize") {
        double d[2];
        int n = 0;
        if (!GetRealVector(env, v, fname, pos, 2, d, &n)) return false;
        if (n == 1) d[1] = d[0];
        for (int k = 0; k < 2; ++k)
            if (!(d[k] >= 1 && d[k] <= 65535) || d[k] != std::floor(d[k]) || std::fmod(d[k], 2) != 1) {
                Scierror(999, "%s: Wrong value for input argument #%d: Odd positive integers expected.\n", fname,
                         pos);
                return false;
            }
        a->box[0] = int(d[0]), a->box[1] = int(d[1]);
        return true;
    }
    if (with_size && name == "statistic") {
        std::string s;
        if (!GetString(env, v, fname, pos, &s)) return false;
        if (Lower(s) != "mean") {
            Scierror(999, "%s: Wrong value for input argument #%d: \"mean\" expected (the only statistic provided).\n",
                     fname, pos);
            return false;
        }
        return true;
    }
    Scierror(999, "%s: Wrong value for input argument #%d: %s expected.\n", fname, pos - 1,
             with_size ? "\"Sensitivity\", \"ForegroundPolarity\", \"NeighborhoodSize\" or \"Statistic\""
                       : "\"Sensitivity\" or \"ForegroundPolarity\"");
    return false;
}

// The local threshold on the unit scale into `out` (CV_64F, the plane
// view's shape and order).
void AdaptiveLevels(const Image &im, const Adaptive &a, cv::Mat &out) {
    const int rows = a.box[0] ? a.box[0] : 2 * (im.rows / 16) + 1;
    const int cols = a.box[1] ? a.box[1] : 2 * (im.cols / 16) + 1;
    // MATLAB's sensitivity as a scale of the mean, by polarity.
    const double scale = a.dark ? 0.4 + a.sensitivity : 0.6 + (1 - a.sensitivity);
    // The view is the transpose: its rows are the image's columns.
    LocalMeanLevel(PlaneView(im, 0), cols, rows, scale, out);
}

}  // namespace

// [level, em] = graythresh(im)
TALMO_GATEWAY(sci_graythresh) {
    const char *fname = "graythresh";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOutputCount(fname, nout, 1, 2)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kImageClasses, kAnyImage, &im, true)) return STATUS_ERROR;
        double counts[256] = {0}, em = 0, level = 0;
        if (!im.empty()) {
            Counts256(Flat(im), counts);
            level = OtsuLevel(counts, 256, &em);
        }
        double *l = CreateDoubles(env, fname, 1, 1, &out[0]);
        if (!l) return STATUS_ERROR;
        *l = level;
        if (nout > 1) {
            double *e = CreateDoubles(env, fname, 1, 1, &out[1]);
            if (!e) return STATUS_ERROR;
            *e = em;
        }
        return STATUS_OK;
    });
}

// [level, em] = otsuthresh(counts)
TALMO_GATEWAY(sci_otsuthresh) {
    const char *fname = "otsuthresh";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOutputCount(fname, nout, 1, 2)) return STATUS_ERROR;
        const double *c = nullptr;
        int n = 0;
        if (!GetDoubles(env, in[0], fname, 1, "A real vector of counts", false, &c, &n)) return STATUS_ERROR;
        for (int i = 0; i < n; ++i)
            if (!(c[i] >= 0) || std::isinf(c[i])) {
                Scierror(999, "%s: Wrong value for input argument #%d: Finite non-negative counts expected.\n",
                         fname, 1);
                return STATUS_ERROR;
            }
        double em = 0;
        const double level = OtsuLevel(c, n, &em);
        double *l = CreateDoubles(env, fname, 1, 1, &out[0]);
        if (!l) return STATUS_ERROR;
        *l = level;
        if (nout > 1) {
            double *e = CreateDoubles(env, fname, 1, 1, &out[1]);
            if (!e) return STATUS_ERROR;
            *e = em;
        }
        return STATUS_OK;
    });
}

// bw = imbinarize(im)                          Otsu's global level
// bw = imbinarize(im, "global")
// bw = imbinarize(im, "adaptive", "Sensitivity", s, "ForegroundPolarity", "bright" | "dark")
// bw = imbinarize(im, level)                   a level in [0, 1], or an image of levels
TALMO_GATEWAY(sci_imbinarize) {
    const char *fname = "imbinarize";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 6) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetGrey(env, in[0], fname, 1, kUInt8 | kUInt16 | kInt16 | kDouble, "A uint8, uint16, int16 or double image",
                     &im))
            return STATUS_ERROR;
        enum { Global, Adapt, Level, Levels } method = Global;
        double level = 0;
        Image levels;
        Adaptive a;
        if (nin > 1 && IsString(env, in[1])) {
            std::string m;
            if (!GetString(env, in[1], fname, 2, &m)) return STATUS_ERROR;
            m = Lower(m);
            if (m == "adaptive") method = Adapt;
            else if (m != "global") {
                Scierror(999, "%s: Wrong value for input argument #%d: \"global\" or \"adaptive\" expected.\n", fname,
                         2);
                return STATUS_ERROR;
            }
            if (method == Global && !CheckInputCount(fname, nin, 1, 2)) return STATUS_ERROR;
            if (method == Adapt &&
                !ForEachOption(env, in, nin, 2, fname, [&](const std::string &name, scilabVar v, int pos) {
                    return AdaptiveOption(env, fname, name, v, pos, false, &a);
                }))
                return STATUS_ERROR;
        } else if (nin > 1) {
            if (!CheckInputCount(fname, nin, 1, 2)) return STATUS_ERROR;
            if (scilab_getType(env, in[1]) == sci_matrix && scilab_isScalar(env, in[1])) {
                if (!GetUnit(env, in[1], fname, 2, "A level", &level)) return STATUS_ERROR;
                method = Level;
            } else {
                if (!GetImage(env, in[1], fname, 2, kDouble, "A level in [0, 1] or a double image of levels", &levels))
                    return STATUS_ERROR;
                if (levels.rows != im.rows || levels.cols != im.cols || levels.channels != 1) {
                    Scierror(999, "%s: Wrong size for input argument #%d: An image of levels of the size of #1 expected.\n",
                             fname, 2);
                    return STATUS_ERROR;
                }
                method = Levels;
            }
        }
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        cv::Mat bw;
        if (!NewMask(env, fname, im, &out[0], &bw)) return STATUS_ERROR;
        const cv::Mat values = PlaneView(im, 0);
        if (method == Global) {
            double counts[256], em;
            Counts256(Flat(im), counts);
            level = OtsuLevel(counts, 256, &em);
            BinarizeAbove(values, level, cv::Mat(), bw);
        } else if (method == Level) {
            BinarizeAbove(values, level, cv::Mat(), bw);
        } else if (method == Levels) {
            BinarizeAbove(values, 0, PlaneView(levels, 0), bw);
        } else {
            // the local levels, compared as an image of levels is
            cv::Mat t(im.cols, im.rows, CV_64FC1);
            AdaptiveLevels(im, a, t);
            BinarizeAbove(values, 0, t, bw);
        }
        return STATUS_OK;
    });
}

// t = adaptthresh(im [, sensitivity] [, "NeighborhoodSize", n] [, "ForegroundPolarity", p] [, "Statistic", "mean"])
TALMO_GATEWAY(sci_adaptthresh) {
    const char *fname = "adaptthresh";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 10) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetGrey(env, in[0], fname, 1, kUInt8 | kUInt16 | kInt16 | kDouble, "A uint8, uint16, int16 or double image",
                     &im))
            return STATUS_ERROR;
        Adaptive a;
        int first = 1;
        if (nin > 1 && !IsString(env, in[1])) {
            if (!GetUnit(env, in[1], fname, 2, "A sensitivity", &a.sensitivity)) return STATUS_ERROR;
            first = 2;
        }
        if (!ForEachOption(env, in, nin, first, fname, [&](const std::string &name, scilabVar v, int pos) {
                return AdaptiveOption(env, fname, name, v, pos, true, &a);
            }))
            return STATUS_ERROR;
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        double *d = CreateDoubles(env, fname, im.rows, im.cols, &out[0]);
        if (!d) return STATUS_ERROR;
        cv::Mat t(im.cols, im.rows, CV_64FC1, d);
        AdaptiveLevels(im, a, t);
        return STATUS_OK;
    });
}

// bw = im2bw(im [, level])      level in [0, 1], 0.5 by default; an RGB image through rgb2gray
TALMO_GATEWAY(sci_im2bw) {
    const char *fname = "im2bw";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kImageClasses, kAnyImage, &im)) return STATUS_ERROR;
        if (!CheckChannels(fname, 1, im, Channels(0) | Channels(1) | Channels(3),
                           "An H x W grey or H x W x 3 RGB image"))
            return STATUS_ERROR;
        double level = 0.5;
        if (nin > 1 && !GetUnit(env, in[1], fname, 2, "A level", &level)) return STATUS_ERROR;
        std::vector<unsigned char> grey;
        if (im.channels == 3) {
            if (im.cls == kInt16 || im.cls == kLogical) {
                Scierror(999, "%s: Wrong type for input argument #%d: A uint8, uint16 or double RGB image expected.\n",
                         fname, 1);
                return STATUS_ERROR;
            }
            grey.resize(im.pixels() * ElementBytes(im.cls));
            RgbToGrey(CvDepth(im.cls), im.data, grey.data(), im.pixels());
            im.channels = 1;
            im.data = grey.data();
        }
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        cv::Mat bw;
        if (!NewMask(env, fname, im, &out[0], &bw)) return STATUS_ERROR;
        BinarizeAbove(PlaneView(im, 0), level, cv::Mat(), bw);
        return STATUS_OK;
    });
}

// [thresh, metric] = multithresh(im [, n])       n levels, 1 to 20 (1 by default)
TALMO_GATEWAY(sci_multithresh) {
    const char *fname = "multithresh";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 2) || !CheckOutputCount(fname, nout, 1, 2)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kImageClasses, kAnyImage, &im, true)) return STATUS_ERROR;
        if (im.empty()) {
            Scierror(999, "%s: Wrong size for input argument #%d: A non-empty image expected.\n", fname, 1);
            return STATUS_ERROR;
        }
        double n = 1;
        if (nin > 1) {
            if (!GetRealScalar(env, in[1], fname, 2, &n)) return STATUS_ERROR;
            if (!(n >= 1 && n <= 20) || n != std::floor(n)) {
                Scierror(999, "%s: Wrong value for input argument #%d: An integer from 1 to 20 expected.\n", fname, 2);
                return STATUS_ERROR;
            }
        }
        std::vector<double> levels;
        const double metric = MultiLevels(Flat(im), int(n), &levels);
        double *t = CreateDoubles(env, fname, 1, int(n), &out[0]);
        if (!t) return STATUS_ERROR;
        for (int k = 0; k < int(n); ++k) t[k] = levels[k];
        if (nout > 1) {
            double *m = CreateDoubles(env, fname, 1, 1, &out[1]);
            if (!m) return STATUS_ERROR;
            *m = metric;
        }
        return STATUS_OK;
    });
}

// [quant, index] = imquantize(a, levels [, values])
TALMO_GATEWAY(sci_imquantize) {
    const char *fname = "imquantize";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 3) || !CheckOutputCount(fname, nout, 1, 2)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kImageClasses | kInt8 | kInt32,
                      "A real, boolean, int8, int16, int32, uint8 or uint16 array", &im, true))
            return STATUS_ERROR;
        const double *levels = nullptr, *values = nullptr;
        int nl = 0, nv = 0;
        if (!GetDoubles(env, in[1], fname, 2, "A real vector of levels", false, &levels, &nl)) return STATUS_ERROR;
        for (int k = 0; k < nl; ++k)
            if (std::isnan(levels[k]) || (k > 0 && !(levels[k] > levels[k - 1]))) {
                Scierror(999, "%s: Wrong value for input argument #%d: Increasing levels expected.\n", fname, 2);
                return STATUS_ERROR;
            }
        if (nin > 2) {
            if (!GetDoubles(env, in[2], fname, 3, "A real vector of values", false, &values, &nv)) return STATUS_ERROR;
            if (nv != nl + 1) {
                Scierror(999, "%s: Wrong size for input argument #%d: %d values (one more than the levels) expected.\n",
                         fname, 3, nl + 1);
                return STATUS_ERROR;
            }
        }
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            if (nout > 1) out[1] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        auto *q = static_cast<double *>(CreateLike(env, fname, kDouble, im, &out[0]));
        if (!q) return STATUS_ERROR;
        double *index = nullptr;
        if (nout > 1) {
            index = static_cast<double *>(CreateLike(env, fname, kDouble, im, &out[1]));
            if (!index) return STATUS_ERROR;
        }
        QuantizeByLevels(Flat(im), levels, nl, values, q, index);
        return STATUS_OK;
    });
}

// out = imcomplement(im)
TALMO_GATEWAY(sci_imcomplement) {
    const char *fname = "imcomplement";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 1, 1) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetImage(env, in[0], fname, 1, kImageClasses, kAnyImage, &im, true)) return STATUS_ERROR;
        if (im.empty()) {
            out[0] = scilab_createEmptyMatrix(env);
            return STATUS_OK;
        }
        void *p = CreateLike(env, fname, im.cls, im, &out[0]);
        if (!p) return STATUS_ERROR;
        cv::Mat r(1, int(im.elements()), CvDepth(im.cls), p);
        Complement(Flat(im), r);
        return STATUS_OK;
    });
}
