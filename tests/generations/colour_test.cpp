// Colour spaces: int_cvtcolor through the gateway.
#include "talmo_test.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <opencv2/imgproc.hpp>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

// A real m x n x 3 hypermatrix; entries in host order (plane after plane, by column).
Value real_hm(int m, int n, std::vector<double> entries) {
    // The size is read before the call because `entries` is moved in the same expression, and a
    // moved-from vector may already be empty.
    const int count = static_cast<int>(entries.size());
    return Value::hypermatrix({m, n, 3}, Value::real(count, 1, std::move(entries)));
}

// Every pixel (a, b, c) in planes 1, 2, 3.
Value uniform_hm(int m, int n, double a, double b, double c) {
    std::vector<double> e;
    // Widening `m` to size_t first keeps the product out of int arithmetic. A 2 x 3 image gets six
    // copies of `a`, then six of `b`, then six of `c`.
    for (double v : {a, b, c}) e.insert(e.end(), size_t(m) * n, v);
    return real_hm(m, n, e);
}

// The fixed seed makes a failure repeatable on the same library. The standard leaves the algorithm
// of uniform_real_distribution open, so tests compare with values computed from the same input,
// not with stored numbers.
std::vector<double> random_entries(int m, int n, double lo, double hi, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(lo, hi);
    std::vector<double> e(size_t(m) * n * 3);
    for (double &v : e) v = value(random);
    return e;
}

Outcome cvtcolor(const Value &image, const std::string &code) { return call("int_cvtcolor", {image, Value::string(code)}); }

// OpenCV's own conversion of the same pixels: host planes 1, 2, 3 are channels 2, 1, 0.
std::vector<double> reference(int m, int n, const std::vector<double> &entries, int code) {
    cv::Mat in(m, n, CV_32FC3), out;
    const size_t plane = size_t(m) * n;
    // Host entries run down the columns, so pixel (1, 2) of plane index 1 in a 5 x 7 image is
    // entry 1 + 2 * 5 + 35 = 46. The index `2 - p` puts plane 1 in channel 2, where OpenCV's BGR
    // codes expect red.
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            for (int p = 0; p < 3; ++p) in.at<cv::Vec3f>(r, c)[2 - p] = static_cast<float>(entries[r + c * m + p * plane]);
    cv::cvtColor(in, out, code);
    std::vector<double> e(entries.size());
    // The same reversal applies on the way out, whatever the colour space: HSV comes back with
    // value in plane 1, saturation in plane 2 and hue in plane 3.
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            for (int p = 0; p < 3; ++p) e[r + c * m + p * plane] = out.at<cv::Vec3f>(r, c)[2 - p];
    return e;
}

// The result's entries, after checking it is a real m x n x 3 hypermatrix.
std::vector<double> result_entries(const Outcome &o, int m, int n) {
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.printed, "");
    EXPECT_EQ(o.ret, 0);
    // ASSERT macros need a function returning void, so this one records a failure and returns an
    // empty vector. Callers must check the size before they index the result.
    if (o.results.size() != 1 || !o.results[0].is_hypermatrix()) {
        ADD_FAILURE() << "no hypermatrix result";
        return {};
    }
    const Value &hm = o.results[0];
    EXPECT_EQ(hm.hm_dims(), (std::vector<int>{m, n, 3}));
    // Item 1 of the list is the dims row, so this pins its integer type as well as the values
    // checked above.
    EXPECT_EQ(hm.items[1].subtype, host::Int32);
    EXPECT_EQ(hm.hm_entries().type, host::Real);
    EXPECT_EQ(hm.hm_entries().cols, 1);
    return hm.hm_entries().values();
}

}  // namespace

TEST(Cvtcolor, PureRed) {
    std::vector<double> e = result_entries(cvtcolor(uniform_hm(2, 3, 1, 0, 0), "rgb2hsv"), 2, 3);
    // Fatal, because the loop below indexes up to 17 and a failed call yields no entries.
    ASSERT_EQ(e.size(), 18u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(e[i], 1) << "value " << i;
        // OpenCV divides by value + FLT_EPSILON: 1 to single precision.
        EXPECT_NEAR(e[i + 6], 1, 1e-6) << "saturation " << i;
        EXPECT_EQ(e[i + 12], 0) << "hue " << i;
    }
    // Pure green is a third of the way round the hue circle (OpenCV: degrees).
    std::vector<double> g = result_entries(cvtcolor(uniform_hm(1, 1, 0, 1, 0), "rgb2hsv"), 1, 1);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], 1);
    EXPECT_NEAR(g[1], 1, 1e-6);
    EXPECT_NEAR(g[2], 120, 1e-4);
}

