// Edges: int_sobel and int_canny through the gateway.
#include "talmo_test.h"
#include "mat_values.h"

#include <cmath>
#include <limits>
#include <random>

#include <opencv2/imgproc.hpp>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Matrices are written here row by row, as they read; the host holds them by column.
std::vector<double> by_columns(int m, int n, const std::vector<double> &rows) {
    std::vector<double> out(rows.size());
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) out[r + c * m] = rows[r * n + c];
    return out;
}
Value real_rows(int m, int n, const std::vector<double> &rows) { return Value::real(m, n, by_columns(m, n, rows)); }
Value int_rows(int subtype, int m, int n, const std::vector<double> &rows) {
    std::vector<double> cols = by_columns(m, n, rows);
    return Value::integer(subtype, m, n, std::vector<long long>(cols.begin(), cols.end()));
}
std::vector<double> row_values(const Value &v) {
    std::vector<double> cols = v.values(), out(cols.size());
    for (int r = 0; r < v.rows; ++r)
        for (int c = 0; c < v.cols; ++c) out[r * v.cols + c] = cols[r + c * v.rows];
    return out;
}

void expect_map(const Value &v, int m, int n, const std::vector<double> &rows, const std::string &what) {
    EXPECT_EQ(v.type, host::Integer) << what;
    EXPECT_EQ(v.subtype, host::UInt8) << what;
    EXPECT_EQ(v.rows, m) << what;
    EXPECT_EQ(v.cols, n) << what;
    EXPECT_EQ(row_values(v), rows) << what << ": " << v.describe();
}

// The image whose Sobel responses are worked out by hand below (replicated border).
const Value kSmall = real_rows(3, 3, {1, 2, 4,  //
                                      0, 3, 9,  //
                                      5, 5, 5});

Outcome sobel(const std::vector<Value> &args, int lhs = 2) {
    return driver().call(driver().fin_of("int_sobel"), args, lhs);
}

}  // namespace

// ------------------------------------------------------------------ int_sobel

TEST(Sobel, HandWorkedMagnitudes) {
    // dx: each row difference I(c+1) - I(c-1), summed over the rows with weights 1 2 1.
    // dy: the same down the columns.  dxdy: D(r+1) - D(r-1) of the row differences.
    struct Case {
        int dx, dy;
        std::vector<double> magnitude;
    } cases[] = {
        {1, 0, {6, 18, 12, 7, 21, 14, 3, 9, 6}},
        {0, 1, {2, 6, 16, 15, 11, 6, 17, 5, 10}},
        {1, 1, {2, 6, 4, 1, 3, 2, 3, 9, 6}},
    };
    for (const auto &c : cases) {
        std::string what = "dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy);
        Outcome o = sobel({kSmall, Value::scalar(c.dx), Value::scalar(c.dy), Value::scalar(-1)});
        ASSERT_TRUE(o.errors.empty()) << what << ": " << o.error_text();
        ASSERT_EQ(o.results.size(), 2u) << what;
        EXPECT_EQ(o.results[0].type, host::Real) << what;
        EXPECT_EQ(o.results[0].rows, 3);
        EXPECT_EQ(o.results[0].cols, 3);
        EXPECT_EQ(row_values(o.results[0]), c.magnitude) << what;
        EXPECT_EQ(o.results[1].values(), std::vector<double>{-1});
    }
}

