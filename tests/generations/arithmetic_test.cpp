// Two-operand arithmetic: int_imabsdiff, int_imadd, int_imsubtract, int_immultiply, int_imdivide.
#include "talmo_test.h"

#include "address_space_cap.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace talmo_test;
using host::Value;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

Value U8(int m, int n, const std::vector<long long> &v) { return Value::integer(host::UInt8, m, n, v); }

// A matrix result: kind, shape and elements (NaN where NaN is expected).
void ExpectValues(const Value &r, const Value &expected, const std::string &what) {
    EXPECT_EQ(r.type, expected.type) << what << ": " << r.describe();
    EXPECT_EQ(r.subtype, expected.subtype) << what;
    EXPECT_EQ(r.rows, expected.rows) << what;
    EXPECT_EQ(r.cols, expected.cols) << what;
    std::vector<double> got = r.values(), want = expected.values();
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << what << " element " << i;
        else
            EXPECT_EQ(got[i], want[i]) << what << " element " << i;
    }
}

struct Computed {
    const char *primitive;
    Value a, b, expected;
};

void ExpectComputed(const std::vector<Computed> &cases) {
    for (const Computed &c : cases) {
        std::string what = std::string(c.primitive) + "(" + c.a.describe() + ", " + c.b.describe() + ")";
        Outcome o = call(c.primitive, {c.a, c.b});
        ASSERT_EQ(o.ret, 0) << what << ": " << o.error_text();
        ASSERT_TRUE(o.errors.empty()) << what << ": " << o.error_text();
        ASSERT_EQ(o.results.size(), 1u) << what;
        ExpectValues(o.results[0], c.expected, what);
    }
}

}  // namespace

TEST(Arithmetic, ImageAndScalar) {
    ExpectComputed({
        // 8-bit stays 8-bit and saturates.
        {"int_imadd", U8(1, 4, {0, 100, 245, 250}), Value::scalar(10), U8(1, 4, {10, 110, 255, 255})},
        {"int_imsubtract", U8(1, 3, {5, 10, 200}), Value::scalar(10), U8(1, 3, {0, 0, 190})},
        {"int_immultiply", U8(1, 3, {2, 100, 200}), Value::scalar(2), U8(1, 3, {4, 200, 255})},
        // The factor scales before rounding (to even on an exact half).
        {"int_immultiply", U8(1, 6, {1, 2, 3, 5, 7, 255}), Value::scalar(0.5), U8(1, 6, {0, 1, 2, 2, 4, 128})},
        {"int_imdivide", U8(1, 6, {1, 2, 3, 5, 7, 255}), Value::scalar(2), U8(1, 6, {0, 1, 2, 2, 4, 128})},
        {"int_imdivide", U8(1, 3, {10, 20, 90}), Value::scalar(0.5), U8(1, 3, {20, 40, 180})},
        // Other element types keep theirs.
        {"int_imadd", Value::real(2, 2, {1, 2, 3, 4}), Value::scalar(0.25),
         Value::real(2, 2, {1.25, 2.25, 3.25, 4.25})},
        {"int_imsubtract", Value::integer(host::Int16, 1, 3, {-32760, 0, 7}), Value::scalar(10),
         Value::integer(host::Int16, 1, 3, {-32768, -10, -3})},
        {"int_imdivide", Value::real(1, 3, {3, -6, 1}), Value::scalar(4), Value::real(1, 3, {0.75, -1.5, 0.25})},
        // A zero divisor is not refused: the factor is infinite and OpenCV makes of it what it
        // makes (for 8-bit, an infinite product rounds to INT_MIN and saturates to 0).
        {"int_imdivide", Value::real(1, 3, {1, -1, 0}), Value::scalar(0), Value::real(1, 3, {kInf, -kInf, NAN})},
        {"int_imdivide", U8(1, 3, {0, 1, 255}), Value::scalar(0), U8(1, 3, {0, 0, 0})},
    });
}

