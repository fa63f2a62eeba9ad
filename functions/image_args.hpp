// What every user-level gateway shares: images read in place from Scilab's
// storage, results created there and filled through their pointer, the one
// crossing to OpenCV's pixel order (core/layout's), scalar, string and
// name-value arguments, and Scilab-style errors that name the function and
// what it accepts.  Each helper reports its own error; the caller just
// returns STATUS_ERROR.
#ifndef TALMO_USER_IMAGE_ARGS_HPP
#define TALMO_USER_IMAGE_ARGS_HPP

#include <cstddef>
#include <string>

#include <opencv2/core.hpp>

#include "arithmetic/elem_type.hpp"

extern "C" {
#include "api_scilab.h"
#include "Scierror.h"
}

namespace talmo_user {

// The gateways call core by its plain names.
using namespace talmo;

// The classes an image can have in Scilab, as a bit set so that a function
// names the ones it takes in one expression.  Scilab has no single precision:
// double stands for both of MATLAB's floating classes.
enum PixelClass : unsigned {
    kNoClass = 0,
    kUInt8 = 1u << 0,
    kUInt16 = 1u << 1,
    kInt16 = 1u << 2,
    kDouble = 1u << 3,
    kLogical = 1u << 4,
    kInt8 = 1u << 5,
    kInt32 = 1u << 6,
    kUInt32 = 1u << 7,
    kInt64 = 1u << 8,
    kUInt64 = 1u << 9,
};
using ClassSet = unsigned;

// Bytes of one element as Scilab stores it (a logical is a 32-bit int).
size_t ElementBytes(PixelClass cls);
// The class name as Scilab's typeof/inttype spells it ("uint8", "boolean"...).
const char *ClassName(PixelClass cls);
// OpenCV's depth for Scilab's element (logical: CV_32S, as stored).
int CvDepth(PixelClass cls);
// The flat-array algorithms' type for Scilab's element (logical: Int32 0/1, as
// stored; 64-bit integers have none and give Double).
ElemType ElemOf(PixelClass cls);
// The range of values of a class: the integer class's, [0, 1] otherwise.
void ClassRange(PixelClass cls, double *lo, double *hi);

// An image argument seen in place: rows x cols x channels elements of `cls`,
// host order (column-major, one plane after another).  Never written.
struct Image {
    PixelClass cls = kNoClass;
    int rows = 0, cols = 0, channels = 0;  // channels: product of dimensions 3 and up
    const void *data = nullptr;
    int nd = 0;                   // Scilab's own dimensions (valid while the argument lives)
    const int *dims = nullptr;
    size_t pixels() const { return size_t(rows) * size_t(cols); }
    size_t elements() const { return pixels() * size_t(channels); }
    bool empty() const { return rows == 0 || cols == 0; }
};

// Argument counts, in Scilab's own words.
bool CheckInputCount(const char *fname, int nin, int lo, int hi);
bool CheckOutputCount(const char *fname, int nout, int lo, int hi);

// Argument #pos as an image: a real matrix or 3-D array of one of the
// `accepted` classes.  Otherwise reports
//   "<fname>: Wrong type for input argument #<pos>: <what> expected.\n"
// (what: for example "A uint8 or double image") and returns false.  An array
// of more than three dimensions is a wrong size unless `any_dims` (element-wise
// functions take any array).
bool GetImage(scilabEnv env, scilabVar var, const char *fname, int pos, ClassSet accepted, const char *what,
              Image *out, bool any_dims = false);
// The channel count among those allowed (bit n set: n channels allowed), or
//   "<fname>: Wrong size for input argument #<pos>: <what> expected.\n"
bool CheckChannels(const char *fname, int pos, const Image &im, unsigned allowed, const char *what);
constexpr unsigned Channels(int n) { return 1u << n; }

// A new Scilab value of `cls`, rows x cols (x channels when channels > 1),
// stored in *out; returns its writable storage (host order), or reports
// "<fname>: No more memory.\n" and returns null.
void *CreateImage(scilabEnv env, const char *fname, PixelClass cls, int rows, int cols, int channels,
                  scilabVar *out);
// A new value of `cls` with the dimensions of `like`.
void *CreateLike(scilabEnv env, const char *fname, PixelClass cls, const Image &like, scilabVar *out);
// The same for a plain real matrix of any shape.
double *CreateDoubles(scilabEnv env, const char *fname, int rows, int cols, scilabVar *out);

// The crossing to OpenCV: a new Mat in image order (rows, channels side by
// side; R G B planes become B G R channels when `reverse`).  The class's own
// depth; a logical comes as CV_32S 0/1.
cv::Mat ToMat(const Image &im, bool reverse = true);
// A planar view that needs no reordering: plane p of the image as a cols x
// rows single-channel Mat over Scilab's storage (column-major is row-major of
// the transpose).  For element-wise work only.
cv::Mat PlaneView(const Image &im, int p);
// A Mat in image order into a new Scilab value of `cls` (the Mat's depth must
// be the class's: CvDepth(cls)); false after a reported error.
bool PutMat(scilabEnv env, const char *fname, const cv::Mat &m, PixelClass cls, scilabVar *out,
            bool reverse = true);

// Scalars, vectors and strings.
bool GetString(scilabEnv env, scilabVar var, const char *fname, int pos, std::string *out);
bool IsString(scilabEnv env, scilabVar var);
bool GetRealScalar(scilabEnv env, scilabVar var, const char *fname, int pos, double *out);
// A connectivity argument of a binary or regional operation: 4 or 8.
bool GetConnectivity(scilabEnv env, scilabVar var, const char *fname, int pos, int *conn);
// Argument #1 as a 2-D binary image: boolean, or uint8, uint16, int16 or double
// where non-zero is in.
bool GetBinary(scilabEnv env, scilabVar var, const char *fname, Image *im);
// A rows x cols boolean result in *out, and *plane, its storage as core writes
// it: Scilab's booleans are 32-bit, its plane the transpose (cols x rows).
bool CreateMaskPlane(scilabEnv env, const char *fname, int rows, int cols, scilabVar *out, cv::Mat *plane);
// A real double vector of 1 to `max_n` elements; n receives the count.
bool GetRealVector(scilabEnv env, scilabVar var, const char *fname, int pos, int max_n, double *values,
                   int *n);

// Name-value pairs from argument `first` on (MATLAB's style: names compared
// without regard to case).  For each pair, `handle(name_lowercase, var, pos)`
// returns false after reporting an error; an unknown name is reported as
//   "<fname>: Wrong value for input argument #<pos>: <accepted> expected.\n"
// and an odd count as a wrong number of input arguments.
template <typename Handle>
bool ForEachOption(scilabEnv env, scilabVar *in, int nin, int first, const char *fname, Handle handle);
std::string Lower(std::string s);

// What the exception being handled says (OpenCV's own text without its
// source position), valid while it is handled; allocates nothing.
const char *FailureText();

// Runs a gateway's work and turns what OpenCV or the allocator throws into
// a Scilab error, so that nothing escapes into the interpreter.  (Which
// exception it was is sorted out of line: one copy for every gateway.)
template <typename Work>
int Guarded(const char *fname, Work work) {
    try {
        return work();
    } catch (...) {
        Scierror(999, "%s: %s\n", fname, FailureText());
    }
    return STATUS_ERROR;
}

template <typename Handle>
bool ForEachOption(scilabEnv env, scilabVar *in, int nin, int first, const char *fname, Handle handle) {
    if ((nin - first) % 2 != 0) {
        Scierror(77, "%s: Wrong number of input arguments: options come as name-value pairs.\n", fname);
        return false;
    }
    for (int i = first; i < nin; i += 2) {
        std::string name;
        if (!GetString(env, in[i], fname, i + 1, &name)) return false;
        if (!handle(Lower(name), in[i + 1], i + 2)) return false;
    }
    return true;
}

}  // namespace talmo_user

// A gateway of the list in functions.def.
#define TALMO_GATEWAY(gateway)                                                                     \
    int gateway(scilabEnv env, int nin, scilabVar *in, int nopt, scilabOpt opt, int nout, scilabVar *out)

#endif