TEST(Cvtcolor, EachCodeIsOpenCVsInSinglePrecision) {
    // Values outside 0..1 go through unscaled and unclamped.
    const int m = 5, n = 7;
    // `lo` and `hi` bound the random input. The HSV row draws 0..1 for all planes and has its hue
    // stretched afterwards.
    struct Case {
        const char *code;
        int cv_code;
        double lo, hi;
    } cases[] = {
        {"rgb2hsv", cv::COLOR_BGR2HSV, 0, 1},
        {"hsv2rgb", cv::COLOR_HSV2BGR, 0, 1},
        {"rgb2ycrcb", cv::COLOR_BGR2YCrCb, -0.5, 2},
        {"ycrcb2rgb", cv::COLOR_YCrCb2BGR, -0.5, 2},
    };
    for (const auto &c : cases) {
        std::vector<double> in = random_entries(m, n, c.lo, c.hi, 11);
        // Hue is the third plane, which starts at 2 * 5 * 7 = 70 of the 105 entries.
        if (std::string(c.code) == "hsv2rgb")
            for (size_t i = 2 * m * n; i < in.size(); ++i) in[i] *= 360;  // hue in degrees
        std::vector<double> out = result_entries(cvtcolor(real_hm(m, n, in), c.code), m, n);
        // Exact equality, with no tolerance: the gateway must give bit for bit what a direct
        // cvtColor call on the same floats gives.
        EXPECT_EQ(out, reference(m, n, in, c.cv_code)) << c.code;
        // Every value was computed in single precision.
        for (double v : out) ASSERT_EQ(v, static_cast<double>(static_cast<float>(v))) << c.code;
    }
}

TEST(Cvtcolor, RoundTripsReturnTheInput) {
    const int m = 6, n = 4;
    const std::vector<double> in = random_entries(m, n, 0, 1, 3);
    struct Trip {
        const char *there, *back;
        double tolerance;
    } trips[] = {
        // Single-precision rounding of values up to 1.
        {"rgb2hsv", "hsv2rgb", 1e-6},
        // OpenCV's YCrCb coefficients in each direction are rounded to a few
        // digits (0.713, 0.564 there; 1.403, 0.714, 0.344, 1.773 back), so the
        // round trip is only as close as those.
        {"rgb2ycrcb", "ycrcb2rgb", 5e-4},
    };
    for (const auto &t : trips) {
        Outcome first = cvtcolor(real_hm(m, n, in), t.there);
        ASSERT_EQ(first.results.size(), 1u) << t.there << first.printed;
        // The first result is passed back untouched, so this also shows that the gateway accepts
        // its own output as an image.
        std::vector<double> out = result_entries(cvtcolor(first.results[0], t.back), m, n);
        ASSERT_EQ(out.size(), in.size());
        double worst = 0;
        for (size_t i = 0; i < in.size(); ++i) worst = std::max(worst, std::fabs(out[i] - in[i]));
        EXPECT_LE(worst, t.tolerance) << t.there;
    }
}

TEST(Cvtcolor, CodesAreExact) {
    Value image = uniform_hm(2, 2, 0.5, 0.25, 0.125);
    // Near misses of valid codes: different case, a leading or trailing blank, a tab. The whole
    // string has to match, and the message must echo it unchanged.
    for (const std::string code : {"RGB2HSV", "Rgb2hsv", "rgb2hsv ", "hsv2rgb ", " rgb2ycrcb", "ycrcb2rgb\t",
                                   "rgb2yCrCb", "rgb2gray", "bgr2hsv", "", "\xe9t\xe9\xff\x80"}) {
        Outcome o = cvtcolor(image, code);
        EXPECT_EQ(o.ret, -1) << code;
        EXPECT_TRUE(o.errors.empty()) << code;
        EXPECT_EQ(o.printed, "int_cvtcolor error: unsupport convertion code " + code + ".\r\n");
        EXPECT_TRUE(o.results.empty()) << code;
    }
}

