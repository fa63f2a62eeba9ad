// Resizing: int_imresize(image, factor or [rows cols] [, method]).
#include "talmo_test.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

Value U8(int m, int n, const std::vector<long long> &v) { return Value::integer(host::UInt8, m, n, v); }

// An m-by-n 8-bit image whose elements count up column by column.
Value Counting(int m, int n) {
    std::vector<long long> v(size_t(m) * n);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<long long>(i % 256);
    return U8(m, n, v);
}

Value OnlyResult(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.results.size(), 1u);
    return o.results.empty() ? Value() : o.results[0];
}

const std::string kInvalidSize = "int_imresize: The scaled image size is invalid.\r\n";
const std::string kSecondParameter = "int_imresize: The second parameter should be a double value or 1X2 vector.\r\n";

}  // namespace

TEST(Resizing, NewSizes) {
    struct Case {
        Value size;
        int rows, cols;
    } cases[] = {
        // 5x7 by 0.5: 2.5 rounds to 2, 3.5 to 4.
        {Value::scalar(0.5), 2, 4},
        {Value::scalar(1), 5, 7},
        {Value::scalar(2), 10, 14},
        {Value::scalar(0.3), 2, 2},  // 1.5 -> 2, 2.1 -> 2
        {Value::real(1, 2, {10, 20}), 10, 20},
        {Value::real(2, 1, {10, 20}), 10, 20},
        {Value::real(1, 2, {2.5, 3.5}), 2, 4},
        {Value::real(1, 2, {0.6, 1.4}), 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("size argument " + c.size.describe());
        Value r = OnlyResult(call("int_imresize", {Counting(5, 7), c.size}));
        EXPECT_EQ(r.type, host::Integer);
        EXPECT_EQ(r.subtype, host::UInt8);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.cols, c.cols);
    }
    // A factor of 1 still goes through the resize, and changes nothing.
    EXPECT_EQ(OnlyResult(call("int_imresize", {Counting(5, 7), Value::scalar(1)})), Counting(5, 7));
}

TEST(Resizing, SizesRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        Value size;
        std::string message;
    } cases[] = {
        {Value::scalar(0), kInvalidSize},
        {Value::scalar(-1), kInvalidSize},
        {Value::scalar(0.05), kInvalidSize},  // 5 * 0.05 = 0.25 rounds to 0
        {Value::scalar(1e10), kInvalidSize},  // a side beyond an int
        {Value::scalar(-1e10), kInvalidSize},
        {Value::scalar(nan), kInvalidSize},
        {Value::scalar(inf), kInvalidSize},
        {Value::scalar(-inf), kInvalidSize},
        {Value::real(1, 2, {0.5, 3}), kInvalidSize},  // 0.5 rounds to even: 0
        {Value::real(1, 2, {3, 0.4}), kInvalidSize},
        {Value::real(1, 2, {-3, 3}), kInvalidSize},
        {Value::real(2, 1, {-4, 4}), kInvalidSize},
        {Value::real(1, 2, {nan, 4}), kInvalidSize},
        {Value::real(1, 2, {3, 3e9}), kInvalidSize},
        {Value::real(1, 2, {2147483647.5, 3}), kInvalidSize},  // rounds to 2^31, beyond an int
        {Value::empty(), kSecondParameter},
        {Value::real(1, 3, {2, 3, 4}), kSecondParameter},
        {Value::real(3, 1, {2, 3, 4}), kSecondParameter},
        {Value::real(2, 2, {2, 3, 4, 5}), kSecondParameter},
    };
    for (const auto &c : cases) {
        for (int rhs : {2, 3}) {
            SCOPED_TRACE("size argument " + c.size.describe() + (rhs == 3 ? ", with a method" : ""));
            std::vector<Value> args = {Counting(5, 7), c.size};
            if (rhs == 3) args.push_back(Value::string("bilinear"));
            Outcome o = call("int_imresize", args);
            EXPECT_EQ(o.ret, -1);
            ASSERT_EQ(o.errors.size(), 1u);
            EXPECT_EQ(o.errors[0].code, 999);
            EXPECT_EQ(o.errors[0].text, c.message);
            EXPECT_TRUE(o.results.empty());
        }
    }
}

TEST(Resizing, MethodIsSettledFirst) {
    // The method is refused before the image is even converted: the bridge says nothing.
    for (const char *method : {"Bilinear", "NEAREST", "cubic", "", "bilinear ", "bil\xe9t\xe9\xff\x80"}) {
        SCOPED_TRACE(std::string("method '") + method + "'");
        Outcome o = call("int_imresize", {Value::string("not an image"), Value::scalar(2), Value::string(method)});
        EXPECT_EQ(o.ret, -1);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0].code, 999);
        EXPECT_EQ(o.errors[0].text, std::string("int_imresize: Interpolation method '") + method +
                                        "' is not supported.\r\nSee the help page of int_imresize for detailed "
                                        "information.\r\n");
        EXPECT_EQ(o.printed, "");
    }
}