TEST(Arithmetic, TwoImages) {
    ExpectComputed({
        {"int_imabsdiff", U8(1, 3, {10, 200, 7}), U8(1, 3, {50, 100, 7}), U8(1, 3, {40, 100, 0})},
        {"int_imadd", U8(1, 3, {10, 200, 7}), U8(1, 3, {50, 100, 7}), U8(1, 3, {60, 255, 14})},
        {"int_imsubtract", U8(1, 3, {10, 200, 7}), U8(1, 3, {50, 100, 7}), U8(1, 3, {0, 100, 0})},
        {"int_immultiply", U8(1, 3, {10, 200, 7}), U8(1, 3, {5, 2, 3}), U8(1, 3, {50, 255, 21})},
        // Rounded to nearest; OpenCV gives 0 for an element divided by 0.
        {"int_imdivide", U8(1, 4, {10, 7, 9, 5}), U8(1, 4, {3, 2, 2, 0}), U8(1, 4, {3, 4, 4, 0})},
        {"int_imabsdiff", Value::real(1, 2, {-1.5, 2}), Value::real(1, 2, {1, 4}), Value::real(1, 2, {2.5, 2})},
        {"int_imsubtract", Value::real(2, 1, {1, 2}), Value::real(2, 1, {0.5, 4}), Value::real(2, 1, {0.5, -2})},
        {"int_imdivide", Value::real(1, 2, {1, 3}), Value::real(1, 2, {4, -2}), Value::real(1, 2, {0.25, -1.5})},
        // Two 1-by-1 reals: absolute difference has no scalar form, they are images.
        {"int_imabsdiff", Value::scalar(3), Value::scalar(5), Value::scalar(2)},
        // The others take a 1-by-1 real second operand as a scalar, also against a 1-by-1 image.
        {"int_imadd", Value::scalar(3), Value::scalar(5), Value::scalar(8)},
    });
}

TEST(Arithmetic, ScalarActsOnEveryChannelAlike) {
    // Planes 1, 2, 3 of a 2x2x3 image (red, green, blue) hold 1.., 101.., 201..
    std::vector<long long> planes = {1, 2, 3, 4, 101, 102, 103, 104, 201, 202, 203, 254};
    Value image = Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 2, 6, planes));
    Outcome o = call("int_imadd", {image, Value::scalar(10)});
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    ASSERT_EQ(o.results.size(), 1u);
    const Value &r = o.results[0];
    ASSERT_TRUE(r.is_hypermatrix()) << r.describe();
    EXPECT_EQ(r.hm_dims(), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(r.hm_entries().subtype, host::UInt8);
    EXPECT_EQ(r.hm_entries().values(), (std::vector<double>{11, 12, 13, 14, 111, 112, 113, 114, 211, 212, 213, 255}));
}

TEST(Arithmetic, MultiplyByHalfEqualsDivideByTwo) {
    // Every 8-bit value, in a 16x16 image.
    std::vector<long long> all(256);
    for (int i = 0; i < 256; ++i) all[i] = i;
    Value image = Value::integer(host::UInt8, 16, 16, all);
    Outcome half = call("int_immultiply", {image, Value::scalar(0.5)});
    Outcome by_two = call("int_imdivide", {image, Value::scalar(2)});
    ASSERT_TRUE(half.errors.empty() && by_two.errors.empty()) << half.error_text() << by_two.error_text();
    ASSERT_EQ(half.results.size(), 1u);
    ASSERT_EQ(by_two.results.size(), 1u);
    EXPECT_EQ(half.results[0], by_two.results[0]);
    // The halves round to even, so 2k and 2k+1 do not always land together.
    std::vector<double> v = half.results[0].values();
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 2);
    EXPECT_EQ(v[5], 2);
    EXPECT_EQ(v[255], 128);
}

