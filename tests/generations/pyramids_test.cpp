// Pyramids: impyramid(image, "reduce" | "expand").
#include "talmo_test.h"

#include <array>
#include <cstring>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

Value Filled(int subtype, int m, int n, long long v) {
    return Value::integer(subtype, m, n, std::vector<long long>(size_t(m) * n, v));
}

Value OnlyResult(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.results.size(), 1u);
    return o.results.empty() ? Value() : o.results[0];
}

}  // namespace

TEST(Pyramids, Sizes) {
    struct Case {
        int rows, cols;
        const char *method;
        int new_rows, new_cols;
    } cases[] = {
        {4, 6, "reduce", 2, 3}, {4, 6, "expand", 8, 12}, {5, 7, "reduce", 3, 4}, {5, 7, "expand", 10, 14},
        {1, 1, "reduce", 1, 1}, {1, 1, "expand", 2, 2},  {3, 6, "reduce", 2, 3}, {2, 1, "expand", 4, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + " " + c.method);
        // A constant image stays constant at every level: the filter's weights sum to 1.
        Value r = OnlyResult(call("impyramid", {Filled(host::UInt8, c.rows, c.cols, 50), Value::string(c.method)}));
        EXPECT_EQ(r, Filled(host::UInt8, c.new_rows, c.new_cols, 50)) << r.describe();
    }
}

TEST(Pyramids, ReduceThenExpand) {
    // Even sides come back; an odd side comes back one larger.
    for (auto [rows, cols, back_rows, back_cols] : {std::array<int, 4>{4, 6, 4, 6}, {5, 7, 6, 8}}) {
        Value down = OnlyResult(call("impyramid", {Filled(host::UInt8, rows, cols, 9), Value::string("reduce")}));
        Value up = OnlyResult(call("impyramid", {down, Value::string("expand")}));
        EXPECT_EQ(up.rows, back_rows);
        EXPECT_EQ(up.cols, back_cols);
    }
}

TEST(Pyramids, GaussianWeights) {
    // A 4x4 image, zero but 256 at (2,2), reduced: weights [1 4 6 4 1]/16 per axis, the
    // border mirrored about the edge element.  Row and column weights of element 2 are
    // 2/16 for centre 0 (offsets -2 and +2 both land on it) and 7/16 for centre 2 (6/16
    // direct, 1/16 from the mirrored +2), so the result is [4 14; 14 49].
    std::vector<double> impulse(16, 0);
    impulse[2 + 2 * 4] = 256;
    Value r = OnlyResult(call("impyramid", {Value::real(4, 4, impulse), Value::string("reduce")}));
    EXPECT_EQ(r, Value::real(2, 2, {4, 14, 14, 49})) << r.describe();
}

