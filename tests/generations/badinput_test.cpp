// Bad input for every primitive, through the driver: the one sweep that every
// call, however wrong its arguments, ends in a clear refusal or a well-formed
// result, never a crash, and leaves no stream or state lost behind it.  The
// exact messages are the family suites' tables (the bridge's lines are the
// bridge suite's); a row here says only which kind of refusal to expect.
#include "talmo_test.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

using namespace talmo_test;
using host::Value;

namespace {

// No window can be made in this process: talmotest must say so, not let Qt end it.
const bool kNoDisplay = (unsetenv("DISPLAY"), unsetenv("WAYLAND_DISPLAY"), true);

// Many rows rest on NaN failing each ordered comparison: a range test written as x < lo || x > hi
// lets NaN through, whereas one written as !(x >= lo && x <= hi) catches it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------------ values

Value rgb(int h = 6, int w = 8, int start = 0) {
    // The entries go in as one h by 3*w uint8 matrix, the planes side by side. Values climb in
    // steps of 7 and wrap at 256: entry 36 is 252 and entry 37 is 259 % 256 = 3. A different start
    // gives a second frame of the same size with other pixels, which the tracking rows use.
    std::vector<long long> v(size_t(h) * size_t(w) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (start + 7 * long(i)) % 256;
    return Value::hypermatrix({h, w, 3}, Value::integer(host::UInt8, h, 3 * w, v));
}
// A single-plane uint8 image as a plain matrix, not a hypermatrix, so it takes the other input
// path from rgb. The step of 11 wraps at 256: entry 23 is 253 and entry 24 is 264 % 256 = 8.
Value grey(int h = 6, int w = 8) {
    std::vector<long long> v(size_t(h) * size_t(w));
    for (size_t i = 0; i < v.size(); ++i) v[i] = (11 * long(i)) % 256;
    return Value::integer(host::UInt8, h, w, v);
}
// Doubles from 0.0 to 0.9, so the pixels stay within 0 to 1. The entries are one long column, 60x1
// by default, where rgb uses a matrix of h rows: only their number has to agree with the dims.
// With 3x3 it also serves as a kernel with too many planes.
Value real_rgb(int h = 4, int w = 5) {
    std::vector<double> v(size_t(h) * size_t(w) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = double(i % 10) / 10.0;
    return Value::hypermatrix({h, w, 3}, Value::real(int(v.size()), 1, v));
}
// A zero for m or n is allowed and gives an empty fill while the value keeps its shape, so u8(0,
// 5) and u8(5, 0) are different bad inputs.
Value u8(int m, int n, long long fill = 1) {
    return Value::integer(host::UInt8, m, n, std::vector<long long>(size_t(m) * size_t(n), fill));
}
// The orientation is part of the test: avifile takes its size as a column and the same two numbers
// as a row are a host error, while int_imresize has rows here with both.
Value col(double a, double b) { return Value::real(2, 1, {a, b}); }
Value row(double a, double b) { return Value::real(1, 2, {a, b}); }
Value str(const std::string &s) { return Value::string(s); }
Value num(double d) { return Value::scalar(d); }
// The names have to be a 1x3 row to mark a hypermatrix; the tables also feed the same three names
// as a 3x1 column, which has to be treated as a foreign mlist.
Value hm_names() { return Value::string_matrix(1, 3, {"hm", "dims", "entries"}); }
// A hypermatrix list made by hand: any dims, any entries.
Value raw_hm(const std::vector<long long> &dims, Value entries) {
    // Nothing here compares the dims with the entries, and that is the point: raw_hm({2, 2, 3},
    // u8(1, 11)) promises 12 entries and carries 11. Value::hypermatrix is for well-formed images,
    // this one for the broken ones.
    return Value::mlist({hm_names(), Value::integer(host::Int32, 1, int(dims.size()), dims), std::move(entries)});
}

// Long names: 5000 characters under the scratch directory.
std::string long_path(const std::string &ext) { return scratch(std::string(5000, 'p') + ext); }
// The letter t ends the first hex escape because it is no hex digit; a letter from a to f in its
// place would be read as part of the escape. The byte 0xff cannot occur in UTF-8, so the string is
// not valid UTF-8 text.
const std::string kHighBytes = "\xe9t\xe9\xff\x80";

// ------------------------------------------------------------------ fixtures

std::string video_file() {
    // The static makes the file once, on first use, and later calls get the same path. The writer
    // is a local of the lambda, so its destructor finishes the file before the path is handed out;
    // a writer that lived longer would leave readers with an incomplete file. It holds four 32x24
    // frames, each of one colour, and cv::Size takes the width first where cv::Mat takes the rows
    // first.
    static const std::string path = [] {
        std::string p = scratch("bad-input.avi");
        cv::VideoWriter w(p, cv::VideoWriter::fourcc('X', 'V', 'I', 'D'), 25, cv::Size(32, 24), true);
        for (int i = 0; i < 4; ++i) w.write(cv::Mat(24, 32, CV_8UC3, cv::Scalar(60 * i, 90, 200 - 40 * i)));
        return p;
    }();
    return path;
}
std::string image_file() {
    // Made once, on first use: a plain PNG of 5 rows and 7 columns. The unequal sides would show
    // up rows and columns that got swapped.
    static const std::string path = [] {
        std::string p = scratch("bad-input.png");
        cv::imwrite(p, cv::Mat(5, 7, CV_8UC3, cv::Scalar(10, 20, 30)));
        return p;
    }();
    return path;
}
std::string text_file() {
    // The extension says PNG and the content does not, so a reader has to fail on the content. The
    // temporary stream closes at the end of its statement, so the text is on disk before the path
    // is returned.
    static const std::string path = [] {
        std::string p = scratch("not-an-image.png");
        std::ofstream(p) << "plain text, not pixels\n";
        return p;
    }();
    return path;
}
std::string directory() {
    // The path exists and ends in .png, so neither a test for existence nor one on the extension
    // is enough to refuse it. create_directories accepts a directory that is already there.
    static const std::string path = [] {
        std::string p = scratch("a-directory.png");
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}
// The video primitives get names with a video extension: OpenCV picks its image
// sequence backends for image extensions, which is its business, not a bad input.
std::string video_text_file() {
    static const std::string path = [] {
        std::string p = scratch("not-a-video.avi");
        std::ofstream(p) << "plain text, not frames\n";
        return p;
    }();
    return path;
}
std::string video_directory() {
    // Used from both sides: aviinfo and aviopen try to read it, and avifile tries to write a video
    // over it.
    static const std::string path = [] {
        std::string p = scratch("a-directory.avi");
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}
// A bare file name without a directory. The tests that pass it call talmo_init with the toolbox
// root first; keep that order when adding a test that detects objects.
const char *kCascade = "haarcascade_frontalface_default.xml";

// Nothing a bad call made may stay open.
void close_all() { call("avicloseall", {}, 0); }
// An empty list counts 0, so -1 stands for a call that gave no list at all. The tests compare with
// 0 or 2, so a failing avilistopened cannot pass for no open streams.
int opened_count() {
    Outcome o = call("avilistopened", {});
    return o.results.empty() ? -1 : int(o.results[0].count());
}

// ------------------------------------------------------------------ expectations

enum class Kind {
    // int_imwrite departs from this in one point, which check handles by name: it raises the same
    // way but must also give a single result of -1.
    Raised,    // the handler's own Scierror: a text, code 999, the return value, no result
    Printed,   // sciprint only: something printed, nothing raised, the return value, no result
    Host,      // the host's own check: a text, return 0, no result
    Refused,   // raised or printed something, no result (no fixed text)
    // The loosest kind, for input where a refusal and an answer are both acceptable, such as a 0x5
    // image. It still fails on a return value other than 0 or -1, and on a -1 that comes without a
    // message.
    Answered,  // a refusal as above, or a result and nothing raised
    Result,    // a result and nothing raised
};

// ret is compared for Raised and Printed only. Host and Result demand 0 whatever it holds, and
// Refused and Answered accept 0 or -1.
struct Expect {
    Kind kind;
    int ret = 0;
};

// The return value is spelled out because the primitives differ in it: a bad slot is raised(0)
// from aviclose but raised(-1) from avireadframe and addframe.
Expect raised(int ret) { return {Kind::Raised, ret}; }
Expect printed(int ret) { return {Kind::Printed, ret}; }
Expect host_error() { return {Kind::Host, 0}; }
Expect refused() { return {Kind::Refused, 0}; }
Expect answered() { return {Kind::Answered, 0}; }
Expect result() { return {Kind::Result, 0}; }

// The rows are brace lists matched by position, so a new field belongs at the end with a default,
// or the existing rows change meaning. lhs is the number of results the call asks for; the
// talmotest rows set it to 0.
struct Case {
    std::string label;
    std::string name;
    std::vector<Value> args;
    Expect expect;
    int lhs = 1;
};

// Puts a whole outcome on one line for failure messages and the trace. Each result's description
// is cut at 80 characters, so an image does not flood the log.
std::string show(const Outcome &o) {
    std::string s = "ret " + std::to_string(o.ret) + ", " + std::to_string(o.errors.size()) + " errors";
    for (const auto &e : o.errors) s += " [" + std::to_string(e.code) + "] \"" + e.text + "\"";
    s += ", printed \"" + o.printed + "\", " + std::to_string(o.results.size()) + " results";
    for (const auto &r : o.results) s += " " + r.describe().substr(0, 80);
    return s;
}

// int_imwrite names its -1 result and mat2utfimg its 0 even after an error: that
// is how those two primitives answer.
bool answers_errors_with_a_result(const std::string &name) { return name == "int_imwrite" || name == "mat2utfimg"; }

// A reported refusal: something raised or printed, no result, a return value of 0 or -1.
bool is_refusal(const Outcome &o) {
    // Either channel will do, an error or a printed line, but silence is not a refusal. An error
    // that also names a result does not count either, which is why check treats the two primitives
    // that answer errors with a result apart.
    return (o.raised() || !o.printed.empty()) && o.results.empty() && (o.ret == 0 || o.ret == -1);
}

// ASSERT needs a function returning void and leaves only this function, so after a fatal failure
// run_table still closes the streams and goes on with the next row.
void check(const Case &c, const Outcome &o) {
    SCOPED_TRACE(c.name + ": " + c.label + " -> " + show(o));
    // An outcome that was not dispatched says nothing about the primitive, so the rest of the
    // comparison would be meaningless and is skipped.
    ASSERT_TRUE(o.dispatched);
    switch (c.expect.kind) {
    case Kind::Raised:
        EXPECT_EQ(o.ret, c.expect.ret);
        EXPECT_TRUE(o.raised());
        EXPECT_FALSE(o.error_text().empty());
        // The code separates an error raised by the primitive from the argument count errors,
        // which come as 77 and 78 in the counts test.
        EXPECT_EQ(o.error_code(), 999);
        // For int_imwrite the value is part of the contract: -1 means the arguments were refused,
        // while 0 means the codec could not write the file. The size is asserted first because the
        // next line indexes the result.
        if (c.name == "int_imwrite") {
            ASSERT_EQ(o.results.size(), 1u);
            EXPECT_EQ(o.results[0], Value::scalar(-1));
        } else {
            EXPECT_TRUE(o.results.empty());
        }
        break;
    case Kind::Printed:
        EXPECT_EQ(o.ret, c.expect.ret);
        // This is the difference from Raised: a message that moved from printing to raising, or
        // the other way round, fails the row even if its text stayed the same.
        EXPECT_TRUE(o.errors.empty());
        EXPECT_FALSE(o.printed.empty());
        EXPECT_TRUE(o.results.empty());
        break;
    // Close to Raised, but the error code is left open and the return value is fixed at 0, because
    // the refusal comes from the host's own check of the argument.
    case Kind::Host:
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.raised());
        EXPECT_FALSE(o.error_text().empty());
        EXPECT_TRUE(o.results.empty());
        break;
    case Kind::Refused: EXPECT_TRUE(is_refusal(o)); break;
    case Kind::Answered:
        EXPECT_TRUE(o.ret == 0 || o.ret == -1);
        // A return of -1 claims failure, so it must come with a message and without a result. A
        // return of 0 says less, since several primitives also raise or print with 0; the next
        // test looks at those that raised.
        if (o.ret == -1) {
            EXPECT_TRUE(is_refusal(o));
        }
        if (o.raised()) {
            if (answers_errors_with_a_result(c.name)) {
                // A failed fetch comes before the result is made; after that it is -1 (or 0).
                EXPECT_LE(o.results.size(), 1u);
                // With a result present its value must be the primitive's own failure mark, -1 for
                // int_imwrite and 0 for mat2utfimg; a real answer next to an error would
                // contradict it.
                if (!o.results.empty()) {
                    EXPECT_EQ(o.results[0], Value::scalar(c.name == "int_imwrite" ? -1 : 0));
                }
            } else {
                EXPECT_TRUE(is_refusal(o));
            }
        }
        break;
    case Kind::Result:
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        EXPECT_FALSE(o.results.empty());
        break;
    }
    // However the call ended, it never names a result that is not there.
    for (const auto &e : o.errors) EXPECT_NE(e.text.rfind("host: result #", 0), 0u) << e.text;
    // A primitive that merely announces it is not built would otherwise pass as Refused or
    // Answered, since it reports something and gives no result. The text is looked for in both
    // channels.
    EXPECT_EQ(o.printed.find("This primitive is not built yet"), std::string::npos);
    EXPECT_EQ(o.error_text().find("This primitive is not built yet"), std::string::npos);
}

void run_table(const std::vector<Case> &cases) {
    // Rows run in table order within one process, and what a primitive remembers carries over from
    // row to row. The tracking and foreground tables rely on this, so their rows cannot be sorted
    // or moved freely.
    for (const auto &c : cases) {
        Outcome o = call(c.name, c.args, c.lhs);
        // BADINPUT_TRACE=1 shows what each case got, to read a failure or a new outcome.
        if (std::getenv("BADINPUT_TRACE"))
            std::fprintf(stderr, "%s, %s -> %s\n", c.name.c_str(), c.label.c_str(), show(o).c_str());
        // The check follows the trace line, so a failing row has already been printed. The trace
        // itself is written after the call returns, so if a call ends the process, the last line
        // shown belongs to the row before it.
        check(c, o);
        // Some rows may open a stream, for example avifile with rate 0. Closing after each row
        // keeps the slots free for the next one, whose expectations, such as a free slot 2, depend
        // on it.
        close_all();
    }
}

}  // namespace

// ------------------------------------------------------------------ counts

TEST(BadInput, ArgumentCountsOutsideEveryRange) {
    // Lowest and highest number of inputs, then of outputs. For avifile, with 2 to 3 inputs, the
    // loop tries 4 and 1. A primitive whose accepted counts change needs its row changed too,
    // because the range is part of the expected message.
    struct Range {
        const char *name;
        int rmin, rmax, lmin, lmax;
    } ranges[] = {
        {"talmotest", 1, 1, 0, 1},     {"talmo_init", 1, 1, 0, 1},     {"imread", 1, 2, 1, 3},
        {"int_imwrite", 2, 2, 1, 1},   {"imfinfo", 1, 1, 1, 1},        {"aviinfo", 1, 1, 1, 1},
        {"aviopen", 1, 1, 1, 1},       {"camopen", 0, 1, 1, 1},        {"avifile", 2, 3, 1, 1},
        {"aviclose", 1, 1, 0, 1},      {"avicloseall", 0, 0, 0, 1},    {"avilistopened", 0, 0, 1, 1},
        {"avireadframe", 1, 2, 0, 1},  {"addframe", 2, 2, 1, 1},       {"int_imresize", 2, 3, 1, 1},
        {"int_imabsdiff", 2, 2, 1, 1}, {"int_imadd", 2, 2, 1, 1},      {"int_imsubtract", 2, 2, 1, 1},
        {"int_immultiply", 2, 2, 1, 1}, {"int_imdivide", 2, 2, 1, 1},  {"imfilter", 2, 2, 1, 1},
        {"filter2", 2, 2, 1, 1},       {"mat2utfimg", 1, 1, 1, 1},     {"int_canny", 4, 4, 1, 1},
        {"int_sobel", 3, 4, 1, 2},     {"int_cvtcolor", 2, 2, 1, 1},   {"ind2rgb", 2, 2, 1, 1},
        {"detectobjects", 2, 2, 1, 1}, {"camshift", 1, 2, 1, 1},       {"meanshift", 1, 2, 1, 1},
        {"detectforeground", 1, 2, 1, 1}, {"impyramid", 2, 2, 1, 1},
    };
    // Builds the whole message, which is compared word for word. A range of one value is written
    // as a single number: imread gives "1 to 2 expected" for its inputs and imfinfo gives "1
    // expected".
    auto expected = [](const std::string &name, const char *which, int lo, int hi) {
        std::string range = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
        return name + ": Wrong number of " + which + " arguments: " + range + " expected.\n";
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.name);
        // One argument too many (of a kind no primitive takes, so nothing runs).
        std::vector<Value> too_many(size_t(r.rmax) + 1, Value::boolean(1, 1, {1}));
        Outcome o = call(r.name, too_many);
        // The count has to be checked before any argument is read: the arguments are booleans, so
        // a later check would answer with another code and text than the ones expected here.
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.error_code(), 77);
        EXPECT_EQ(o.error_text(), expected(r.name, "input", r.rmin, r.rmax));
        EXPECT_TRUE(o.results.empty());
        // Without this guard, size_t(0) - 1 would wrap to the largest size_t and the vector could
        // not be built. It skips camopen, avicloseall and avilistopened, which may be called with
        // no input.
        if (r.rmin > 0) {
            Outcome few = call(r.name, std::vector<Value>(size_t(r.rmin) - 1, Value::boolean(1, 1, {1})));
            EXPECT_EQ(few.error_code(), 77);
            EXPECT_EQ(few.error_text(), expected(r.name, "input", r.rmin, r.rmax));
        }
        // Too many results, with a valid number of arguments.
        Outcome lhs = call(r.name, std::vector<Value>(size_t(r.rmin), Value::boolean(1, 1, {1})), r.lmax + 1);
        // The arguments are still booleans, so an error 78 also shows that the output count is
        // checked before the primitive looks at its input.
        EXPECT_EQ(lhs.ret, 0);
        EXPECT_EQ(lhs.error_code(), 78);
        EXPECT_EQ(lhs.error_text(), expected(r.name, "output", r.lmin, std::max(r.lmax, 1)));
    }
    // Neither the calls to aviopen, avifile and camopen nor the others may have got far enough to
    // open a stream.
    EXPECT_EQ(opened_count(), 0);
}

// ------------------------------------------------------------------ wrong kinds everywhere

namespace {

// One valid call of each primitive; every position is then given every wrong kind.
std::vector<std::pair<std::string, std::vector<Value>>> valid_calls() {
    // One argument at a time is replaced while its neighbours stay good, so the call gets as far
    // as the bad one. filter2 takes the kernel before the image and imfilter the image before the
    // kernel. talmo_init is left out, and so are avicloseall and avilistopened, which have no
    // position to fill.
    return {
        {"talmotest", {rgb()}},
        {"imread", {str(image_file())}},
        {"int_imwrite", {rgb(), str(scratch("kinds.png"))}},
        {"imfinfo", {str(image_file())}},
        {"aviinfo", {str(video_file())}},
        {"aviopen", {str(video_file())}},
        {"camopen", {num(0)}},
        {"avifile", {str(scratch("kinds.avi")), col(32, 24), num(25)}},
        {"aviclose", {num(1)}},
        {"avireadframe", {num(1), num(1)}},
        {"addframe", {num(1), rgb()}},
        {"int_imresize", {rgb(), num(0.5), str("bilinear")}},
        {"int_imabsdiff", {rgb(), rgb()}},
        {"int_imadd", {rgb(), rgb()}},
        {"int_imsubtract", {rgb(), num(3)}},
        {"int_immultiply", {rgb(), num(0.5)}},
        {"int_imdivide", {grey(), grey()}},
        {"imfilter", {grey(), Value::real(3, 3, std::vector<double>(9, 1.0 / 9))}},
        {"filter2", {Value::real(3, 3, std::vector<double>(9, 1.0 / 9)), grey()}},
        {"mat2utfimg", {grey()}},
        {"int_canny", {grey(), num(50), num(150), num(3)}},
        {"int_sobel", {grey(), num(1), num(0), num(0.2)}},
        {"int_cvtcolor", {real_rgb(), str("rgb2hsv")}},
        {"ind2rgb", {Value::integer(host::Int8, 2, 2, {1, 2, 3, 1}), Value::real(3, 3, {0, .5, 1, 0, .5, 1, 0, .5, 1})}},
        {"detectobjects", {rgb(24, 24), str(kCascade)}},
        {"camshift", {rgb(10, 10), Value::real(1, 4, {2, 2, 5, 5})}},
        {"meanshift", {rgb(10, 10), Value::real(1, 4, {2, 2, 5, 5})}},
        {"detectforeground", {rgb(8, 8), str("GMM")}},
        {"impyramid", {rgb(), str("reduce")}},
    };
}

std::vector<std::pair<std::string, Value>> wrong_kinds() {
    // Wrong for most positions but not for each: the real scalar 7 is a fine resize factor, so the
    // caller expects Answered. Two hypermatrices are built to fool a simple count. Dims -2x-2x3
    // multiply to 12, just the number of entries given. Dims 2147483647x2147483647x1 multiply to 1
    // in 32-bit arithmetic, again the number given, so the signs and the width of the product both
    // matter.
    std::vector<std::pair<std::string, Value>> kinds = {
        {"real scalar", num(7)},
        {"NaN", num(kNaN)},
        {"-Inf", num(-kInf)},
        {"complex", Value::complex(1, 1, {1}, {2})},
        {"empty", Value::empty()},
        {"0x4 real", Value::real(0, 4, {})},
        {"1x0 real", Value::real(1, 0, {})},
        {"1x0 uint8", u8(1, 0)},
        {"5x0 uint8", u8(5, 0)},
        {"1x0x3 hypermatrix", raw_hm({1, 0, 3}, u8(1, 0))},
        {"0x1x3 hypermatrix", raw_hm({0, 1, 3}, u8(0, 3))},
        {"1x1 uint8", u8(1, 1, 200)},
        {"1x1x3 hypermatrix", raw_hm({1, 1, 3}, u8(1, 3, 200))},
        {"boolean", Value::boolean(2, 2, {1, 0, 1, 1})},
        {"string", str("x")},
        {"string above 127", str(kHighBytes)},
        {"string matrix", Value::string_matrix(1, 2, {"a", "b"})},
        {"list", Value::list({num(1), str("a")})},
        {"tlist", Value::tlist({Value::string_matrix(1, 2, {"t", "a"}), num(1)})},
        {"mlist not hm", Value::mlist({Value::string_matrix(1, 2, {"x", "y"}), num(1)})},
        {"hm names as a column", Value::mlist({Value::string_matrix(3, 1, {"hm", "dims", "entries"}),
                                               Value::integer(host::Int32, 1, 2, {2, 2}), u8(2, 2)})},
        {"hm too few entries", raw_hm({2, 2, 3}, u8(1, 11))},
        {"hm negative dims", raw_hm({-2, -2, 3}, u8(1, 12))},
        {"hm dims 2^31-1", raw_hm({2147483647, 2147483647, 1}, u8(1, 1))},
        {"hm without entries", Value::mlist({hm_names(), Value::integer(host::Int32, 1, 2, {2, 2})})},
    };
    // Each is a 1x1 integer holding 1, so nothing but the sub-type varies. Some of them are types
    // a primitive accepts, which is another reason for the loose expectation.
    for (int st : {1, 2, 4, 8, 11, 12, 14, 18})
        kinds.push_back({"integer sub-type " + std::to_string(st), Value::integer(st, 1, 1, {1})});
    return kinds;
}

}  // namespace

TEST(BadInput, WrongKindInEveryPosition) {
    // Gives the primitives the toolbox root before the sweep reaches detectobjects, whose valid
    // call names its cascade without a directory.
    call("talmo_init", {str(toolbox_root())}, 0);
    int calls = 0;
    // The temporary returned by valid_calls lives as long as the loop, so the references to name
    // and args stay valid. The fixture files are made while that list is built, before the first
    // bad call.
    for (const auto &[name, args] : valid_calls()) {
        for (size_t pos = 0; pos < args.size(); ++pos) {
            for (const auto &[label, bad] : wrong_kinds()) {
                // Streams the position needs: a capture in slot 1 for avireadframe, a writer for addframe.
                if (name == "avireadframe") call("aviopen", {str(video_file())});
                if (name == "addframe") call("avifile", {str(scratch("kinds.avi")), col(32, 24)});
                // A fresh copy for each bad value keeps the valid list intact; writing into args
                // would carry one bad value over into the calls that follow.
                std::vector<Value> a = args;
                a[pos] = bad;
                Outcome o = call(name, a);
                check({label + " as argument " + std::to_string(pos + 1), name, a, answered()}, o);
                // Frees slot 1 again. The streams opened at the top of the loop must land there on
                // the next round, because the valid calls name slot 1 by number.
                close_all();
                ++calls;
            }
        }
    }
    // Guards against a sweep that shrinks unnoticed. The lists give 56 positions and 33 wrong
    // kinds, 56 * 33 = 1848 calls, so some rows can go before this fails, but an empty or much
    // shortened list cannot pass.
    EXPECT_GT(calls, 1000);
    EXPECT_EQ(opened_count(), 0);
}

// ------------------------------------------------------------------ bridge, through any image primitive

TEST(BadInput, BrokenHypermatricesAreRefused) {
    // Through an image primitive with no message of its own: the bridge's lines,
    // word for word, are the bridge suite's (BridgeArguments.RefusalsPrintOneLine).
    std::vector<Case> cases = {
        {"dims 2x2x3, 11 entries", "int_imabsdiff", {raw_hm({2, 2, 3}, u8(1, 11)), rgb()},
         refused()},
        // 65536 * 65536 is 0 in 32-bit arithmetic: the count must not be fooled by it.
        {"dims 65536x65536, no entries", "int_imabsdiff", {raw_hm({65536, 65536}, Value::real(0, 0, {})), rgb()},
         refused()},
        {"dims 65536x32768x2, no entries", "int_imabsdiff",
         {raw_hm({65536, 32768, 2}, u8(0, 0)), rgb()},
         refused()},
        {"dims 2^31-1 x 2 x 1, 2 entries", "int_imabsdiff",
         {raw_hm({2147483647, 2, 1}, u8(1, 2)), rgb()},
         refused()},
        {"dims -1x-1x3, 3 entries", "int_imabsdiff", {raw_hm({-1, -1, 3}, u8(1, 3)), rgb()}, refused()},
        {"dims 0x5x3, no entries", "int_imabsdiff", {raw_hm({0, 5, 3}, u8(0, 0)), rgb()}, answered()},
        {"four dims", "int_imabsdiff", {raw_hm({2, 2, 1, 1}, u8(1, 4)), rgb()}, refused()},
        {"one dim", "int_imabsdiff", {raw_hm({4}, u8(1, 4)), rgb()}, refused()},
        {"no dims", "int_imabsdiff", {raw_hm({}, u8(1, 4)), rgb()}, refused()},
        {"names as a column", "int_imabsdiff",
         {Value::mlist({Value::string_matrix(3, 1, {"hm", "dims", "entries"}), Value::integer(host::Int32, 1, 2, {2, 2}),
                        u8(2, 2)}),
          rgb()},
         refused()},
        {"names in capitals", "int_imabsdiff",
         {Value::mlist({Value::string_matrix(1, 3, {"HM", "dims", "entries"}), Value::integer(host::Int32, 1, 2, {2, 2}),
                        u8(2, 2)}),
          rgb()},
         refused()},
        {"boolean entries", "int_imabsdiff", {raw_hm({2, 2}, Value::boolean(2, 2, {1, 0, 0, 1})), rgb()},
         refused()},
        {"string entries", "int_imabsdiff", {raw_hm({1, 1}, str("e")), rgb()},
         refused()},
        {"uint32 entries", "int_imabsdiff", {raw_hm({2, 2}, Value::integer(host::UInt32, 2, 2, {1, 2, 3, 4})), rgb()},
         refused()},
        {"int64 matrix", "int_imabsdiff", {Value::integer(host::Int64, 2, 2, {1, 2, 3, 4}), rgb()},
         refused()},
        {"uint64 matrix", "int_imabsdiff", {Value::integer(host::UInt64, 2, 2, {1, 2, 3, 4}), rgb()},
         refused()},
        {"string", "int_imabsdiff", {str("image"), rgb()},
         refused()},
        {"boolean matrix", "int_imabsdiff", {Value::boolean(1, 1, {1}), rgb()},
         refused()},
        {"dims of another sub-type", "int_imabsdiff",
         {Value::mlist({hm_names(), Value::integer(host::UInt8, 1, 3, {2, 2, 3}), u8(2, 6)}), rgb()}, answered()},
        {"dims as reals", "int_imabsdiff",
         {Value::mlist({hm_names(), Value::real(1, 3, {2, 2, 3}), u8(2, 6)}), rgb()}, refused()},
    };
    // Several of these rows have a product of dims that agrees with the entries for the wrong
    // reason. 65536 * 32768 * 2 is 2^32, which is 0 in 32 bits and matches the empty entries. -1 *
    // -1 * 3 is 3 and matches the three entries. Each dimension therefore has to be checked for
    // itself and the product formed in a wider type.
    run_table(cases);
}

// ------------------------------------------------------------------ image files

TEST(BadInput, ImageFiles) {
    // hb must not exist while the table runs: its imread and imfinfo rows expect a missing file,
    // and the write further down creates it. Moving that write ahead of the table would turn those
    // two rows into failures.
    const std::string lp = long_path(".png"), hb = scratch(kHighBytes + ".png"), missing = scratch("missing.png");
    std::vector<Case> cases = {
        {"missing file", "imread", {str(missing)}, raised(-1)},
        {"directory", "imread", {str(directory())}, raised(-1)},
        {"5000-character path", "imread", {str(lp)}, raised(-1)},
        {"bytes above 127", "imread", {str(hb)}, raised(-1)},
        {"text file", "imread", {str(text_file())}, raised(-1)},
        {"empty name", "imread", {str("")}, raised(-1)},
        {"real as name", "imread", {num(1)}, host_error()},
        {"missing file", "imfinfo", {str(missing)}, raised(-1)},
        {"directory", "imfinfo", {str(directory())}, raised(-1)},
        {"5000-character path", "imfinfo", {str(lp)}, raised(-1)},
        {"bytes above 127", "imfinfo", {str(hb)}, raised(-1)},
        {"text file", "imfinfo", {str(text_file())}, raised(-1)},
        {"double image", "int_imwrite", {Value::real(2, 2, {1, 2, 3, 4}), str(scratch("w1.png"))}, raised(0)},
        {"NaN image", "int_imwrite", {Value::real(1, 1, {kNaN}), str(scratch("w2.png"))}, raised(0)},
        {"uint16 image", "int_imwrite", {Value::integer(host::UInt16, 2, 2, {1, 2, 3, 4}), str(scratch("w3.png"))},
         raised(0)},
        {"4 planes", "int_imwrite", {raw_hm({2, 2, 4}, u8(2, 8)), str(scratch("w4.png"))}, raised(0)},
        {"2 planes", "int_imwrite", {raw_hm({2, 2, 2}, u8(2, 4)), str(scratch("w5.png"))}, raised(0)},
        {"string as image", "int_imwrite", {str("pixels"), str(scratch("w6.png"))}, raised(0)},
        {"0x5 image", "int_imwrite", {u8(0, 5), str(scratch("w7.png"))}, answered()},
        {"image as name", "int_imwrite", {rgb(), rgb()}, host_error()},
    };
    // The int_imwrite rows use raised(0) where the readers use raised(-1): that primitive returns
    // 0 and shows its failure in the result, which check compares with -1.
    run_table(cases);

    // Where the codec cannot write, the result is the codec's 0 and nothing is raised.
    struct Unwritable {
        const char *label;
        std::string file;
    } unwritable[] = {
        {"directory", directory()},
        {"5000-character path", lp},
        {"missing directory", scratch("no/such/dir/x.png")},
        {"unknown extension", scratch("w.unknownext")},
        {"no extension", scratch("noextension")},
    };
    // These calls have good arguments and fail only when the file is to be written. That is why
    // they are not table rows: the expected result is 0 without an error, and no Kind describes
    // that.
    for (const auto &u : unwritable) {
        Outcome o = call("int_imwrite", {rgb(), str(u.file)});
        SCOPED_TRACE(std::string(u.label) + " -> " + show(o));
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        // Stops the test before the next line would index a result that is not there.
        ASSERT_EQ(o.results.size(), 1u);
        EXPECT_EQ(o.results[0].at(0), 0);
    }
    // Bytes above 127 are just bytes of a name: the file is written under it.
    Outcome o = call("int_imwrite", {grey(), str(hb)});
    // Runs after the table on purpose, since from here on the file exists. The check on the disk
    // below makes sure the name was used byte for byte and not converted on the way.
    ASSERT_EQ(o.results.size(), 1u) << show(o);
    EXPECT_EQ(o.results[0].at(0), 1);
    EXPECT_TRUE(std::filesystem::exists(hb));
    // A 1x1 image is an image like any other.
    Outcome one = call("int_imwrite", {u8(1, 1, 200), str(scratch("one.png"))});
    ASSERT_EQ(one.results.size(), 1u) << show(one);
    EXPECT_EQ(one.results[0].at(0), 1);
    // PNG is lossless, so the pixel must come back as exactly 200. The comparison with u8 also
    // demands a plain uint8 matrix, not a hypermatrix of one or three planes.
    EXPECT_EQ(call("imread", {str(scratch("one.png"))}).results.at(0), u8(1, 1, 200));
}

// ------------------------------------------------------------------ video

TEST(BadInput, VideoStreams) {
    // The avifile rows share the one path in w, which works because run_table closes the streams
    // after each row. Nothing may ever create the file named by missing, or its rows would lose
    // their meaning.
    const std::string lp = long_path(".avi"), hb = scratch(kHighBytes + ".avi"), missing = scratch("missing.avi");
    const std::string w = scratch("bad.avi");
    // Sizes, slots and camera indices arrive as doubles. Converting NaN, an infinity, 2^31 or 1e10
    // to a 32-bit int is undefined in C++, so the expected refusal needs a range check on the
    // double before the conversion. Size 1e6x1e6 is different: each side fits an int, but the
    // frame would have 10^12 pixels.
    std::vector<Case> cases = {
        {"missing file", "aviinfo", {str(missing)}, raised(-1)},
        {"directory", "aviinfo", {str(video_directory())}, raised(-1)},
        {"5000-character path", "aviinfo", {str(lp)}, raised(-1)},
        {"bytes above 127", "aviinfo", {str(hb)}, raised(-1)},
        {"text file", "aviinfo", {str(video_text_file())}, raised(-1)},
        {"missing file", "aviopen", {str(missing)}, raised(-1)},
        {"directory", "aviopen", {str(video_directory())}, raised(-1)},
        {"5000-character path", "aviopen", {str(lp)}, raised(-1)},
        {"bytes above 127", "aviopen", {str(hb)}, raised(-1)},
        {"text file", "aviopen", {str(video_text_file())}, raised(-1)},
        {"size 0x0", "avifile", {str(w), col(0, 0)}, raised(-1)},
        {"size -1x-1", "avifile", {str(w), col(-1, -1)}, raised(-1)},
        {"width 0", "avifile", {str(w), col(0, 24)}, raised(-1)},
        {"height negative", "avifile", {str(w), col(32, -24)}, raised(-1)},
        // Narrower frames make FFmpeg's conversion write past the encoder's frame.
        {"width 2", "avifile", {str(w), col(2, 24)}, raised(-1)},
        {"width 7", "avifile", {str(w), col(7, 16)}, raised(-1)},
        {"width 8", "avifile", {str(w), col(8, 16)}, answered()},
        {"size 2^31", "avifile", {str(w), col(2147483648.0, 2147483648.0)}, raised(-1)},
        {"size NaN", "avifile", {str(w), col(kNaN, kNaN)}, raised(-1)},
        {"size 1e6x1e6", "avifile", {str(w), col(1e6, 1e6)}, raised(-1)},
        {"directory", "avifile", {str(video_directory()), col(32, 24)}, raised(-1)},
        {"5000-character path", "avifile", {str(lp), col(32, 24)}, raised(-1)},
        {"missing directory", "avifile", {str(scratch("no/such/v.avi")), col(32, 24)}, raised(-1)},
        {"rate 0", "avifile", {str(w), col(32, 24), num(0)}, answered()},
        {"rate -5", "avifile", {str(w), col(32, 24), num(-5)}, answered()},
        {"rate NaN", "avifile", {str(w), col(32, 24), num(kNaN)}, answered()},
        {"size as a row", "avifile", {str(w), row(32, 24)}, host_error()},
        {"size as uint8", "avifile", {str(w), Value::integer(host::UInt8, 2, 1, {32, 24})}, host_error()},
        {"NaN camera", "camopen", {num(kNaN)}, raised(-1)},
        {"Inf camera", "camopen", {num(kInf)}, raised(-1)},
        {"camera 1e6", "camopen", {num(1e6)}, raised(-1)},
        {"camera -5", "camopen", {num(-5)}, raised(-1)},
        {"camera index 1x2", "camopen", {row(0, 1)}, host_error()},
        {"camera index as string", "camopen", {str("0")}, host_error()},
        {"slot 0", "aviclose", {num(0)}, raised(0)},
        {"slot 33", "aviclose", {num(33)}, raised(0)},
        {"slot NaN", "aviclose", {num(kNaN)}, raised(0)},
        {"slot -Inf", "aviclose", {num(-kInf)}, raised(0)},
        {"slot 2^31", "aviclose", {num(2147483648.0)}, raised(0)},
        {"free slot", "aviclose", {num(5)}, raised(0)},
        {"slot 1x2", "aviclose", {row(1, 2)}, host_error()},
        {"slot 0", "avireadframe", {num(0)}, raised(-1)},
        {"slot NaN", "avireadframe", {num(kNaN)}, raised(-1)},
        {"slot 1e10", "avireadframe", {num(1e10)}, raised(-1)},
        {"free slot", "avireadframe", {num(7)}, raised(-1)},
        {"slot 33", "addframe", {num(33), rgb()}, raised(-1)},
        {"slot -1", "addframe", {num(-1), rgb()}, raised(-1)},
        {"free slot", "addframe", {num(2), rgb()}, raised(-1)},
    };
    run_table(cases);
    // Rows such as width 8 or rate 0 may well have opened a writer. This confirms that run_table
    // closed it, so the next part starts with free slots.
    EXPECT_EQ(opened_count(), 0);

    // Against open streams: a capture in slot 1, a writer in slot 2.
    auto with_streams = [&](const Case &c) {
        // With no stream open, the slots are given out from 1. The capture must be opened first:
        // the rows below name 1 for the capture and 2 for the writer, and the wrong-slot rows
        // would test nothing if the two were swapped.
        ASSERT_EQ(call("aviopen", {str(video_file())}).results.at(0).at(0), 1);
        ASSERT_EQ(call("avifile", {str(scratch("open.avi")), col(32, 24)}).results.at(0).at(0), 2);
        Outcome o = call(c.name, c.args, c.lhs);
        // Compared before the streams are counted, so a wrong outcome and a lost stream are
        // reported as separate failures.
        check(c, o);
        // The failure closed nothing.
        EXPECT_EQ(opened_count(), 2) << c.label;
        close_all();
    };
    // Frame 2147483648 is one above the largest int and has to be refused, while 1e9 fits an int,
    // so it may go as far as the four-frame file and either ending passes. A 1x1 frame must be
    // accepted by the 32x24 writer, so a difference in size alone is no ground for refusal. The
    // broken frame promises 24 * 32 * 3 = 2304 entries and brings 5.
    std::vector<Case> open_cases = {
        {"frame 0", "avireadframe", {num(1), num(0)}, raised(-1)},
        {"frame -3", "avireadframe", {num(1), num(-3)}, raised(-1)},
        {"frame NaN", "avireadframe", {num(1), num(kNaN)}, raised(-1)},
        {"frame 2^31", "avireadframe", {num(1), num(2147483648.0)}, raised(-1)},
        {"frame 1e9", "avireadframe", {num(1), num(1e9)}, answered()},
        {"frame 1x2", "avireadframe", {num(1), row(1, 2)}, host_error()},
        {"writer slot", "avireadframe", {num(2)}, raised(-1)},
        {"capture slot", "addframe", {num(1), rgb()}, raised(-1)},
        {"double frame", "addframe", {num(2), real_rgb()}, raised(-1)},
        {"int16 frame", "addframe", {num(2), Value::integer(host::Int16, 2, 2, {1, 2, 3, 4})}, raised(-1)},
        {"string frame", "addframe", {num(2), str("frame")}, raised(-1)},
        {"broken hm frame", "addframe", {num(2), raw_hm({24, 32, 3}, u8(1, 5))}, raised(-1)},
        {"1x1 frame", "addframe", {num(2), raw_hm({1, 1, 3}, u8(1, 3, 9))}, result()},
        {"0x5 frame", "addframe", {num(2), u8(0, 5)}, answered()},
        {"grey frame", "addframe", {num(2), grey(24, 32)}, answered()},
        {"4-plane frame", "addframe", {num(2), raw_hm({24, 32, 4}, u8(24, 128))}, answered()},
    };
    // Each row gets freshly opened streams, so a frame position or a half-written video left by
    // one row cannot influence the next.
    for (const auto &c : open_cases) with_streams(c);
    EXPECT_EQ(opened_count(), 0);
}

// ------------------------------------------------------------------ resizing, pyramids

TEST(BadInput, ResizeAndPyramid) {
    // Factor 1e-9 shrinks 6x8 to less than one pixel, and 1e300 overflows any integer size. Both
    // 1e6x1e6 and a 1x1 image scaled by 1e6 ask for 10^12 pixels, so the limit has to apply to the
    // computed size and not just to the argument. Method names are case-sensitive: "bilinear" is
    // valid and "Bilinear" is refused. NaN and infinite pixels are data, not errors, and must give
    // a result.
    std::vector<Case> cases = {
        {"factor 0", "int_imresize", {rgb(), num(0)}, raised(-1)},
        {"factor -1", "int_imresize", {rgb(), num(-1)}, raised(-1)},
        {"factor NaN", "int_imresize", {rgb(), num(kNaN)}, raised(-1)},
        {"factor Inf", "int_imresize", {rgb(), num(kInf)}, raised(-1)},
        {"factor -Inf", "int_imresize", {rgb(), num(-kInf)}, raised(-1)},
        {"factor 1e-9", "int_imresize", {rgb(), num(1e-9)}, raised(-1)},
        {"factor 1e300", "int_imresize", {rgb(), num(1e300)}, raised(-1)},
        {"size 0.5x0.5", "int_imresize", {rgb(), row(0.5, 0.5)}, raised(-1)},
        {"size NaN", "int_imresize", {rgb(), row(kNaN, 4)}, raised(-1)},
        {"size -4x4", "int_imresize", {rgb(), col(-4, 4)}, raised(-1)},
        {"size 2^31", "int_imresize", {rgb(), row(2147483648.0, 2)}, raised(-1)},
        {"size 1e6x1e6", "int_imresize", {rgb(), row(1e6, 1e6)}, raised(-1)},
        {"1x1 image by 1e6", "int_imresize", {u8(1, 1), num(1e6)}, raised(-1)},
        {"empty size", "int_imresize", {rgb(), Value::empty()}, raised(-1)},
        {"three sizes", "int_imresize", {rgb(), Value::real(1, 3, {2, 3, 4})}, raised(-1)},
        {"2x2 size", "int_imresize", {rgb(), Value::real(2, 2, {2, 3, 4, 5})}, raised(-1)},
        {"size as string", "int_imresize", {rgb(), str("2")}, host_error()},
        {"size as uint8", "int_imresize", {rgb(), u8(1, 2, 4)}, host_error()},
        {"method in capitals", "int_imresize", {rgb(), num(2), str("Bilinear")}, raised(-1)},
        {"method with bytes above 127", "int_imresize", {rgb(), num(2), str("bil" + kHighBytes)}, raised(-1)},
        {"method before a bad image", "int_imresize", {str("x"), num(2), str("cubic")}, raised(-1)},
        {"method as a number", "int_imresize", {rgb(), num(2), num(1)}, host_error()},
        {"string image", "int_imresize", {str("x"), num(2)}, raised(-1)},
        {"1x1 image by 1", "int_imresize", {u8(1, 1, 5), num(1)}, result()},
        {"0x5 image", "int_imresize", {u8(0, 5), num(2)}, answered()},
        {"NaN pixels", "int_imresize", {Value::real(2, 2, {kNaN, kInf, -kInf, 0}), num(2)}, result()},
        {"Reduce", "impyramid", {rgb(), str("Reduce")}, raised(-1)},
        {"method with bytes above 127", "impyramid", {rgb(), str(kHighBytes)}, raised(-1)},
        {"empty method", "impyramid", {rgb(), str("")}, raised(-1)},
        {"string image", "impyramid", {str("x"), str("reduce")}, raised(-1)},
        {"method as a number", "impyramid", {rgb(), num(1)}, host_error()},
        {"1x1 reduce", "impyramid", {u8(1, 1), str("reduce")}, result()},
        {"1x1 expand", "impyramid", {u8(1, 1), str("expand")}, result()},
        {"0x5 reduce", "impyramid", {u8(0, 5), str("reduce")}, answered()},
        // OpenCV's pyrUp itself crashes on a source of one row and no column.
        {"1x0 expand", "impyramid", {Value::real(1, 0, {}), str("expand")}, result()},
        {"1x0 uint8 expand", "impyramid", {u8(1, 0), str("expand")}, result()},
        {"0x5 expand", "impyramid", {u8(0, 5), str("expand")}, result()},
        {"1x0 reduce", "impyramid", {u8(1, 0), str("reduce")}, answered()},
        {"int32 expand", "impyramid", {Value::integer(host::Int32, 2, 2, {1, 2, 3, 4}), str("expand")}, answered()},
    };
    // The pyramid rows that expand an empty image demand a result, not merely a refusal, so 1x0
    // and 0x5 have to be answered without handing pyrUp a source it cannot take. Reducing the same
    // shapes is left open.
    run_table(cases);
}

// ------------------------------------------------------------------ arithmetic, filtering

TEST(BadInput, ArithmeticAndFiltering) {
    // The scalar operand is a real 1x1 and comes second: a uint8 1x1 against an image is refused,
    // and so is a scalar in first place. Dividing by 0 or NaN and multiplying by an infinity must
    // still give a result. The 2x2x5 images have one plane more than the four values a cv::Scalar
    // holds, and either outcome passes for them.
    std::vector<Case> cases = {
        {"uint8 1x1 operand", "int_imadd", {rgb(), u8(1, 1)}, raised(-1)},
        {"complex scalar", "int_imsubtract", {rgb(), Value::complex(1, 1, {1}, {1})}, refused()},
        {"other size", "int_immultiply", {rgb(6, 8), rgb(8, 6)}, raised(-1)},
        {"0x4 against an image", "int_imadd", {Value::real(0, 4, {}), rgb()}, answered()},
        {"empty against empty", "int_imabsdiff", {Value::empty(), Value::empty()}, answered()},
        {"scalar first", "int_imdivide", {num(2), rgb()}, raised(-1)},
        {"divide by 0", "int_imdivide", {rgb(), num(0)}, result()},
        {"divide by NaN", "int_imdivide", {rgb(), num(kNaN)}, result()},
        {"multiply by Inf", "int_immultiply", {rgb(), num(kInf)}, result()},
        {"multiply by -Inf", "int_immultiply", {Value::real(2, 2, {1, -1, 0, kNaN}), num(-kInf)}, result()},
        {"add NaN", "int_imadd", {grey(), num(kNaN)}, result()},
        {"1x1 images", "int_imabsdiff", {num(kNaN), num(kInf)}, result()},
        {"5 planes by a scalar", "int_immultiply", {raw_hm({2, 2, 5}, Value::real(20, 1, std::vector<double>(20, 2))), num(3)},
         answered()},
        {"5 planes plus a scalar", "int_imadd", {raw_hm({2, 2, 5}, Value::real(20, 1, std::vector<double>(20, 2))), num(3)},
         answered()},
        {"string image", "imfilter", {str("x"), Value::real(1, 1, {1})}, raised(-1)},
        {"string kernel", "imfilter", {grey(), str("k")}, raised(-1)},
        {"3-plane kernel", "imfilter", {grey(), real_rgb(3, 3)}, raised(-1)},
        {"3-plane kernel", "filter2", {real_rgb(3, 3), grey()}, raised(-1)},
        {"empty kernel", "imfilter", {grey(), Value::empty()}, answered()},
        {"0x3 kernel", "filter2", {Value::real(0, 3, {}), grey()}, answered()},
        {"NaN kernel", "filter2", {Value::real(1, 1, {kNaN}), grey()}, result()},
        {"Inf kernel", "imfilter", {grey(), Value::real(1, 2, {kInf, -kInf})}, result()},
        {"kernel larger than image", "imfilter", {u8(1, 1), Value::real(9, 9, std::vector<double>(81, 1))}, answered()},
        {"1x1 image", "filter2", {Value::real(1, 1, {2}), u8(1, 1, 200)}, result()},
        {"0x5 image", "imfilter", {u8(0, 5), Value::real(1, 1, {1})}, answered()},
    };
    // In the filter rows the position of the bad value follows the primitive: the three-plane
    // kernel is second for imfilter and first for filter2. NaN and infinite coefficients must give
    // a result, while an empty kernel may be refused.
    run_table(cases);
}

// ------------------------------------------------------------------ edges, colour, indexed

TEST(BadInput, EdgesColourAndIndexed) {
    // Each primitive here has its own way to refuse, and the table fixes it: int_canny and ind2rgb
    // print and return 0, int_sobel raises and returns 0, int_cvtcolor prints and returns -1.
    // int_cvtcolor wants real pixels, so the uint8 image that suits most others is a bad input for
    // it.
    std::vector<Case> cases = {
        {"threshold 1x2", "int_canny", {grey(), row(50, 60), num(150), num(3)}, printed(0)},
        {"empty aperture", "int_canny", {grey(), num(50), num(150), Value::empty()}, printed(0)},
        {"string image", "int_canny", {str("x"), num(50), num(150), num(3)}, printed(0)},
        {"aperture NaN", "int_canny", {grey(), num(50), num(150), num(kNaN)}, refused()},
        {"aperture 4", "int_canny", {grey(), num(50), num(150), num(4)}, refused()},
        {"thresholds NaN", "int_canny", {grey(), num(kNaN), num(kInf), num(3)}, answered()},
        {"1x1 image", "int_canny", {u8(1, 1), num(50), num(150), num(3)}, answered()},
        {"0x5 image", "int_canny", {u8(0, 5), num(50), num(150), num(3)}, answered()},
        {"order 2", "int_sobel", {grey(), num(2), num(0)}, raised(0)},
        {"order NaN", "int_sobel", {grey(), num(0), num(kNaN)}, raised(0)},
        {"orders 1x2", "int_sobel", {grey(), row(1, 0), num(0)}, raised(0)},
        {"empty order", "int_sobel", {grey(), Value::empty(), num(0)}, raised(0)},
        {"ratio 1x2", "int_sobel", {grey(), num(1), num(0), row(0.1, 0.2)}, raised(0)},
        {"colour image", "int_sobel", {rgb(), num(1), num(0)}, raised(0)},
        {"string image", "int_sobel", {str("x"), num(1), num(0)}, raised(0)},
        {"ratio NaN", "int_sobel", {grey(), num(1), num(0), num(kNaN)}, result()},
        {"ratio Inf", "int_sobel", {grey(), num(1), num(0), num(kInf)}, result()},
        {"1x1 image", "int_sobel", {u8(1, 1), num(1), num(0)}, answered()},
        {"0x5 image", "int_sobel", {u8(0, 5), num(1), num(0)}, answered()},
        {"uint8 image", "int_cvtcolor", {rgb(), str("rgb2hsv")}, printed(-1)},
        {"plain matrix", "int_cvtcolor", {Value::real(2, 2, {1, 2, 3, 4}), str("rgb2hsv")}, printed(-1)},
        {"code in capitals", "int_cvtcolor", {real_rgb(), str("RGB2HSV")}, printed(-1)},
        {"code with bytes above 127", "int_cvtcolor", {real_rgb(), str(kHighBytes)}, printed(-1)},
        {"string image", "int_cvtcolor", {str("x"), str("rgb2hsv")}, printed(-1)},
        {"NaN pixels", "int_cvtcolor",
         {raw_hm({1, 1, 3}, Value::real(3, 1, {kNaN, kInf, -kInf})), str("rgb2hsv")}, result()},
        {"1x1 image", "int_cvtcolor", {real_rgb(1, 1), str("ycrcb2rgb")}, result()},
        {"real index", "ind2rgb", {Value::real(1, 1, {1}), Value::real(1, 3, {0, 0, 0})}, printed(0)},
        {"integer map", "ind2rgb", {u8(1, 1), Value::integer(host::Int32, 1, 3, {1, 2, 3})}, printed(0)},
        {"complex map", "ind2rgb", {u8(1, 1), Value::complex(1, 3, {0, 0, 0}, {1, 1, 1})}, printed(0)},
        {"4-column map", "ind2rgb", {u8(1, 1), Value::real(1, 4, {0, 0, 0, 0})}, printed(0)},
        // A map without rows has no colour to give any index.
        {"0x3 map", "ind2rgb", {u8(2, 2), Value::real(0, 3, {})}, answered()},
        {"empty index", "ind2rgb", {u8(0, 0), Value::real(1, 3, {1, 2, 3})}, answered()},
        {"int64 index", "ind2rgb", {Value::integer(host::Int64, 1, 2, {1, 1LL << 40}), Value::real(1, 3, {1, 2, 3})},
         answered()},
        {"uint32 index", "ind2rgb", {Value::integer(host::UInt32, 1, 2, {0, 4294967295LL}), Value::real(1, 3, {1, 2, 3})},
         answered()},
        {"NaN map", "ind2rgb", {u8(1, 1), Value::real(1, 3, {kNaN, kInf, -kInf})}, result()},
        {"string", "mat2utfimg", {str("x")}, answered()},
        {"uint32 matrix", "mat2utfimg", {Value::integer(host::UInt32, 1, 1, {5})}, answered()},
        {"0x5 image", "mat2utfimg", {u8(0, 5)}, answered()},
        {"1x1 image", "mat2utfimg", {u8(1, 1, 0)}, result()},
    };
    // The large ind2rgb indices test narrowing: cut to 32 bits, 2^40 becomes 0 and 4294967295
    // becomes -1 as a signed int. With a map of one colour, neither may lead to a read outside the
    // map, whichever way the call ends.
    run_table(cases);
    // mat2utfimg answers every failure with the real scalar 0.
    for (const Value &v : {str("x"), Value::integer(host::UInt32, 1, 1, {5}), Value::boolean(1, 1, {1})}) {
        Outcome o = call("mat2utfimg", {v});
        SCOPED_TRACE(v.describe() + " -> " + show(o));
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        ASSERT_EQ(o.results.size(), 1u);
        // Compares the whole value and not just the number, so an integer 0 or a string in its
        // place would be noticed.
        EXPECT_EQ(o.results[0], Value::scalar(0));
    }
}

// ------------------------------------------------------------------ detection and tracking

TEST(BadInput, DetectionAndTracking) {
    // Without the toolbox root the cascade rows could fail for the wrong reason, as a missing file
    // where the row is about the image.
    call("talmo_init", {str(toolbox_root())}, 0);
    // Used as a bare cascade name, so the length problem arises where the primitive builds its
    // path, not in the scratch path that long_path makes.
    const std::string long_name(5000, 'c');
    // Tracking before any initialisation comes first: the state is process-wide.
    std::vector<Case> cases;
    // The second pass expects meanshift to refuse tracking although camshift has been started by
    // then, so a window set through one must not serve the other. A test added earlier in the same
    // process must not start either of them, or the first row fails.
    for (std::string n : {"camshift", "meanshift"}) {
        // A window is x, y, width, height with x and y counted from 1. On a 10x10 image, x 2 with
        // width 10 would reach column 11 and is refused. The pair x 2147483647 and width
        // -2147483647 adds up to 0, so a test of the sum alone would let it pass. "tracking still
        // refused" comes after the bad windows to show that none of them left a usable state
        // behind.
        std::vector<Case> per = {
            {"tracking first", n, {rgb(10, 10)}, raised(-1)},
            {"window NaN", n, {rgb(10, 10), Value::real(1, 4, {kNaN, 1, 5, 5})}, raised(-1)},
            {"window Inf", n, {rgb(10, 10), Value::real(1, 4, {1, 1, kInf, 5})}, raised(-1)},
            {"window -Inf", n, {rgb(10, 10), Value::real(1, 4, {1, -kInf, 5, 5})}, raised(-1)},
            {"window 1e300", n, {rgb(10, 10), Value::real(1, 4, {1e300, 1, 5, 5})}, raised(-1)},
            {"window x 0", n, {rgb(10, 10), Value::real(1, 4, {0, 1, 5, 5})}, raised(-1)},
            {"window too wide", n, {rgb(10, 10), Value::real(1, 4, {2, 1, 10, 5})}, raised(-1)},
            {"window 2^31 wide", n, {rgb(10, 10), Value::real(1, 4, {2, 1, 2147483648.0, 5})}, raised(-1)},
            {"window huge x and negative width", n, {rgb(10, 10), Value::real(1, 4, {2147483647.0, 1, -2147483647.0, 5})},
             raised(-1)},
            {"window of 3 values", n, {rgb(10, 10), Value::real(1, 3, {1, 1, 5})}, refused()},
            {"empty window", n, {rgb(10, 10), Value::empty()}, refused()},
            {"string window", n, {rgb(10, 10), str("w")}, raised(-1)},
            {"integer window", n, {rgb(10, 10), Value::integer(host::Int32, 1, 4, {1, 1, 5, 5})}, answered()},
            {"tracking still refused", n, {rgb(10, 10)}, raised(-1)},
            {"grey image", n, {grey(10, 10), Value::real(1, 4, {1, 1, 5, 5})}, raised(-1)},
            {"string image", n, {str("x")}, raised(-1)},
            {"double image", n, {real_rgb(10, 10), Value::real(1, 4, {1, 1, 5, 5})}, answered()},
            {"1x1 image, 1x1 window", n, {rgb(1, 1), Value::real(1, 4, {1, 1, 1, 1})}, result()},
            {"then a 1x1 frame", n, {rgb(1, 1)}, answered()},
            {"width-0 window", n, {rgb(10, 10), Value::real(1, 4, {3, 3, 0, 0})}, result()},
            {"then tracking", n, {rgb(10, 10, 5)}, answered()},
        };
        // Keeps the camshift block whole and ahead of meanshift; mixing the rows would break the
        // pairs where a start is followed by a tracking call.
        cases.insert(cases.end(), per.begin(), per.end());
    }
    // For detectforeground a call with a method starts a model and a call with the frame alone
    // continues it, so each "then" row depends on the row above. The int16 frames are 4x4x3, 48
    // entries in a 4x12 matrix, first filled with -7 and then with 9, so the second differs from
    // the first in each entry.
    std::vector<Case> detect = {
        {"missing cascade", "detectobjects", {rgb(24, 24), str("missing.xml")}, raised(-1)},
        {"cascade name above 127", "detectobjects", {rgb(24, 24), str(kHighBytes)}, raised(-1)},
        {"directory as cascade", "detectobjects", {rgb(24, 24), str("")}, raised(-1)},
        {"5000-character cascade name", "detectobjects", {rgb(24, 24), str(long_name)}, refused()},
        {"image as cascade", "detectobjects", {rgb(24, 24), str("../demos/data/astronaut.jpg")}, refused()},
        {"double image", "detectobjects", {real_rgb(24, 24), str(kCascade)}, raised(-1)},
        {"string image", "detectobjects", {str("x"), str(kCascade)}, raised(-1)},
        {"1x1 image", "detectobjects", {u8(1, 1), str(kCascade)}, result()},
        {"4-plane image", "detectobjects", {raw_hm({24, 24, 4}, u8(24, 96)), str(kCascade)}, answered()},
        {"0x5 image", "detectobjects", {u8(0, 5), str(kCascade)}, answered()},
        {"method in lower case", "detectforeground", {rgb(8, 8), str("li")}, raised(-1)},
        {"method above 127", "detectforeground", {rgb(8, 8), str(kHighBytes)}, raised(-1)},
        {"string frame", "detectforeground", {str("x")}, raised(-1)},
        {"method as a number", "detectforeground", {rgb(8, 8), num(1)}, host_error()},
        {"1x1 frame, LI", "detectforeground", {u8(1, 1), str("LI")}, answered()},
        {"then a 1x1 frame", "detectforeground", {u8(1, 1)}, answered()},
        {"1x1 frame, GMM", "detectforeground", {u8(1, 1), str("GMM")}, answered()},
        {"then a 1x1 frame", "detectforeground", {u8(1, 1)}, answered()},
        {"NaN frame, GMM", "detectforeground", {Value::real(2, 2, {kNaN, kInf, 0, 1}), str("GMM")}, answered()},
        {"then another", "detectforeground", {Value::real(2, 2, {kNaN, -kInf, 1, 0})}, answered()},
        {"0x5 frame", "detectforeground", {u8(0, 5)}, answered()},
        {"int16 colour frame", "detectforeground",
         {raw_hm({4, 4, 3}, Value::integer(host::Int16, 4, 12, std::vector<long long>(48, -7))), str("LI")}, answered()},
        {"then another", "detectforeground",
         {raw_hm({4, 4, 3}, Value::integer(host::Int16, 4, 12, std::vector<long long>(48, 9)))}, answered()},
    };
    // Both groups go through one table, so the order built above is the order in which they run.
    cases.insert(cases.end(), detect.begin(), detect.end());
    run_table(cases);
}

// ------------------------------------------------------------------ the rest

TEST(BadInput, ImageViewAndTheStackLimit) {
    // The last field asks for no result, as a user who only wants to see the image would. The
    // display variables are removed while the program's globals are initialised, before any test
    // runs, so the valid image has to be refused here even on a machine with a screen.
    std::vector<Case> cases = {
        {"string", "talmotest", {str("x")}, printed(0), 0},
        {"broken hm", "talmotest", {raw_hm({2, 2, 3}, u8(1, 11))}, printed(0), 0},
        // No display in this process: a clear refusal, not Qt ending it.
        {"image without a display", "talmotest", {rgb()}, refused(), 0},
        {"0x5 image without a display", "talmotest", {u8(0, 5)}, answered(), 0},
    };
    run_table(cases);

    // A result that does not fit the stack: the host's own error, and no result named
    // where there is no variable.
    size_t before = host::stack_size();
    // The limit is 1048576, chosen so that the inputs fit and the results do not. int_imresize
    // asks for 1100 * 1100 = 1210000 uint8 elements, over the limit by itself. impyramid makes
    // 1000 * 1000 = 1000000, which goes over only together with the 250000 of its input. Keep such
    // sums in mind when changing a size here.
    host::set_stack_size(size_t(1) << 20);
    struct Big {
        const char *name;
        std::vector<Value> args;
    } big[] = {
        {"int_imresize", {u8(10, 10), row(1100, 1100)}},
        {"impyramid", {u8(500, 500), str("expand")}},
        {"int_imadd", {u8(800, 800), num(1)}},
        {"ind2rgb", {u8(250, 250), Value::real(1, 3, {1, 2, 3})}},
    };
    // The checks in this loop are EXPECT and not ASSERT for a reason: a fatal failure would leave
    // the test before the stack size is restored, and later tests would then run with the small
    // limit.
    for (const auto &b : big) {
        Outcome o = call(b.name, b.args);
        SCOPED_TRACE(std::string(b.name) + " -> " + show(o));
        EXPECT_TRUE(o.ret == 0 || o.ret == -1);
        // Which channel carries the message is left open, because the primitives differ in how
        // they report a failed allocation; saying nothing is what fails.
        EXPECT_TRUE(o.raised() || !o.printed.empty());
        // No variable was made for the result, so naming one would point the host at something
        // that does not exist.
        EXPECT_TRUE(o.results.empty());
    }
    // Must come before the next call, which checks that a failed allocation did no lasting harm
    // under the normal limit.
    host::set_stack_size(before);
    // And the next call works as before.
    EXPECT_EQ(call("int_imadd", {u8(2, 2, 1), num(1)}).results.at(0), u8(2, 2, 2));
    close_all();
    EXPECT_EQ(opened_count(), 0);
}