TEST(Arithmetic, RefusedOperands) {
    const std::string second =
        ": The second argument should be a double scalar, or of the same size with the first.\r\n";
    const std::string size = ": The two input images do not have same image size.\r\n";
    const std::string channels = ": The two input images do not have same channel number.\r\n";
    const std::string depth = ": The two input images do not have same depth.\r\n";
    Value u8_3x3 = U8(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Value colour_2x2 =
        Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Value real_colour_2x2 = Value::hypermatrix({2, 2, 3}, Value::real(12, 1, std::vector<double>(12, 1)));
    Value colour_1x1 = Value::hypermatrix({1, 1, 3}, Value::real(3, 1, {1, 2, 3}));
    struct Case {
        const char *primitive;
        Value a, b;
        std::string message;
    } cases[] = {
        // A 1-by-1 second operand must be one real double, even against a 1-by-1 image.
        {"int_imadd", u8_3x3, U8(1, 1, {10}), second},
        {"int_imadd", U8(1, 1, {3}), U8(1, 1, {10}), second},
        {"int_imsubtract", u8_3x3, Value::integer(host::Int32, 1, 1, {1}), second},
        {"int_immultiply", u8_3x3, colour_1x1, second},
        {"int_imdivide", Value::real(2, 2, {1, 2, 3, 4}), U8(1, 1, {2}), second},
        // The scalar goes second: first, it is a 1-by-1 image of another size.
        {"int_imadd", Value::scalar(5), u8_3x3, size},
        {"int_immultiply", Value::scalar(5), Value::real(2, 2, {1, 2, 3, 4}), size},
        {"int_imdivide", Value::scalar(2), colour_2x2, size},
        // Absolute difference has no scalar form.
        {"int_imabsdiff", u8_3x3, Value::scalar(5), size},
        {"int_imabsdiff", Value::real(2, 2, {1, 2, 3, 4}), Value::scalar(5), size},
        // Size before channels before depth.
        {"int_imadd", colour_2x2, u8_3x3, size},
        {"int_imsubtract", colour_2x2, Value::real(2, 2, {1, 2, 3, 4}), channels},
        {"int_immultiply", colour_2x2, real_colour_2x2, depth},
        {"int_imdivide", U8(2, 2, {1, 2, 3, 4}), Value::real(2, 2, {1, 2, 3, 4}), depth},
        {"int_imabsdiff", Value::integer(host::Int16, 1, 2, {1, 2}), Value::integer(host::UInt16, 1, 2, {1, 2}), depth},
        {"int_imadd", U8(2, 3, {1, 2, 3, 4, 5, 6}), U8(3, 2, {1, 2, 3, 4, 5, 6}), size},
    };
    for (const Case &c : cases) {
        std::string what = std::string(c.primitive) + "(" + c.a.describe() + ", " + c.b.describe() + ")";
        Outcome o = call(c.primitive, {c.a, c.b});
        EXPECT_EQ(o.ret, -1) << what;
        ASSERT_EQ(o.errors.size(), 1u) << what;
        EXPECT_EQ(o.errors[0].code, 999) << what;
        EXPECT_EQ(o.errors[0].text, c.primitive + c.message) << what;
        EXPECT_TRUE(o.results.empty()) << what;
    }
}

TEST(Arithmetic, UnconvertibleOperandsAreEachExplained) {
    Outcome o = call("int_imadd", {Value::string("a"), Value::boolean(1, 1, {1})});
    EXPECT_EQ(o.ret, -1);
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.printed, "This data type can't be converted to an image.\r\n"
                         "This data type can't be converted to an image.\r\n");
    EXPECT_TRUE(o.results.empty());

    // One bad operand: the other is made and released, and only the bridge speaks.
    o = call("int_imabsdiff", {U8(1, 1, {1}), Value::integer(host::UInt32, 1, 1, {1})});
    EXPECT_EQ(o.ret, -1);
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.printed, "This integer data type is not supported by TALMO. Integer type number: 14. \r\n");
}

TEST(Arithmetic, CountsAreTheHosts) {
    for (const char *p : {"int_imabsdiff", "int_imadd", "int_imsubtract", "int_immultiply", "int_imdivide"}) {
        Outcome one = call(p, {Value::scalar(1)});
        EXPECT_EQ(one.ret, 0) << p;
        EXPECT_TRUE(one.raised()) << p;
        EXPECT_TRUE(one.results.empty()) << p;
        Outcome two_results = call(p, {Value::scalar(1), Value::scalar(2)}, 2);
        EXPECT_EQ(two_results.ret, 0) << p;
        EXPECT_TRUE(two_results.raised()) << p;
    }
}