TEST(Pyramids, TypesAndChannelsKept) {
    struct Case {
        const char *what;
        Value image;
    } cases[] = {
        {"uint8", Filled(host::UInt8, 4, 6, 200)},
        {"uint16", Filled(host::UInt16, 4, 6, 60000)},
        {"int16", Filled(host::Int16, 4, 6, -300)},
        {"double", Value::real(4, 6, std::vector<double>(24, 0.25))},
    };
    for (const auto &c : cases) {
        for (const char *method : {"reduce", "expand"}) {
            SCOPED_TRACE(std::string(c.what) + " " + method);
            Value r = OnlyResult(call("impyramid", {c.image, Value::string(method)}));
            EXPECT_EQ(r.type, c.image.type);
            EXPECT_EQ(r.subtype, c.image.subtype);
            EXPECT_EQ(r.values(), std::vector<double>(r.count(), c.image.at(0)));
        }
    }
    // Three planes stay three planes, each filtered on its own.
    // Planes of 10s, 20s and 30s.
    std::vector<long long> planes(72);
    for (int i = 0; i < 72; ++i) planes[i] = 10 * (1 + i / 24);
    Value colour = Value::hypermatrix({4, 6, 3}, Value::integer(host::UInt8, 4, 18, planes));
    Value down = OnlyResult(call("impyramid", {colour, Value::string("reduce")}));
    ASSERT_TRUE(down.is_hypermatrix()) << down.describe();
    EXPECT_EQ(down.hm_dims(), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(down.hm_entries().subtype, host::UInt8);
    std::vector<double> expected;
    for (int p = 0; p < 3; ++p) expected.insert(expected.end(), 6, 10.0 * (p + 1));
    EXPECT_EQ(down.hm_entries().values(), expected);
    Value up = OnlyResult(call("impyramid", {colour, Value::string("expand")}));
    EXPECT_EQ(up.hm_dims(), (std::vector<int>{8, 12, 3}));
}

TEST(Pyramids, Refusals) {
    Value image = Filled(host::UInt8, 4, 6, 1);
    struct Case {
        Value image, method;
        std::string message, printed;
    } cases[] = {
        // The message begins with the caller's method name, not the primitive's.
        {image, Value::string("Reduce"), "Reduce, undefined method.\r\n", ""},
        {image, Value::string("EXPAND"), "EXPAND, undefined method.\r\n", ""},
        {image, Value::string("reduce "), "reduce , undefined method.\r\n", ""},
        {image, Value::string(""), ", undefined method.\r\n", ""},
        {image, Value::string("\xe9t\xe9\xff\x80"), "\xe9t\xe9\xff\x80, undefined method.\r\n", ""},
        {Value::string("photo"), Value::string("reduce"), "impyramid: Internal error for getting the image data.\r\n",
         "This data type can't be converted to an image.\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.image.describe() + ", " + c.method.describe());
        Outcome o = call("impyramid", {c.image, c.method});
        EXPECT_EQ(o.ret, -1);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0].code, 999);
        EXPECT_EQ(o.errors[0].text, c.message);
        EXPECT_EQ(o.printed, c.printed);
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(Pyramids, DepthsOpenCVRefuses) {
    // 8-bit signed and 32-bit signed images have no pyramid in OpenCV: its refusal is
    // the primitive's error, and nothing comes back.
    for (int subtype : {host::Int8, host::Int32}) {
        for (const char *method : {"reduce", "expand"}) {
            SCOPED_TRACE(std::to_string(subtype) + " " + method);
            Outcome o = call("impyramid", {Filled(subtype, 4, 6, 1), Value::string(method)});
            EXPECT_EQ(o.ret, -1);
            ASSERT_EQ(o.errors.size(), 1u);
            EXPECT_EQ(o.errors[0].code, 999);
            EXPECT_EQ(o.errors[0].text.rfind("impyramid: OpenCV", 0), 0u) << o.errors[0].text;
            EXPECT_NE(o.errors[0].text.find("Unsupported format"), std::string::npos) << o.errors[0].text;
            EXPECT_EQ(o.errors[0].text.substr(o.errors[0].text.size() - 2), "\r\n");
            EXPECT_TRUE(o.results.empty());
        }
    }
}

TEST(Pyramids, HostReportsWrongArguments) {
    Value image = Filled(host::UInt8, 2, 2, 1);
    struct Case {
        std::vector<Value> args;
        std::string text;  // "" where the host's wording is not pinned here
    } cases[] = {
        {{image, Value::scalar(1)}, "impyramid: Wrong type for input argument #2: String expected.\n"},
        {{image}, ""},
        {{image, Value::string("reduce"), Value::string("reduce")}, ""},
    };
    for (const auto &c : cases) {
        Outcome o = call("impyramid", c.args);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.raised());
        if (!c.text.empty()) {
            EXPECT_EQ(o.error_text(), c.text);
        }
        EXPECT_TRUE(o.results.empty());
    }
}

// An output that cannot be had is a memory error, not a crash: a 64 MiB image
// converts, its 256 MiB expansion does not fit.
TEST(Pyramids, OutputThatDoesNotFit) {
    const int rows = 8192, cols = 8192;
    const size_t bytes = size_t(rows) * cols;
    auto push = [&] {
        std::memset(host::raw::push_int(host::UInt8, rows, cols), 3, bytes);
        std::string_view method = "expand";
        host::raw::push_strings(1, 1, &method);
    };
    const int fin = driver().fin_of("impyramid");
    PrepareCappedChildren();
    auto checks = [&] {
        Outcome o;
        ASSERT_TRUE(CallWithSpareBytes(fin, bytes + bytes / 2, push, o)) << "the address space cannot be capped";
        EXPECT_EQ(o.ret, -1);
        ASSERT_EQ(o.errors.size(), 1u) << o.printed;
        EXPECT_EQ(o.errors[0].code, 999);
        EXPECT_EQ(o.errors[0].text, "impyramid: Internal error: can not alloc memory.\r\n");
        EXPECT_EQ(host::raw::result_views().size(), 0u);
    };
    EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
}
