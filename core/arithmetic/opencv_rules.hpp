// The primitives' two-operand arithmetic keeps OpenCV's rules (the result in the
// first operand's type, rounded and saturated by OpenCV, a scalar as a Scalar or
// a scale factor); the MATLAB-named functions follow MATLAB's instead
// (image_arith.hpp).  Header only: the primitives' builds compile no other file
// of this family.
#ifndef TALMO_CORE_OPENCV_RULES_HPP
#define TALMO_CORE_OPENCV_RULES_HPP

#include <opencv2/core.hpp>

namespace talmo {

enum class SaturatingOp { AbsDiff, Add, Subtract, Multiply, Divide };

// Whether op takes a real scalar as its second operand (absdiff does not: there a
// 1-by-1 second operand is an image like any other).
inline bool HasScalarForm(SaturatingOp op) { return op != SaturatingOp::AbsDiff; }

// The scalar rides in as the scale factor of a product with ones, so a factor such
// as 0.5 scales an integer image before OpenCV rounds and saturates the products.
inline void MultiplyThroughOnes(const cv::Mat &a, double scale, cv::Mat &r) {
    // Filled as one wide channel, then viewed with a's channels: every channel of
    // every element is 1 for any channel count.  (Mat(size, type, Scalar) throws for
    // more than 4 channels from inside its constructor and leaks what it allocated.)
    cv::Mat ones = cv::Mat(a.rows, a.cols * a.channels(), a.depth(), cv::Scalar(1.0)).reshape(a.channels());
    cv::multiply(a, ones, r, scale, r.type());
}

// r = a op b, a and b of one size and type; r already made in a's type.
inline void SaturatingImages(SaturatingOp op, const cv::Mat &a, const cv::Mat &b, cv::Mat &r) {
    switch (op) {
    case SaturatingOp::AbsDiff: cv::absdiff(a, b, r); break;
    case SaturatingOp::Add: cv::add(a, b, r, cv::noArray(), r.type()); break;
    case SaturatingOp::Subtract: cv::subtract(a, b, r, cv::noArray(), r.type()); break;
    case SaturatingOp::Multiply: cv::multiply(a, b, r, 1.0, r.type()); break;
    // a zero divisor is not refused: OpenCV gives 0
    case SaturatingOp::Divide: cv::divide(a, b, r, 1.0, r.type()); break;
    }
}

// r = a op v; r already made in a's type.
inline void SaturatingScalar(SaturatingOp op, const cv::Mat &a, double v, cv::Mat &r) {
    switch (op) {
    case SaturatingOp::Add: cv::add(a, cv::Scalar::all(v), r, cv::noArray(), r.type()); break;
    // adds -v, as the old scalar subtraction was defined
    case SaturatingOp::Subtract: cv::add(a, cv::Scalar::all(-v), r, cv::noArray(), r.type()); break;
    case SaturatingOp::Multiply: MultiplyThroughOnes(a, v, r); break;
    // a zero divisor is not refused; the factor is then infinite
    case SaturatingOp::Divide: MultiplyThroughOnes(a, 1.0 / v, r); break;
    // (the primitive int_imabsdiff takes images only: see HasScalarForm)
    case SaturatingOp::AbsDiff: cv::absdiff(a, cv::Scalar::all(v), r); break;
    }
}

}  // namespace talmo

#endif
