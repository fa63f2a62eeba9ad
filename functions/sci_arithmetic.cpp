// Image arithmetic with MATLAB's imadd, imsubtract, immultiply, imdivide and
// imabsdiff: one skeleton, the operation from a table.  The work is in
// core/arithmetic/ and runs on Scilab's storage as it lies.
#include <vector>

#include "gateways.hpp"
#include "image_args.hpp"
#include "arithmetic/image_arith.hpp"

using namespace talmo_user;

namespace {

const ClassSet kArithClasses = kUInt8 | kInt8 | kUInt16 | kInt16 | kUInt32 | kInt32 | kDouble | kLogical;
const char *const kArithWhat = "A real, boolean or 8-, 16- or 32-bit integer array";

// A scalar second operand of any real numeric class (or boolean), as a double.
bool ScalarValue(scilabEnv env, scilabVar var, double *v) {
    if (!scilab_isScalar(env, var)) return false;
    const int type = scilab_getType(env, var);
    if (type == sci_matrix && !scilab_isComplex(env, var)) return scilab_getDouble(env, var, v) == STATUS_OK;
    if (type == sci_boolean) {
        int b = 0;
        if (scilab_getBoolean(env, var, &b) != STATUS_OK) return false;
        *v = b ? 1 : 0;
        return true;
    }
    if (type != sci_ints) return false;
    switch (scilab_getIntegerPrecision(env, var)) {
#define TALMO_INT_CASE(code, T, get)                                        \
    case code: {                                                            \
        T x;                                                                \
        if (get(env, var, &x) != STATUS_OK) return false;                   \
        *v = double(x);                                                     \
        return true;                                                        \
    }
        TALMO_INT_CASE(SCI_INT8, char, scilab_getInteger8)
        TALMO_INT_CASE(SCI_UINT8, unsigned char, scilab_getUnsignedInteger8)
        TALMO_INT_CASE(SCI_INT16, short, scilab_getInteger16)
        TALMO_INT_CASE(SCI_UINT16, unsigned short, scilab_getUnsignedInteger16)
        TALMO_INT_CASE(SCI_INT32, int, scilab_getInteger32)
        TALMO_INT_CASE(SCI_UINT32, unsigned int, scilab_getUnsignedInteger32)
        TALMO_INT_CASE(SCI_INT64, long long, scilab_getInteger64)
        TALMO_INT_CASE(SCI_UINT64, unsigned long long, scilab_getUnsignedInteger64)
#undef TALMO_INT_CASE
        default: return false;
    }
}

// A logical operand as the doubles 0 and 1.
std::vector<double> AsDoubles(const Image &im) {
    const int32_t *b = static_cast<const int32_t *>(im.data);
    return std::vector<double>(b, b + im.elements());
}

bool SameShape(const Image &a, const Image &b) {
    return a.rows == b.rows && a.cols == b.cols && a.channels == b.channels;
}

int ArithGateway(const char *fname, ArithOp op, scilabEnv env, int nin, scilabVar *in, int nout, scilabVar *out) {
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 2) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image x;
        if (!GetImage(env, in[0], fname, 1, kArithClasses, kArithWhat, &x)) return STATUS_ERROR;
        const size_t n = x.elements();

        // The scalar form; between two 1 x 1 operands of one class it gives
        // what the two-array form would, but for two logicals in immultiply.
        double s = 0;
        Image y;
        const bool logical_pair = x.cls == kLogical && x.elements() == 1 && scilab_getType(env, in[1]) == sci_boolean;
        if (!logical_pair && ScalarValue(env, in[1], &s)) {
            // A logical image computes in double and gives double, as MATLAB's.
            const PixelClass cls = x.cls == kLogical ? kDouble : x.cls;
            void *z = CreateImage(env, fname, cls, x.rows, x.cols, x.channels, &out[0]);
            if (!z) return STATUS_ERROR;
            if (x.cls == kLogical) {
                const std::vector<double> xd = AsDoubles(x);
                ArithScalar(op, ElemType::Double, xd.data(), s, z, n);
            } else {
                ArithScalar(op, ElemOf(x.cls), x.data, s, z, n);
            }
            return STATUS_OK;
        }