TEST(Resizing, Methods) {
    // 2x2 [1 2; 3 4] to 4x4 nearest: each element becomes a 2x2 block.
    Value square = Value::real(2, 2, {1, 3, 2, 4});
    Value blocks = Value::real(4, 4, {1, 1, 3, 3, 1, 1, 3, 3, 2, 2, 4, 4, 2, 2, 4, 4});
    EXPECT_EQ(OnlyResult(call("int_imresize", {square, Value::scalar(2)})), blocks);
    EXPECT_EQ(OnlyResult(call("int_imresize", {square, Value::scalar(2), Value::string("nearest")})), blocks);

    // [0 10] to 1x4: pixel centres at -0.25, 0.25, 0.75, 1.25 of the source.
    struct Case {
        const char *method;
        Value image, size, expected;
    } cases[] = {
        {"bilinear", Value::real(1, 2, {0, 10}), Value::real(1, 2, {1, 4}), Value::real(1, 4, {0, 2.5, 7.5, 10})},
        // Cubic weights (a = -0.75) at 0.25 and 0.75 between 0 and 10.
        {"bicubic", Value::real(1, 2, {0, 10}), Value::real(1, 2, {1, 4}),
         Value::real(1, 4, {-1.0546875, 2.265625, 7.734375, 11.0546875})},
        // Area: the mean of each pair.
        {"area", Value::real(1, 4, {0, 10, 20, 30}), Value::real(1, 2, {1, 2}), Value::real(1, 2, {5, 25})},
        {"area", U8(2, 2, {10, 20, 30, 41}), Value::scalar(0.5), U8(1, 1, {25})},
        {"nearest", Value::real(1, 4, {0, 10, 20, 30}), Value::real(1, 2, {1, 2}), Value::real(1, 2, {0, 20})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " of " + c.image.describe());
        Value r = OnlyResult(call("int_imresize", {c.image, c.size, Value::string(c.method)}));
        EXPECT_EQ(r.type, c.expected.type);
        EXPECT_EQ(r.subtype, c.expected.subtype);
        ASSERT_EQ(r.rows, c.expected.rows);
        ASSERT_EQ(r.cols, c.expected.cols);
        for (size_t i = 0; i < r.count(); ++i) EXPECT_NEAR(r.at(i), c.expected.at(i), 1e-6) << "element " << i;
    }
}

