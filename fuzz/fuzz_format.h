// The byte format of a fuzz input, read by the harness and written by the seed
// generator: both sides live here so that they cannot drift apart.
//
// An input is a sequence of up to kMaxCalls calls.  Each call:
//   fin selector, lhs/rhs byte, argument count, then each argument as a value.
// A value starts with a kind byte (Kind below); the bytes after it depend on the
// kind.  When the input runs out every further byte reads as 0, so any input,
// however short, decodes to something.
#ifndef TALMO_FUZZ_FORMAT_H
#define TALMO_FUZZ_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host_driver.hpp"
#include "primitives.h"

namespace fuzzfmt {

using host::Value;

constexpr int kMaxCalls = 4;
constexpr int kMaxArgs = 5;
constexpr int kMaxDepth = 3;
constexpr size_t kMaxElements = 1 << 14;  // per matrix, to keep one execution short

// Selector bytes below kFinTableBytes name the table's Fins 1..N; the rest name
// values outside the table.
constexpr int kFinTableBytes = 224;
inline const int kOutOfTableFins[] = {0, TALMO_PRIMITIVE_COUNT + 1, -1, 1000, TALMO_PRIMITIVE_COUNT + 2, 64, -32, 2147483647};

enum Kind : uint8_t {
    kReal = 0,        // m n fill
    kComplex,         // m n fill(re) fill(im)
    kEmpty,           // nothing
    kZeroBy,          // n, and which side is 0
    kBool,            // m n fill
    kInteger,         // sub-type m n fill
    kString,          // word or raw string
    kStringMatrix,    // m n strings
    kList,            // list type, count, items
    kHyper,           // well-formed "hm"
    kBrokenHyper,     // "hm" with wrong names, dims or entries
    kRgbImage,        // uint8 H x W x 3 hypermatrix
    kGreyImage,       // uint8 H x W matrix
    kScalar,          // one number
    kIntColumn,       // int32 1x1 or 2x1 (slot numbers, frame sizes)
    kVector,          // real 1x2, 2x1 or 1x4
    kKindCount
};

// Integer sub-types in the host's numbering, every one the stand-in knows.
inline const int kSubTypes[] = {host::Int8,  host::Int16,  host::Int32,  host::Int64,
                                host::UInt8, host::UInt16, host::UInt32, host::UInt64};

// Words a script passes as method names, codes and file names (the fixture files
// of the harness's scratch directory among them).
inline const char *const kWords[] = {
    "nearest", "bilinear", "bicubic", "area", "Bilinear", "reduce", "expand", "Reduce",
    "rgb2hsv", "hsv2rgb", "rgb2ycrcb", "ycrcb2rgb", "RGB2HSV", "rgb2hsv ", "LI", "GMM",
    "li", "GMM ", "a.png", "g.png", "v.avi", "w.avi", "x.jpg", "y.bmp",
    "z.tif", "q.unknownext", "d", "notimage.png", "t", "haarcascade_frontalface_default.xml",
    "haarcascade_eye.xml", "missing.xml", "hm", "dims", "entries", "", ".", "..",
    "camera", "noext", "\xc3\xa9t\xc3\xa9.png", "a.png\x01"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Numbers worth trying where a number goes.
inline const double kNumbers[] = {0.0, 1.0, -1.0, 2.0, 3.0, 0.5, -0.5, 0.2, 10.0, 20.0, 25.0, 30.0,
                                  50.0, 150.0, 255.0, 256.0, 254.5, 65535.0, 1e6, 1e10, 2147483648.0,
                                  -2147483648.0, 2147483647.0, 9007199254740992.0, 1e300, -1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
constexpr int kNumberCount = sizeof(kNumbers) / sizeof(kNumbers[0]);

// Integer contents (dims, slot numbers, frame sizes).
inline const long long kInts[] = {0, 1, 2, 3, 4, 5, -1, -2, 8, 16, 31, 32, 33, 100, 320, 240,
                                  65536, 46341, 2147483647LL, -2147483647LL - 1, 1 << 30, 1000000};
constexpr int kIntCount = sizeof(kInts) / sizeof(kInts[0]);

// Lengths of raw strings, beyond the short ones.
inline const int kLongLengths[] = {255, 256, 1000, 2047, 2048, 5000};

// ------------------------------------------------------------------ decoding

class Reader {
public:
    Reader(const uint8_t *p, size_t n) : p_(p), n_(n) {}
    uint8_t u8() { return i_ < n_ ? p_[i_++] : 0; }
    void raw(void *dst, size_t k) {
        unsigned char *d = static_cast<unsigned char *>(dst);
        for (size_t j = 0; j < k; ++j) d[j] = u8();
    }
    bool done() const { return i_ >= n_; }

private:
    const uint8_t *p_;
    size_t n_;
    size_t i_ = 0;
};

// Byte values 0..199 give sides 0..9; 200.. give the larger sides.
inline const int kLargeSides[] = {10, 12, 16, 20, 24, 31, 32, 33, 48, 64, 100, 127, 128, 200, 255, 256};
inline int read_side(Reader &r) {
    uint8_t b = r.u8();
    if (b < 200) return b % 10;
    return kLargeSides[(b - 200) % 16];
}

inline void cap_area(int &m, int &n) {
    if (m > 0 && size_t(m) * size_t(n) > kMaxElements) n = int(kMaxElements / size_t(m));
}

// A number: small integers -8..23 for bytes 0..127, the table for 128..253, raw 8 bytes after 255.
inline double read_number(Reader &r) {
    uint8_t b = r.u8();
    if (b < 128) return double(int(b % 32) - 8);
    if (b < 255) return kNumbers[(b - 128) % kNumberCount];
    double d;
    r.raw(&d, sizeof d);
    return d;
}

inline long long read_int(Reader &r) {
    uint8_t b = r.u8();
    if (b < 128) return kInts[b % kIntCount];
    if (b < 255) return int(b) - 160;  // -32..94
    int32_t v;
    r.raw(&v, sizeof v);
    return v;
}

// Fill modes of a matrix: each element read, one value for all, a ramp.
inline std::vector<double> read_reals(Reader &r, size_t count) {
    std::vector<double> v(count);
    uint8_t mode = r.u8() % 3;
    if (mode == 0) {
        for (auto &x : v) x = read_number(r);
    } else {
        double a = read_number(r), step = mode == 2 ? read_number(r) : 0.0;
        for (size_t i = 0; i < count; ++i) v[i] = a + step * double(i);
    }
    return v;
}

inline std::vector<unsigned char> read_bytes(Reader &r, size_t count) {
    std::vector<unsigned char> v(count);
    uint8_t mode = r.u8() % 3;
    if (mode == 0) {
        r.raw(v.data(), count);
    } else {
        unsigned char a = r.u8(), step = mode == 2 ? r.u8() : 0;
        for (size_t i = 0; i < count; ++i) v[i] = static_cast<unsigned char>(a + step * i);
    }
    return v;
}

inline std::string read_raw_string(Reader &r) {
    uint8_t b = r.u8();
    size_t len = b < 250 ? b % 24 : size_t(kLongLengths[(b - 250) % 6]);
    uint8_t mode = r.u8() % 2;
    std::string s(len, 'a');
    if (mode == 0) {
        for (auto &c : s) c = static_cast<char>(r.u8());
    } else {
        char c = static_cast<char>(r.u8());
        s.assign(len, c);
    }
    return s;
}

inline std::string read_string(Reader &r) {
    uint8_t b = r.u8();
    if (b < 128) return kWords[b % kWordCount];
    return read_raw_string(r);
}

inline Value read_value(Reader &r, int depth);

inline Value read_integer_matrix(Reader &r, int m, int n) {
    int st = kSubTypes[r.u8() % 8];
    cap_area(m, n);
    size_t count = size_t(m) * size_t(n) * size_t(host::subtype_bytes(st));
    return Value::integer_raw(st, m, n, read_bytes(r, count));
}

// The entries of a hypermatrix: real, or integer of any sub-type.
inline Value read_entries(Reader &r, int m, int n) {
    if (r.u8() % 2 == 0) {
        cap_area(m, n);
        return Value::real(m, n, read_reals(r, size_t(m) * size_t(n)));
    }
    return read_integer_matrix(r, m, n);
}

inline Value names_value(Reader &r) {
    switch (r.u8() % 8) {
    case 0: return Value::string_matrix(3, 1, {"hm", "dims", "entries"});
    case 1: return Value::string_matrix(1, 3, {"HM", "dims", "entries"});
    case 2: return Value::string_matrix(1, 2, {"hm", "dims"});
    case 3: return Value::string_matrix(1, 3, {"hm", "entries", "dims"});
    case 4: return Value::scalar(1);
    case 5: return Value::string_matrix(1, 4, {"hm", "dims", "entries", "x"});
    case 6: return Value::string("hm");
    default: return Value::string_matrix(1, 3, {"hm", "dims", "entries"});
    }
}

inline Value dims_value(Reader &r, long long *product) {
    int count = r.u8() % 6;  // 0..5 dims
    std::vector<long long> d(static_cast<size_t>(count));
    long long prod = 1;
    for (auto &x : d) {
        x = read_int(r);
        if (x > 0 && x < (1 << 16) && prod < (1LL << 32)) prod *= x;
    }
    *product = prod;
    switch (r.u8() % 6) {
    case 0:
    case 1: return Value::integer(host::Int32, 1, count, d);
    case 2: return Value::integer(kSubTypes[r.u8() % 8], 1, count, d);
    case 3: {
        std::vector<double> v(d.begin(), d.end());
        return Value::real(1, count, v);
    }
    case 4: return Value::integer(host::Int32, count, 1, d);
    default: return Value::string("dims");
    }
}

inline Value broken_hypermatrix(Reader &r, int depth) {
    Value names = names_value(r);
    long long prod = 1;
    Value dims = dims_value(r, &prod);
    Value entries;
    int side = read_side(r);
    switch (r.u8() % 6) {
    case 0: entries = read_entries(r, 1, int(prod > 0 && prod <= long(kMaxElements) ? prod : 1)); break;
    case 1: entries = read_entries(r, side, side + r.u8() % 3); break;
    case 2: entries = Value::boolean(1, side, std::vector<int>(size_t(side), 1)); break;
    case 3: entries = Value::string("entries"); break;
    case 4: entries = Value::complex(1, side, std::vector<double>(size_t(side), 1.0), std::vector<double>(size_t(side), 2.0)); break;
    default: entries = depth < kMaxDepth ? read_value(r, depth + 1) : Value::empty(); break;
    }
    std::vector<Value> items{names, dims, entries};
    switch (r.u8() % 8) {
    case 0: items.pop_back(); break;                  // no entries
    case 1: items.push_back(Value::scalar(7)); break;  // one element too many
    case 2: items.clear(); break;
    default: break;
    }
    int type = r.u8() % 4 == 0 ? host::TList : host::MList;
    Value v = type == host::TList ? Value::tlist(items) : Value::mlist(items);
    return v;
}

inline Value read_value(Reader &r, int depth) {
    uint8_t kind = r.u8() % kKindCount;
    switch (kind) {
    case kReal: {
        int m = read_side(r), n = read_side(r);
        cap_area(m, n);
        return Value::real(m, n, read_reals(r, size_t(m) * size_t(n)));
    }
    case kComplex: {
        int m = read_side(r), n = read_side(r);
        cap_area(m, n);
        auto re = read_reals(r, size_t(m) * size_t(n));
        auto im = read_reals(r, size_t(m) * size_t(n));
        return Value::complex(m, n, re, im);
    }
    case kEmpty: return Value::empty();
    case kZeroBy: {
        int n = read_side(r);
        return r.u8() % 2 ? Value::real(0, n, {}) : Value::real(n, 0, {});
    }
    case kBool: {
        int m = read_side(r), n = read_side(r);
        cap_area(m, n);
        auto bytes = read_bytes(r, size_t(m) * size_t(n));
        return Value::boolean(m, n, std::vector<int>(bytes.begin(), bytes.end()));
    }
    case kInteger: {
        int m = read_side(r), n = read_side(r);
        return read_integer_matrix(r, m, n);
    }
    case kString: return Value::string(read_string(r));
    case kStringMatrix: {
        int m = read_side(r) % 4, n = read_side(r) % 4;
        std::vector<std::string> s(size_t(m) * size_t(n));
        for (auto &x : s) x = read_string(r);
        return Value::string_matrix(m, n, s);
    }
    case kList: {
        int type = host::List + r.u8() % 3;
        int count = r.u8() % 5;
        std::vector<Value> items;
        for (int k = 0; k < count; ++k) items.push_back(depth < kMaxDepth ? read_value(r, depth + 1) : Value::empty());
        return type == host::List ? Value::list(items) : type == host::TList ? Value::tlist(items) : Value::mlist(items);
    }
    case kHyper: {
        int m = read_side(r), n = read_side(r);
        int c = r.u8() % 6;  // 0 -> two dims
        cap_area(m, n);
        if (c > 0 && size_t(m) * size_t(n) * size_t(c) > kMaxElements) c = 1;
        std::vector<int> dims = c ? std::vector<int>{m, n, c} : std::vector<int>{m, n};
        int planes = c ? c : 1;
        return Value::hypermatrix(dims, read_entries(r, m, n * planes));
    }
    case kBrokenHyper: return broken_hypermatrix(r, depth);
    case kRgbImage:
    case kGreyImage: {
        int m = 1 + read_side(r), n = 1 + read_side(r);
        cap_area(m, n);
        if (kind == kGreyImage) return Value::integer_raw(host::UInt8, m, n, read_bytes(r, size_t(m) * size_t(n)));
        return Value::hypermatrix({m, n, 3}, Value::integer_raw(host::UInt8, m, 3 * n, read_bytes(r, 3 * size_t(m) * size_t(n))));
    }
    case kScalar: return Value::scalar(read_number(r));
    case kIntColumn: {
        int rows = 1 + r.u8() % 2;
        std::vector<long long> v(static_cast<size_t>(rows));
        for (auto &x : v) x = read_int(r);
        return Value::integer(host::Int32, rows, 1, v);
    }
    case kVector: {
        uint8_t shape = r.u8() % 3;
        int m = shape == 1 ? 2 : 1, n = shape == 0 ? 2 : shape == 1 ? 1 : 4;
        std::vector<double> v(size_t(m) * size_t(n));
        for (auto &x : v) x = read_number(r);
        return Value::real(m, n, v);
    }
    }
    return Value::empty();
}

struct Call {
    int fin = 1;
    int lhs = 1;
    int rhs = -1000;  // the driver's default: the argument count
    std::vector<Value> args;
};

inline Call read_call(Reader &r) {
    Call c;
    uint8_t sel = r.u8();
    c.fin = sel < kFinTableBytes ? 1 + sel % TALMO_PRIMITIVE_COUNT : kOutOfTableFins[(sel - kFinTableBytes) % 8];
    uint8_t lr = r.u8();
    c.lhs = lr & 3;
    if (((lr >> 2) & 7) == 7) c.rhs = -1;
    int nargs = r.u8() % (kMaxArgs + 1);
    for (int k = 0; k < nargs; ++k) c.args.push_back(read_value(r, 0));
    return c;
}

// ------------------------------------------------------------------ encoding (seeds)

class Writer {
public:
    std::vector<uint8_t> bytes;
    void u8(int b) { bytes.push_back(static_cast<uint8_t>(b)); }
    void raw(const void *p, size_t k) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + k);
    }
    void number(double d) {  // exact: the raw form
        u8(255);
        raw(&d, sizeof d);
    }
    void int32(int v) {
        u8(255);
        raw(&v, sizeof v);
    }
    void side(int s) {  // 0..9 only
        u8(s);
    }
    void call(int fin, int lhs, int nargs) {
        u8(fin - 1);
        u8(lhs);
        u8(nargs);
    }
    void word(const std::string &w) {
        for (int i = 0; i < kWordCount; ++i)
            if (w == kWords[i]) {
                u8(kString);
                u8(i);
                return;
            }
        // Not a word: a raw string of up to 23 bytes.
        u8(kString);
        u8(128);
        u8(static_cast<int>(w.size()));
        u8(0);
        raw(w.data(), w.size());
    }
    void scalar(double d) {
        u8(kScalar);
        number(d);
    }
    void int_column(const std::vector<int> &v) {
        u8(kIntColumn);
        u8(static_cast<int>(v.size()) - 1);
        for (int x : v) int32(x);
    }
    void vector4(double a, double b, double c, double d) {
        u8(kVector);
        u8(2);
        number(a), number(b), number(c), number(d);
    }
    void column2(double a, double b) {  // real 2x1
        u8(kVector);
        u8(1);
        number(a), number(b);
    }
    void row2(double a, double b) {  // real 1x2
        u8(kVector);
        u8(0);
        number(a), number(b);
    }
    // An integer matrix of sub-type index st (into kSubTypes), ramp-filled bytes.
    void integer_ramp(int m, int n, int st, int start, int step) {
        u8(kInteger);
        side(m), side(n);
        u8(st);
        u8(2), u8(start), u8(step);
    }
    // A ramp-filled uint8 image: H and W from 1 to 10.
    void rgb(int h, int w, int start, int step) {
        u8(kRgbImage);
        side(h - 1), side(w - 1);
        u8(2), u8(start), u8(step);
    }
    void grey(int h, int w, int start, int step) {
        u8(kGreyImage);
        side(h - 1), side(w - 1);
        u8(2), u8(start), u8(step);
    }
    // A real matrix filled with a ramp.
    void real_ramp(int m, int n, double start, double step) {
        u8(kReal);
        side(m), side(n);
        u8(2);
        number(start), number(step);
    }
    // A real 3-plane hypermatrix (entries m x 3n), ramp-filled.
    void real_hyper(int m, int n, int c, double start, double step) {
        u8(kHyper);
        side(m), side(n);
        u8(c);
        u8(0);  // real entries
        u8(2);
        number(start), number(step);
    }
};

}  // namespace fuzzfmt

#endif