        // Two arrays of one size; of one class, except that immultiply takes a
        // logical mask on either side.
        if (!GetImage(env, in[1], fname, 2, kArithClasses,
                      "An array of the size and class of argument #1 or a numeric scalar", &y))
            return STATUS_ERROR;
        if (!SameShape(x, y)) {
            Scierror(999, "%s: Wrong size for input argument #%d: An array of the size of argument #%d or a scalar expected.\n",
                     fname, 2, 1);
            return STATUS_ERROR;
        }
        const bool mask = op == ArithOp::Multiply && (x.cls == kLogical || y.cls == kLogical);
        const bool logical_double = x.cls == kLogical && (y.cls == kLogical || y.cls == kDouble);
        if (x.cls != y.cls && !mask && !logical_double) {
            Scierror(999, "%s: Wrong type for input argument #%d: A %s array or a numeric scalar expected.\n", fname, 2,
                     ClassName(x.cls));
            return STATUS_ERROR;
        }
        if (mask) {
            if (x.cls == kLogical && y.cls == kLogical) {
                // logical .* logical is their conjunction, still logical
                int *z = static_cast<int *>(CreateImage(env, fname, kLogical, x.rows, x.cols, x.channels, &out[0]));
                if (!z) return STATUS_ERROR;
                const int *a = static_cast<const int *>(x.data), *b = static_cast<const int *>(y.data);
                for (size_t i = 0; i < n; ++i) z[i] = a[i] && b[i];
                return STATUS_OK;
            }
            const Image &values = x.cls == kLogical ? y : x;
            const Image &keep = x.cls == kLogical ? x : y;
            void *z = CreateImage(env, fname, values.cls, x.rows, x.cols, x.channels, &out[0]);
            if (!z) return STATUS_ERROR;
            KeepWhere(ElemOf(values.cls), values.data, static_cast<const int32_t *>(keep.data), z, n);
            return STATUS_OK;
        }
        if (x.cls == kLogical) {
            void *z = CreateImage(env, fname, kDouble, x.rows, x.cols, x.channels, &out[0]);
            if (!z) return STATUS_ERROR;
            const std::vector<double> xd = AsDoubles(x);
            const std::vector<double> yd = y.cls == kLogical ? AsDoubles(y) : std::vector<double>();
            ArithArrays(op, ElemType::Double, xd.data(), y.cls == kLogical ? yd.data() : y.data, z, n);
            return STATUS_OK;
        }
        void *z = CreateImage(env, fname, x.cls, x.rows, x.cols, x.channels, &out[0]);
        if (!z) return STATUS_ERROR;
        ArithArrays(op, ElemOf(x.cls), x.data, y.data, z, n);
        return STATUS_OK;
    });
}

}  // namespace

// z = imadd(x, y)        x + y
TALMO_GATEWAY(sci_imadd) { return ArithGateway("imadd", ArithOp::Add, env, nin, in, nout, out); }
// z = imsubtract(x, y)   x - y
TALMO_GATEWAY(sci_imsubtract) { return ArithGateway("imsubtract", ArithOp::Subtract, env, nin, in, nout, out); }
// z = immultiply(x, y)   x .* y
TALMO_GATEWAY(sci_immultiply) { return ArithGateway("immultiply", ArithOp::Multiply, env, nin, in, nout, out); }
// z = imdivide(x, y)     x ./ y
TALMO_GATEWAY(sci_imdivide) { return ArithGateway("imdivide", ArithOp::Divide, env, nin, in, nout, out); }
// z = imabsdiff(x, y)    |x - y|
TALMO_GATEWAY(sci_imabsdiff) { return ArithGateway("imabsdiff", ArithOp::AbsDiff, env, nin, in, nout, out); }