TEST(Sobel, RatioPlacesTheThreshold) {
    // dx magnitudes 6 18 12 / 7 21 14 / 3 9 6: minimum 3, maximum 21.
    struct Case {
        const char *what;
        std::vector<Value> extra;  // argument 4, when given
        double ratio;              // result 2
        std::vector<double> map;
    } cases[] = {
        // Three arguments: 0.2, threshold 0.8 * 3 + 0.2 * 21 = 6.6.
        {"default", {}, 0.2, {0, 255, 255, 255, 255, 255, 0, 255, 0}},
        {"0.2 given", {Value::scalar(0.2)}, 0.2, {0, 255, 255, 255, 255, 255, 0, 255, 0}},
        // Threshold at the minimum: everything strictly above 3.
        {"0", {Value::scalar(0)}, 0, {255, 255, 255, 255, 255, 255, 0, 255, 255}},
        // Threshold 0.5 * 3 + 0.5 * 21 = 12: strictly greater only.
        {"0.5", {Value::scalar(0.5)}, 0.5, {0, 255, 0, 0, 255, 255, 0, 0, 0}},
        // Threshold at the maximum: nothing exceeds it.
        {"1", {Value::scalar(1)}, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::vector<Value> args = {kSmall, Value::scalar(1), Value::scalar(0)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Outcome o = sobel(args);
        ASSERT_EQ(o.ret, 0) << c.what;
        ASSERT_TRUE(o.errors.empty()) << c.what << ": " << o.error_text();
        ASSERT_EQ(o.results.size(), 2u) << c.what;
        expect_map(o.results[0], 3, 3, c.map, c.what);
        EXPECT_EQ(o.results[1].type, host::Real);
        EXPECT_EQ(o.results[1].values(), std::vector<double>{c.ratio}) << c.what;
    }
}

TEST(Sobel, NegativeOrNaNRatioGivesTheMagnitude) {
    for (double ratio : {-1.0, -0.001, kNaN}) {
        Outcome o = sobel({kSmall, Value::scalar(1), Value::scalar(0), Value::scalar(ratio)});
        ASSERT_TRUE(o.errors.empty()) << ratio << ": " << o.error_text();
        ASSERT_EQ(o.results.size(), 2u);
        EXPECT_EQ(o.results[0].type, host::Real) << ratio;
        EXPECT_EQ(row_values(o.results[0]), (std::vector<double>{6, 18, 12, 7, 21, 14, 3, 9, 6})) << ratio;
        double back = o.results[1].at(0);
        if (std::isnan(ratio)) EXPECT_TRUE(std::isnan(back));
        else EXPECT_EQ(back, ratio);
    }
}

TEST(Sobel, ConstantImageGivesAnEmptyMap) {
    Value flat = Value::real(4, 5, std::vector<double>(20, 7.5));
    for (double ratio : {0.0, 0.2, 1.0}) {
        Outcome o = sobel({flat, Value::scalar(0), Value::scalar(1), Value::scalar(ratio)});
        ASSERT_TRUE(o.errors.empty()) << o.error_text();
        expect_map(o.results[0], 4, 5, std::vector<double>(20, 0), "constant, ratio " + std::to_string(ratio));
    }
}

TEST(Sobel, OneResultAskedGivesTheMap) {
    Outcome o = sobel({kSmall, Value::scalar(1), Value::scalar(0)}, 1);
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    ASSERT_EQ(o.results.size(), 1u);
    expect_map(o.results[0], 3, 3, {0, 255, 255, 255, 255, 255, 0, 255, 0}, "lhs 1");
}

TEST(Sobel, EveryOneChannelKindGivesTheSameResult) {
    std::vector<double> pixels = {10, 20, 40, 80, 0, 30, 90, 60, 5, 250, 100, 15};
    Value reference_image = real_rows(3, 4, pixels);
    Outcome reference = sobel({reference_image, Value::scalar(1), Value::scalar(1), Value::scalar(0.3)});
    ASSERT_TRUE(reference.errors.empty()) << reference.error_text();
    Outcome magnitude = sobel({reference_image, Value::scalar(0), Value::scalar(1), Value::scalar(-1)});
    struct Kind {
        const char *name;
        Value image;
    } kinds[] = {
        {"uint8", int_rows(host::UInt8, 3, 4, pixels)},
        {"uint16", int_rows(host::UInt16, 3, 4, pixels)},
        {"int16", int_rows(host::Int16, 3, 4, pixels)},
        {"int32", int_rows(host::Int32, 3, 4, pixels)},
        {"double hypermatrix", Value::hypermatrix({3, 4, 1}, Value::real(12, 1, by_columns(3, 4, pixels)))},
    };
    for (const auto &k : kinds) {
        Outcome o = sobel({k.image, Value::scalar(1), Value::scalar(1), Value::scalar(0.3)});
        ASSERT_TRUE(o.errors.empty()) << k.name << ": " << o.error_text();
        EXPECT_EQ(o.results, reference.results) << k.name;
        Outcome m = sobel({k.image, Value::scalar(0), Value::scalar(1), Value::scalar(-1)});
        EXPECT_EQ(m.results, magnitude.results) << k.name;
    }
}

TEST(Sobel, OwnErrorsReturnZero) {
    Value grey = Value::real(2, 2, {1, 2, 3, 4});
    Value colour = Value::hypermatrix({2, 2, 3}, Value::real(12, 1, std::vector<double>(12, 1)));
    Value text = Value::string("not an image");
    const std::string scalars = "eroror: int_sobel: parameters for sobel must be scalars.\r\n";
    const std::string direction = "error: int_sobel: The direction should be 0 or 1.\r\n";
    struct Case {
        const char *what;
        std::vector<Value> args;
        std::string message;
        std::string printed;  // what the bridge said first
    } cases[] = {
        // The argument tests come before the image: a string image is never looked at.
        {"x order 1x2", {text, Value::real(1, 2, {1, 0}), Value::scalar(0)}, scalars, ""},
        {"y order 1x2", {text, Value::scalar(1), Value::real(1, 2, {1, 0})}, scalars, ""},
        {"x order empty", {text, Value::empty(), Value::scalar(0)}, scalars, ""},
        {"ratio 1x2", {text, Value::scalar(1), Value::scalar(0), Value::real(1, 2, {0.1, 0.2})},
         "error: int_sobel: arguments must be scalars.\r\n", ""},
        {"ratio empty", {text, Value::scalar(1), Value::scalar(0), Value::empty()},
         "error: int_sobel: arguments must be scalars.\r\n", ""},
        {"x order 2", {text, Value::scalar(2), Value::scalar(0)}, direction, ""},
        {"x order -1", {text, Value::scalar(-1), Value::scalar(0)}, direction, ""},
        {"y order 2", {text, Value::scalar(0), Value::scalar(2)}, direction, ""},
        {"y order -1", {text, Value::scalar(1), Value::scalar(-1), Value::scalar(0.5)}, direction, ""},
        {"x order NaN", {text, Value::scalar(kNaN), Value::scalar(0)}, direction, ""},
        {"y order NaN", {text, Value::scalar(0), Value::scalar(kNaN)}, direction, ""},
        // The order test comes after the ratio's shape.
        {"ratio 1x2 and order 2", {text, Value::scalar(2), Value::scalar(0), Value::real(1, 2, {0.1, 0.2})},
         "error: int_sobel: arguments must be scalars.\r\n", ""},
        {"string image", {text, Value::scalar(1), Value::scalar(0)}, "int_sobel: Can not get the image.\r\n",
         "This data type can't be converted to an image.\r\n"},
        {"colour image", {colour, Value::scalar(1), Value::scalar(0)},
         "int_sobel: The input image must be singel channel image.\r\n", ""},
    };
    for (const auto &c : cases) {
        Outcome o = sobel(c.args);
        EXPECT_EQ(o.ret, 0) << c.what;
        ASSERT_EQ(o.errors.size(), 1u) << c.what;
        EXPECT_EQ(o.error_code(), 999) << c.what;
        EXPECT_EQ(o.error_text(), c.message) << c.what;
        EXPECT_EQ(o.printed, c.printed) << c.what;
        EXPECT_TRUE(o.results.empty()) << c.what;
    }
    // Wrong counts and fetches are the host's.
    Outcome few = sobel({grey, Value::scalar(1)});
    EXPECT_EQ(few.error_text(), "int_sobel: Wrong number of input arguments: 3 to 4 expected.\n");
    Outcome word = sobel({grey, Value::string("1"), Value::scalar(0)});
    EXPECT_EQ(word.error_text(), "int_sobel: Wrong type for input argument #2: Real matrix expected.\n");
    EXPECT_EQ(word.ret, 0);
}

TEST(Sobel, BothOrdersZeroIsOpenCVsRefusal) {
    // Passed on unchanged; OpenCV 4 refuses it, and that is an error, not a crash.
    Outcome o = sobel({kSmall, Value::scalar(0), Value::scalar(0)});
    EXPECT_EQ(o.ret, 0);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.error_code(), 999);
    const std::string text = o.error_text();
    EXPECT_EQ(text.rfind("int_sobel: OpenCV", 0), 0u) << text;
    EXPECT_NE(text.find("dx+dy > 0"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_TRUE(o.results.empty());
    // Nothing is left broken: the next call works.
    Outcome next = sobel({kSmall, Value::scalar(1), Value::scalar(0)});
    EXPECT_TRUE(next.errors.empty()) << next.error_text();
}

TEST(Sobel, WorkingImagesThatCannotBeMade) {
    // 36 MB of uint8 pixels fit; the 144 MB single-precision copy does not.
    auto push = [] {
        host::raw::push_int(host::UInt8, 6000, 6000);
        host::raw::push(Value::scalar(1));
        host::raw::push(Value::scalar(0));
    };
    PrepareCappedChildren();
    EXPECT_EXIT(CallCapped(60 * kMiB, "int_sobel", push, 0, true, "int_sobel: Can't create images.\r\n"),
                testing::ExitedWithCode(0), "");
}

TEST(Sobel, SingleCopyTooLongForTheImageRecord) {
    // A row of 70 million uint8 pixels is a valid image; its single-precision
    // copy would be 2.24e9 bits per row, beyond the record's 32-bit fields.
    host::raw::begin();
    unsigned char *pixels = static_cast<unsigned char *>(host::raw::push_int(host::UInt8, 1, 70000000));
    std::fill_n(pixels, 70000000, 9);
    host::raw::push(Value::scalar(1));
    host::raw::push(Value::scalar(0));
    Outcome o = host::raw::invoke(&libtalmo_, driver().fin_of("int_sobel"), 2);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.error_text(), "int_sobel: Can't create images.\r\n");
    EXPECT_TRUE(o.results.empty());
}

// ------------------------------------------------------------------ int_canny

namespace {

Outcome canny(Value image, double t1, double t2, double aperture) {
    return call("int_canny", {std::move(image), Value::scalar(t1), Value::scalar(t2), Value::scalar(aperture)});
}

// An 8x8 vertical step between columns 4 and 5 (1-based), low to high.
Value step(int type, double low, double high) {
    std::vector<double> rows;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows.push_back(c < 4 ? low : high);
    return type == host::Real ? real_rows(8, 8, rows) : int_rows(type, 8, 8, rows);
}

}  // namespace

TEST(Canny, StepImages) {
    // Doubles are rounded into 8 bits, not rescaled: a 0-to-1 step is too small.
    Outcome unit = canny(step(host::Real, 0, 1), 50, 150, 3);
    ASSERT_EQ(unit.ret, 0);
    ASSERT_TRUE(unit.errors.empty()) << unit.error_text();
    ASSERT_EQ(unit.results.size(), 1u);
    expect_map(unit.results[0], 8, 8, std::vector<double>(64, 0), "0 to 1");

    std::vector<double> line(64, 0);
    for (int r = 0; r < 8; ++r) line[r * 8 + 3] = 255;
    struct Case {
        const char *what;
        Value image;
    } cases[] = {
        {"double 0 to 255", step(host::Real, 0, 255)},
        {"uint8 0 to 255", step(host::UInt8, 0, 255)},
        {"int16 0 to 255", step(host::Int16, 0, 255)},
        {"uint16 0 to 255", step(host::UInt16, 0, 255)},
        // Saturated into 0..255 on the way to 8 bits.
        {"double -40 to 900", step(host::Real, -40, 900)},
        {"int32 -7 to 70000", step(host::Int32, -7, 70000)},
        // Rounded: 0.4 and 254.6 become 0 and 255.
        {"double 0.4 to 254.6", step(host::Real, 0.4, 254.6)},
    };
    for (const auto &c : cases) {
        Outcome o = canny(c.image, 50, 150, 3);
        ASSERT_TRUE(o.errors.empty()) << c.what << ": " << o.error_text();
        ASSERT_EQ(o.results.size(), 1u) << c.what;
        expect_map(o.results[0], 8, 8, line, c.what);
    }
}

TEST(Canny, ColourEqualsItsGrey) {
    std::mt19937 random(5);
    cv::Mat bgr(24, 32, CV_8UC3);
    for (int r = 0; r < bgr.rows; ++r)
        for (int c = 0; c < bgr.cols; ++c)
            bgr.at<cv::Vec3b>(r, c) = cv::Vec3b(random() % 256, (c > 12) * 200 + random() % 40, (r > 9) * 150);
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    Outcome from_grey = canny(ToHost(grey), 40, 120, 3);
    ASSERT_TRUE(from_grey.errors.empty()) << from_grey.error_text();
    Outcome from_colour = canny(ToHost(bgr), 40, 120, 3);
    ASSERT_TRUE(from_colour.errors.empty()) << from_colour.error_text();
    ASSERT_EQ(from_colour.results.size(), 1u);
    EXPECT_EQ(from_colour.results, from_grey.results);
    // And both are OpenCV's edges of that grey.
    cv::Mat edges;
    cv::Canny(grey, edges, 40, 120, 3);
    EXPECT_EQ(from_grey.results[0], ToHost(edges));
    EXPECT_GT(cv::countNonZero(edges), 0);
}

namespace {

// Images with many ties between neighbouring magnitudes, and gradients on the
// edges of the direction tests: few grey levels, flat blocks, smooth noise.
std::vector<cv::Mat> TieHeavyImages(const std::vector<cv::Size> &sizes) {
    std::mt19937 random(11);
    std::vector<cv::Mat> out;
    for (const cv::Size &size : sizes) {
        cv::Mat levels(size, CV_8U), blocks, smooth(size, CV_8U);
        for (int r = 0; r < size.height; ++r)
            for (int c = 0; c < size.width; ++c) {
                levels.at<uint8_t>(r, c) = uint8_t(85 * (random() % 4));
                smooth.at<uint8_t>(r, c) = uint8_t(random() % 256);
            }
        cv::Mat coarse(std::max(1, size.height / 3), std::max(1, size.width / 3), CV_8U);
        for (int r = 0; r < coarse.rows; ++r)
            for (int c = 0; c < coarse.cols; ++c) coarse.at<uint8_t>(r, c) = uint8_t(random() % 5 * 60);
        cv::resize(coarse, blocks, size, 0, 0, cv::INTER_NEAREST);
        cv::GaussianBlur(smooth, smooth, cv::Size(0, 0), 1.5);
        out.push_back(levels);
        out.push_back(blocks);
        out.push_back(smooth);
    }
    return out;
}

// Thresholds as int_canny passes them: in either order, fractional, none,
// below zero.
const double kThresholds[][2] = {{50, 150}, {10, 30}, {0, 0}, {150, 50}, {0.5, 1.5}, {300, 900}, {-5, 20}};

}  // namespace

TEST(Canny, EdgesOfTheTransposeAreTheTransposedEdges) {
    // What int_canny relies on to work in the host's order at aperture 3.
    // Transposing swaps dx and dy and the neighbours along each direction,
    // with their > and >= sides.  What is not symmetric is the direction
    // test: tan 22.5 is 13573 / 2^15 and tan 67.5 is 2 + 13573 / 2^15, not its
    // reciprocal; but no ratio of two integers up to 1020 (the largest 3 x 3
    // derivative of 8-bit data) lies between the two.  These images check it
    // of the OpenCV the library runs with.
    const std::vector<cv::Size> sizes = {{1, 1}, {7, 1}, {1, 7}, {3, 2}, {5, 5}, {33, 17}, {64, 48}, {203, 301},
                                         {1200, 900}};
    for (const cv::Mat &image : TieHeavyImages(sizes))
        for (const auto &t : kThresholds) {
            cv::Mat edges, transposed, back;
            cv::Canny(image, edges, t[0], t[1], 3);
            cv::Canny(image.t(), transposed, t[0], t[1], 3);
            cv::transpose(transposed, back);
            ASSERT_EQ(cv::countNonZero(edges != back), 0)
                << image.rows << "x" << image.cols << " thresholds " << t[0] << " " << t[1];
        }
}

TEST(Canny, HostOrderGivesTheUsualEdges) {
    // uint8 grey and colour are read in the host's order; the same values as
    // doubles take the usual path through image order.
    const std::vector<cv::Size> sizes = {{1, 1}, {6, 1}, {1, 6}, {5, 3}, {7, 13}, {61, 97}};
    for (const cv::Mat &grey : TieHeavyImages(sizes)) {
        cv::Mat bgr, grey64, bgr64;
        cv::Mat planes[] = {grey, 255 - grey, grey / 2};
        cv::merge(planes, 3, bgr);
        grey.convertTo(grey64, CV_64F);
        bgr.convertTo(bgr64, CV_64F);
        for (const auto &t : kThresholds) {
            const std::string what = std::to_string(grey.rows) + "x" + std::to_string(grey.cols) + " thresholds " +
                                     std::to_string(t[0]) + " " + std::to_string(t[1]);
            Outcome host_order = canny(ToHost(grey), t[0], t[1], 3), usual = canny(ToHost(grey64), t[0], t[1], 3);
            ASSERT_TRUE(host_order.errors.empty() && usual.errors.empty()) << what << host_order.error_text();
            ASSERT_EQ(host_order.results.size(), 1u) << what;
            EXPECT_EQ(host_order.results, usual.results) << what;
            Outcome colour = canny(ToHost(bgr), t[0], t[1], 3), colour_usual = canny(ToHost(bgr64), t[0], t[1], 3);
            ASSERT_TRUE(colour.errors.empty() && colour_usual.errors.empty()) << what << colour.error_text();
            EXPECT_EQ(colour.results, colour_usual.results) << what;
        }
    }
    // A colour image large enough for its grey plane to be made in parallel.
    std::mt19937 random(3);
    cv::Mat bgr(1451, 1445, CV_8UC3), grey, edges;
    for (int r = 0; r < bgr.rows; ++r)
        for (int c = 0; c < bgr.cols; ++c)
            bgr.at<cv::Vec3b>(r, c) = cv::Vec3b(random() % 256, (c / 40 % 2) * 200, (r / 30 % 2) * 150);
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::Canny(grey, edges, 50, 150, 3);
    Outcome big = canny(ToHost(bgr), 50, 150, 3);
    ASSERT_TRUE(big.errors.empty()) << big.error_text();
    ASSERT_EQ(big.results.size(), 1u);
    EXPECT_EQ(big.results[0], ToHost(edges));
    EXPECT_GT(cv::countNonZero(edges), 1000);
}

TEST(Canny, ArgumentsThatAreNotScalars) {
    Value image = step(host::UInt8, 0, 255);
    Value pair = Value::real(1, 2, {50, 60});
    std::vector<std::vector<Value>> cases = {
        {image, pair, Value::scalar(150), Value::scalar(3)},
        {image, Value::scalar(50), pair, Value::scalar(3)},
        {image, Value::scalar(50), Value::scalar(150), pair},
        {image, Value::scalar(50), Value::scalar(150), Value::empty()},
        // Tested before the image: a string image is never looked at.
        {Value::string("x"), pair, Value::scalar(150), Value::scalar(3)},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Outcome o = call("int_canny", cases[i]);
        EXPECT_EQ(o.ret, 0) << i;
        EXPECT_TRUE(o.errors.empty()) << i << ": " << o.error_text();
        EXPECT_EQ(o.printed, "int_canny Error: arguments must be scalars\r\n") << i;
        EXPECT_TRUE(o.results.empty()) << i;
    }
}

TEST(Canny, ImageThatCannotBeRead) {
    Outcome o = canny(Value::string("photo.jpg"), 50, 150, 3);
    EXPECT_EQ(o.ret, 0);
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.printed, "This data type can't be converted to an image.\r\n"
                         "int_canny Error: can't read the input image\r\n");
    EXPECT_TRUE(o.results.empty());
    // The host's own checks.
    Outcome three = call("int_canny", {step(host::UInt8, 0, 255), Value::scalar(50), Value::scalar(150)});
    EXPECT_EQ(three.error_text(), "int_canny: Wrong number of input arguments: 4 expected.\n");
}

TEST(Canny, ApertureOpenCVRefuses) {
    // The numbers go to OpenCV as they are; its refusal is raised, not a crash.
    for (double aperture : {4.0, 1.0, 9.0}) {
        Outcome o = canny(step(host::UInt8, 0, 255), 50, 150, aperture);
        EXPECT_EQ(o.ret, 0) << aperture;
        ASSERT_EQ(o.errors.size(), 1u) << aperture;
        EXPECT_EQ(o.error_code(), 999);
        EXPECT_EQ(o.error_text().rfind("int_canny: OpenCV", 0), 0u) << o.error_text();
        EXPECT_NE(o.error_text().find("Aperture size should be odd"), std::string::npos) << o.error_text();
        EXPECT_TRUE(o.results.empty());
    }
    // Thresholds in either order are OpenCV's business too.
    Outcome swapped = canny(step(host::UInt8, 0, 255), 150, 50, 5);
    EXPECT_TRUE(swapped.errors.empty()) << swapped.error_text();
    EXPECT_EQ(swapped.results.size(), 1u);
}

TEST(Canny, ImagesThatCannotBeMade) {
    // A 40 MB uint8 image fits (and is read where it is); its edge map of the
    // same size no longer does.
    auto push = [] {
        host::raw::push_int(host::UInt8, 5000, 8000);
        host::raw::push(Value::scalar(50));
        host::raw::push(Value::scalar(150));
        host::raw::push(Value::scalar(3));
    };
    PrepareCappedChildren();
    EXPECT_EXIT(CallCapped(30 * kMiB, "int_canny", push, 0, false,
                           "int_canny Error: can't create the output matrix\r\n"),
                testing::ExitedWithCode(0), "");
}