TEST(Cvtcolor, TestsInOrder) {
    const std::string load = "int_cvtcolor error: can't load the input image.\r\n";
    const std::string channels = "int_cvtcolor error: The input image must be 3-channel image.\r\n";
    const std::string dbl = "int_cvtcolor error: The input image must be double type.\r\n";
    const std::string code = "int_cvtcolor error: unsupport convertion code nope.\r\n";
    // A 2 x 2 x 3 image needs 12 entries. They are given here as a 2 x 6 matrix, not the single
    // column used by `real_hm`.
    Value u8_colour = Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Value u8_plain = Value::integer(host::UInt8, 2, 2, {1, 2, 3, 4});
    Value real_plain = Value::real(2, 2, {0.1, 0.2, 0.3, 0.4});
    Value real_four = Value::hypermatrix({1, 2, 4}, Value::real(8, 1, {0, 0, 0, 0, 0, 0, 0, 0}));
    Value real_colour = uniform_hm(1, 2, 0.1, 0.2, 0.3);
    // Several cases break two rules at once, and the one message expected shows which test comes
    // first: loading, then channel count, then element type, then the code.
    struct Case {
        const char *what;
        Value image;
        const char *code;
        std::string message;
    } cases[] = {
        {"string image", Value::string("x"), "nope", "This data type can't be converted to an image.\r\n" + load},
        {"real plain matrix", real_plain, "rgb2hsv", channels},
        {"real 4 planes", real_four, "rgb2hsv", channels},
        {"uint8 plain matrix: channels first", u8_plain, "rgb2hsv", channels},
        {"uint8 plain, bad code", u8_plain, "nope", channels},
        {"uint8 colour", u8_colour, "rgb2hsv", dbl},
        {"uint8 colour, bad code: image first", u8_colour, "nope", dbl},
        {"real colour, bad code", real_colour, "nope", code},
    };
    for (const auto &c : cases) {
        Outcome o = cvtcolor(c.image, c.code);
        EXPECT_EQ(o.ret, -1) << c.what;
        EXPECT_TRUE(o.errors.empty()) << c.what << ": " << o.error_text();
        EXPECT_EQ(o.printed, c.message) << c.what;
        EXPECT_TRUE(o.results.empty()) << c.what;
    }
    // The code is fetched first, by the host.
    Outcome number = call("int_cvtcolor", {Value::string("x"), Value::scalar(40)});
    // The image here is also unusable, yet only the argument error appears. Host errors arrive in
    // `error_text()` with `ret` 0, while the gateway's own failures print a message and return -1.
    EXPECT_EQ(number.ret, 0);
    EXPECT_EQ(number.error_text(), "int_cvtcolor: Wrong type for input argument #2: String expected.\n");
    EXPECT_EQ(number.printed, "");
    Outcome one = call("int_cvtcolor", {real_colour});
    EXPECT_EQ(one.error_text(), "int_cvtcolor: Wrong number of input arguments: 2 expected.\n");
}

TEST(Cvtcolor, ImagesThatCannotBeMade) {
    // A 2000 x 2000 x 3 double image is 96 MB; its single-precision copies are 48 MB
    // each and the result 96 MB.  Each cap lets a different one fail.
    PrepareCappedChildren();
    // Builds the arguments directly on the host's side, filling the 12,000,000 entries in place so
    // that no second 96 MB vector is needed.
    auto push = [] {
        host::raw::begin_list(host::MList, 3);
        host::raw::push(Value::string_matrix(1, 3, {"hm", "dims", "entries"}));
        host::raw::push(Value::integer(host::Int32, 1, 3, {2000, 2000, 3}));
        std::fill_n(host::raw::push_real(2000 * 2000 * 3, 1, false), 2000 * 2000 * 3, 0.5);
        host::raw::end_list();
        host::raw::push(Value::string("rgb2hsv"));
    };
    const size_t MB = kMiB;
    // The steps are 48 MiB apart, slightly more than one single-precision copy (12,000,000 * 4
    // bytes), so each cap leaves room for one more copy than the last.
    for (size_t headroom : {120 * MB, 168 * MB, 216 * MB}) {
        // EXPECT_EXIT runs the call in a child process, so the memory cap never reaches the test
        // runner. The child must itself exit with 0; merely returning from the statement counts as
        // a failure. The empty pattern accepts any stderr output.
        EXPECT_EXIT(CallCapped(headroom, "int_cvtcolor", push, -1, false, "Error: create image error.\r\n"),
                    testing::ExitedWithCode(0), "")
            << headroom / MB << " MB";
    }
}
