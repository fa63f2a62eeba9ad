// Two-operand arithmetic: one skeleton for the five primitives; the work, with
// OpenCV's rules, is core's (arithmetic/opencv_rules.hpp).
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "arithmetic/opencv_rules.hpp"
#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

using talmo::SaturatingOp;

// Size, then channel count, then depth: the first difference is the one reported.
bool CheckSameImages(const char *fname, const IplImage *a, const IplImage *b) {
    if (a->width != b->width || a->height != b->height) {
        Scierror(999, "%s: The two input images do not have same image size.\r\n", fname);
        return false;
    }
    if (a->nChannels != b->nChannels) {
        Scierror(999, "%s: The two input images do not have same channel number.\r\n", fname);
        return false;
    }
    if (a->depth != b->depth) {
        Scierror(999, "%s: The two input images do not have same depth.\r\n", fname);
        return false;
    }
    return true;
}

bool IsRealScalar(const IplImage *b) { return b->depth == IPL_DEPTH_64F && b->nChannels == 1; }

int Arithmetic(char *fname, SaturatingOp op) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    return TalmoGuarded(fname, [&]() -> int {
        // Both conversions before either is tested: with two bad arguments the
        // bridge says why for each.
        ImagePtr a(Mat2IplImg(1));
        ImagePtr b(Mat2IplImg(2));
        if (!a || !b) return -1;

        bool scalar_form = talmo::HasScalarForm(op) && b->width == 1 && b->height == 1;
        if (scalar_form && !IsRealScalar(b.get())) {
            Scierror(999, "%s: The second argument should be a double scalar, or of the same size with the first.\r\n",
                     fname);
            return -1;
        }
        if (!scalar_form && !CheckSameImages(fname, a.get(), b.get())) return -1;

        ImagePtr r = NewImage(cvGetSize(a.get()), a->depth, a->nChannels);
        if (!r) {
            Scierror(998, "%s: Can not alloc memeory for image.\r\n", fname);
            return -1;
        }
        cv::Mat A = cv::cvarrToMat(a.get()), R = cv::cvarrToMat(r.get());
        if (scalar_form) {
            double v;
            std::memcpy(&v, b->imageData, sizeof v);
            talmo::SaturatingScalar(op, A, v, R);
        } else {
            talmo::SaturatingImages(op, A, cv::cvarrToMat(b.get()), R);
        }
        IplImg2Mat(r.get(), 3);
        LhsVar(1) = 3;
        return 0;
    });
}

}  // namespace

// r = int_imabsdiff(a, b)
extern "C" int int_imabsdiff(char *fname) { return Arithmetic(fname, SaturatingOp::AbsDiff); }

// r = int_imadd(a, b)   b an image like a, or a real scalar
extern "C" int int_imadd(char *fname) { return Arithmetic(fname, SaturatingOp::Add); }

// r = int_imsubtract(a, b)   b an image like a, or a real scalar
extern "C" int int_imsubtract(char *fname) { return Arithmetic(fname, SaturatingOp::Subtract); }

// r = int_immultiply(a, b)   b an image like a, or a real scalar
extern "C" int int_immultiply(char *fname) { return Arithmetic(fname, SaturatingOp::Multiply); }

// r = int_imdivide(a, b)   b an image like a, or a real scalar
extern "C" int int_imdivide(char *fname) { return Arithmetic(fname, SaturatingOp::Divide); }