TEST(Resizing, ElementTypesComeBack) {
    struct Case {
        const char *what;
        Value image, expected;  // scaled by 1
    } cases[] = {
        {"uint8", U8(1, 2, {0, 255}), U8(1, 2, {0, 255})},
        {"uint16", Value::integer(host::UInt16, 1, 2, {0, 65535}), Value::integer(host::UInt16, 1, 2, {0, 65535})},
        {"int16", Value::integer(host::Int16, 1, 2, {-32768, 7}), Value::integer(host::Int16, 1, 2, {-32768, 7})},
        {"int8", Value::integer(host::Int8, 1, 2, {-128, 7}), Value::integer(host::Int8, 1, 2, {-128, 7})},
        // int32 and double go through single precision and come back in their own type.
        {"int32", Value::integer(host::Int32, 1, 2, {-7, 16777217}), Value::integer(host::Int32, 1, 2, {-7, 16777216})},
        {"double", Value::real(1, 2, {0.1, 1e300}),
         Value::real(1, 2, {double(0.1f), std::numeric_limits<double>::infinity()})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OnlyResult(call("int_imresize", {c.image, Value::scalar(1)})), c.expected);
    }
    // Channels stay: a 2x2x3 image doubles to 4x4x3, every plane on its own.
    Value colour = Value::hypermatrix({2, 2, 3}, U8(2, 6, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    Value r = OnlyResult(call("int_imresize", {colour, Value::scalar(2), Value::string("bilinear")}));
    ASSERT_TRUE(r.is_hypermatrix()) << r.describe();
    EXPECT_EQ(r.hm_dims(), (std::vector<int>{4, 4, 3}));
    std::vector<double> planes = r.hm_entries().values();
    ASSERT_EQ(planes.size(), 48u);
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(planes[p * 16 + i], p + 1) << "plane " << p << " element " << i;
}

TEST(Resizing, OtherFailures) {
    // A method OpenCV does not have for a depth: its own refusal, as the primitive's error.
    Outcome o = call("int_imresize", {Value::integer(host::Int8, 2, 2, {1, 2, 3, 4}), Value::scalar(2),
                                      Value::string("bilinear")});
    EXPECT_EQ(o.ret, -1);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].code, 999);
    EXPECT_EQ(o.errors[0].text.rfind("int_imresize: OpenCV", 0), 0u) << o.errors[0].text;
    EXPECT_TRUE(o.results.empty());

    // A size that fits an int but not an image record, given as such or as a factor.
    for (const Value &size : {Value::real(1, 2, {1e6, 1e6}), Value::scalar(1e6)}) {
        o = call("int_imresize", {U8(1, 1, {1}), size});
        EXPECT_EQ(o.ret, -1) << size.describe();
        EXPECT_EQ(o.error_text(), "int_imresize: Internal error for allocating memory.\r\n") << size.describe();
    }

    o = call("int_imresize", {Value::string("x"), Value::scalar(2)});
    EXPECT_EQ(o.ret, -1);
    EXPECT_EQ(o.error_text(), "int_imresize: Internal error for getting the image data.\r\n");
    EXPECT_EQ(o.printed, "This data type can't be converted to an image.\r\n");

    // Arguments of the wrong kind are the host's to report.
    const std::string real_size = "int_imresize: Wrong type for input argument #2: Real matrix expected.\n";
    struct HostCase {
        const char *what;
        std::vector<Value> args;
        std::string text;  // "" where the host's wording is not pinned here
    } host_cases[] = {
        {"string size", {U8(1, 1, {1}), Value::string("2")}, real_size},
        {"uint8 size", {U8(1, 1, {1}), U8(1, 2, {4, 4})}, real_size},
        {"numeric method", {U8(1, 1, {1}), Value::scalar(2), Value::scalar(1)},
         "int_imresize: Wrong type for input argument #3: String expected.\n"},
        {"one argument", {U8(1, 1, {1})}, ""},
        {"four arguments", {U8(1, 1, {1}), Value::scalar(2), Value::string("area"), Value::string("area")}, ""},
    };
    for (const auto &c : host_cases) {
        o = call("int_imresize", c.args);
        EXPECT_EQ(o.ret, 0) << c.what;
        EXPECT_TRUE(o.raised()) << c.what;
        if (!c.text.empty()) {
            EXPECT_EQ(o.error_text(), c.text) << c.what;
        }
        EXPECT_TRUE(o.results.empty()) << c.what;
    }
}

// The three images a resize makes each have their message.  The address space is
// capped just below what the named one needs (images of 64 MiB and more, so that
// each comes from and goes back to the system on its own).
TEST(Resizing, AllocationFailures) {
    const size_t mib = size_t(1) << 20;
    struct Case {
        const char *what;
        int subtype;  // 0: a real matrix
        int rows, cols;
        double factor;
        size_t spare;
        std::string message;
        size_t enough;  // when not 0: with this much to spare the call works
    } cases[] = {
        // 64 MiB of doubles; their 32 MiB in single precision do not fit.
        {"working image", 0, 2048, 4096, 1, 64 * mib + 16 * mib,
         "int_imresize: Internal error for getting the image data.\r\n", 0},
        // 64 MiB of bytes doubled each way: 256 MiB.
        {"output", host::UInt8, 8192, 8192, 2, 64 * mib + 32 * mib,
         "int_imresize: Internal error for allocating memory.\r\n", 0},
        // int32: the input goes once converted; working and output (64 MiB each) fit, the
        // output back in int32 does not, and with room for it the call works.
        {"output in the input's type", host::Int32, 4096, 4096, 1, 128 * mib + 32 * mib,
         "int_imresize: Internal error for getting the image data.\r\n", 256 * mib},
    };
    PrepareCappedChildren();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto push = [&] {
            size_t n = size_t(c.rows) * c.cols;
            if (c.subtype == 0)
                std::fill_n(host::raw::push_real(c.rows, c.cols, false), n, 0.5);
            else
                std::memset(host::raw::push_int(c.subtype, c.rows, c.cols), 1, n * host::subtype_bytes(c.subtype));
            host::raw::push_real(1, 1, false)[0] = c.factor;
        };
        const int fin = driver().fin_of("int_imresize");
        auto checks = [&] {
            Outcome o;
            ASSERT_TRUE(CallWithSpareBytes(fin, c.spare, push, o)) << "the address space cannot be capped";
            ExpectAllocationFailure(o, c.message);
            if (c.enough) {
                ASSERT_TRUE(CallWithSpareBytes(fin, c.enough, push, o));
                EXPECT_EQ(o.ret, 0) << o.error_text();
                EXPECT_EQ(host::raw::result_views().size(), 1u);
            }
        };
        EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
    }
}
