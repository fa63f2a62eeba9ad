// Two-operand arithmetic: one skeleton for the five primitives, and a table of
// members that differ only in the OpenCV call that does the work.
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

using ImagesOp = void (*)(const cv::Mat &a, const cv::Mat &b, cv::Mat &r);
using ScalarOp = void (*)(const cv::Mat &a, double v, cv::Mat &r);

struct ArithmeticMember {
    ImagesOp images;
    ScalarOp scalar;  // null: no scalar form, a 1-by-1 second operand is an image like any other
};

// The scalar rides in as the scale factor of a product with ones, so a factor such
// as 0.5 scales an integer image before OpenCV rounds and saturates the products.
void MultiplyThroughOnes(const cv::Mat &a, double scale, cv::Mat &r) {
    // Filled as one wide channel, then viewed with a's channels: every channel of
    // every element is 1 for any channel count.  (Mat(size, type, Scalar) throws for
    // more than 4 channels from inside its constructor and leaks what it allocated.)
    cv::Mat ones = cv::Mat(a.rows, a.cols * a.channels(), a.depth(), cv::Scalar(1.0)).reshape(a.channels());
    cv::multiply(a, ones, r, scale, r.type());
}

enum Member { AbsDiff, Add, Subtract, Multiply, Divide };

// The result has the first operand's type, so every call writes into r as it is.
const ArithmeticMember kMembers[] = {
    /* AbsDiff */ {[](const cv::Mat &a, const cv::Mat &b, cv::Mat &r) { cv::absdiff(a, b, r); }, nullptr},
    /* Add */
    {[](const cv::Mat &a, const cv::Mat &b, cv::Mat &r) { cv::add(a, b, r, cv::noArray(), r.type()); },
     [](const cv::Mat &a, double v, cv::Mat &r) { cv::add(a, cv::Scalar::all(v), r, cv::noArray(), r.type()); }},
    /* Subtract: the scalar form adds -v, as the old scalar subtraction was defined */
    {[](const cv::Mat &a, const cv::Mat &b, cv::Mat &r) { cv::subtract(a, b, r, cv::noArray(), r.type()); },
     [](const cv::Mat &a, double v, cv::Mat &r) { cv::add(a, cv::Scalar::all(-v), r, cv::noArray(), r.type()); }},
    /* Multiply */
    {[](const cv::Mat &a, const cv::Mat &b, cv::Mat &r) { cv::multiply(a, b, r, 1.0, r.type()); },
     [](const cv::Mat &a, double v, cv::Mat &r) { MultiplyThroughOnes(a, v, r); }},
    /* Divide: a zero divisor is not refused; the factor is then infinite */
    {[](const cv::Mat &a, const cv::Mat &b, cv::Mat &r) { cv::divide(a, b, r, 1.0, r.type()); },
     [](const cv::Mat &a, double v, cv::Mat &r) { MultiplyThroughOnes(a, 1.0 / v, r); }},
};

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

int Arithmetic(char *fname, const ArithmeticMember &member) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    return TalmoGuarded(fname, [&]() -> int {
        // Both conversions before either is tested: with two bad arguments the
        // bridge says why for each.
        ImagePtr a(Mat2IplImg(1));
        ImagePtr b(Mat2IplImg(2));
        if (!a || !b) return -1;

        bool scalar_form = member.scalar && b->width == 1 && b->height == 1;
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
            member.scalar(A, v, R);
        } else {
            member.images(A, cv::cvarrToMat(b.get()), R);
        }
        IplImg2Mat(r.get(), 3);
        LhsVar(1) = 3;
        return 0;
    });
}

}  // namespace

// r = int_imabsdiff(a, b)
extern "C" int int_imabsdiff(char *fname) { return Arithmetic(fname, kMembers[AbsDiff]); }

// r = int_imadd(a, b)   b an image like a, or a real scalar
extern "C" int int_imadd(char *fname) { return Arithmetic(fname, kMembers[Add]); }

// r = int_imsubtract(a, b)   b an image like a, or a real scalar
extern "C" int int_imsubtract(char *fname) { return Arithmetic(fname, kMembers[Subtract]); }

// r = int_immultiply(a, b)   b an image like a, or a real scalar
extern "C" int int_immultiply(char *fname) { return Arithmetic(fname, kMembers[Multiply]); }

// r = int_imdivide(a, b)   b an image like a, or a real scalar
extern "C" int int_imdivide(char *fname) { return Arithmetic(fname, kMembers[Divide]); }