// OpenCV refusals become the primitive's error, not a crash: a five-channel image
// has no scalar of its width.
TEST(Arithmetic, OpenCVErrorsAreReported) {
    Value five = Value::hypermatrix({1, 2, 5}, Value::real(10, 1, std::vector<double>(10, 1)));
    Outcome o = call("int_imadd", {five, Value::scalar(1)});
    EXPECT_EQ(o.ret, -1);
    EXPECT_EQ(o.error_code(), 999);
    EXPECT_EQ(o.error_text().rfind("int_imadd: ", 0), 0u) << o.error_text();
    EXPECT_NE(o.error_text().find("OpenCV"), std::string::npos) << o.error_text();
    EXPECT_TRUE(o.results.empty());
}

// A result too large for the host's stack is the host's error (not 998: the image
// itself was made), and the next call finds everything as it was.
TEST(Arithmetic, ResultThatDoesNotFitTheHostStack) {
    const size_t saved = host::stack_size();
    host::set_stack_size(32 * 1024);
    Value image = U8(100, 200, std::vector<long long>(20000, 5));  // fits once, not twice
    Outcome o = call("int_imadd", {image, Value::scalar(1)});
    Outcome after = call("int_imadd", {U8(1, 2, {1, 2}), Value::scalar(1)});
    host::set_stack_size(saved);
    EXPECT_EQ(o.ret, 0);  // the host has reported it
    ASSERT_FALSE(o.errors.empty());
    EXPECT_EQ(o.errors[0].code, 17);
    EXPECT_EQ(o.errors[0].text.rfind("int_imadd: stack size exceeded", 0), 0u) << o.errors[0].text;
    EXPECT_TRUE(o.results.empty());
    EXPECT_TRUE(after.errors.empty()) << after.error_text();
    ASSERT_EQ(after.results.size(), 1u);
    EXPECT_EQ(after.results[0], U8(1, 2, {2, 3}));
}

// The result image is the one allocation whose failure has its own code: with the
// operands in memory and no room for a third image of their size, the call fails
// with 998, and works again once the memory is there.
TEST(Arithmetic, ResultThatDoesNotFitGetsCode998) {
    const int rows = 8192, cols = 8192;  // 64 MiB per 8-bit image
    const size_t image_bytes = size_t(rows) * cols;
    const int fin = driver().fin_of("int_imadd");
    PrepareCappedChildren();
    for (bool two_images : {false, true}) {
        SCOPED_TRACE(two_images ? "two images" : "image and scalar");
        auto push_operands = [&] {
            std::memset(host::raw::push_int(host::UInt8, rows, cols), 7, image_bytes);
            if (two_images)
                std::memset(host::raw::push_int(host::UInt8, rows, cols), 1, image_bytes);
            else
                host::raw::push_real(1, 1, false)[0] = 1;
        };
        // Room for the operands' images and some slack, not for the result.
        size_t spare = (two_images ? 2 : 1) * image_bytes + image_bytes / 2;
        auto checks = [&] {
            Outcome o;
            ASSERT_TRUE(CallWithSpareBytes(fin, spare, push_operands, o)) << "the address space cannot be capped";
            EXPECT_EQ(o.ret, -1);
            ASSERT_EQ(o.errors.size(), 1u) << o.printed;
            EXPECT_EQ(o.errors[0].code, 998);
            EXPECT_EQ(o.errors[0].text, "int_imadd: Can not alloc memeory for image.\r\n");
            EXPECT_EQ(host::raw::result_views().size(), 0u);

            // Same arguments, memory back: the sum comes out.
            host::raw::begin();
            push_operands();
            o = host::raw::invoke(&libtalmo_, fin, 1, -1000, false);
            EXPECT_EQ(o.ret, 0) << o.error_text();
            EXPECT_TRUE(o.errors.empty()) << o.error_text();
            auto views = host::raw::result_views();
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views[0].rows, rows);
            EXPECT_EQ(views[0].cols, cols);
            const unsigned char *sum = static_cast<const unsigned char *>(views[0].data);
            EXPECT_EQ(sum[0], 8);
            EXPECT_EQ(sum[image_bytes - 1], 8);
        };
        EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
    }
}
