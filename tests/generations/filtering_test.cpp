// Kernel filtering: imfilter (image, kernel) and filter2 (kernel, image).
#include "talmo_test.h"

#include <cmath>
#include <cstring>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

Value U8(int m, int n, const std::vector<long long> &v) { return Value::integer(host::UInt8, m, n, v); }

std::vector<long long> AsIntegers(const std::vector<double> &v) { return std::vector<long long>(v.begin(), v.end()); }

// Runs the primitive with its own argument order: imfilter(image, kernel), filter2(kernel, image).
Outcome Filter(const std::string &primitive, const Value &image, const Value &kernel) {
    return primitive == "imfilter" ? call(primitive, {image, kernel}) : call(primitive, {kernel, image});
}

Value OnlyResult(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.results.size(), 1u);
    return o.results.empty() ? Value() : o.results[0];
}

// The image, rows [1 2 4; 8 16 32; 0 1 0], column by column.
const std::vector<double> kImage = {1, 8, 0, 2, 16, 1, 4, 32, 0};

}  // namespace

// Kernels are correlated as given (not flipped), centred, with the border replicated:
// the expected values are worked out by hand on the 3x3 image above.
TEST(Filtering, KernelsKeepTheirOrientation) {
    struct Case {
        const char *name;
        Value kernel;
        std::vector<double> expected;  // column by column
    } kernels[] = {
        // Along rows: out(r,c) = A(r,c-1) + 2 A(r,c) + 3 A(r,c+1); rows [9 17 22; 72 136 176; 3 2 1].
        {"1x3", Value::real(1, 3, {1, 2, 3}), {9, 72, 3, 17, 136, 2, 22, 176, 1}},
        // Along columns: out(r,c) = A(r-1,c) + 2 A(r,c) + 3 A(r+1,c); rows [27 54 108; 17 37 68; 8 21 32].
        {"3x1", Value::real(3, 1, {1, 2, 3}), {27, 17, 8, 54, 37, 21, 108, 68, 32}},
        // An integer kernel is taken at its values.
        {"int32 1x3", Value::integer(host::Int32, 1, 3, {1, 2, 3}), {9, 72, 3, 17, 136, 2, 22, 176, 1}},
        {"uint8 3x1", U8(3, 1, {1, 2, 3}), {27, 17, 8, 54, 37, 21, 108, 68, 32}},
        // Even sizes: the anchor sits at the lower centre, out(r,c) = A(r,c-1) - A(r,c).
        {"1x2", Value::real(1, 2, {1, -1}), {0, 0, 0, -1, -8, -1, -2, -16, 1}},
    };
    for (const auto &k : kernels) {
        for (const char *primitive : {"imfilter", "filter2"}) {
            SCOPED_TRACE(std::string(primitive) + " with the " + k.name + " kernel");
            Value real = OnlyResult(Filter(primitive, Value::real(3, 3, kImage), k.kernel));
            EXPECT_EQ(real, Value::real(3, 3, k.expected)) << real.describe();
            if (std::string(k.name) == "1x2") continue;  // negative values: not for 8-bit
            Value eight = OnlyResult(Filter(primitive, U8(3, 3, AsIntegers(kImage)), k.kernel));
            if (std::string(primitive) == "imfilter")
                EXPECT_EQ(eight, U8(3, 3, AsIntegers(k.expected))) << eight.describe();
            else
                EXPECT_EQ(eight, Value::real(3, 3, k.expected)) << eight.describe();
        }
    }
}

TEST(Filtering, NinthsKernel) {
    Value ninths = Value::real(3, 3, std::vector<double>(9, 1.0 / 9));
    // Centre: 64 / 9 = 7.11; corner (0,0): (4*1 + 2*2 + 2*8 + 16) / 9 = 40 / 9 = 4.44.
    Value eight = OnlyResult(call("imfilter", {U8(3, 3, AsIntegers(kImage)), ninths}));
    EXPECT_EQ(eight.type, host::Integer);
    EXPECT_EQ(eight.subtype, host::UInt8);
    ASSERT_EQ(eight.rows, 3);
    ASSERT_EQ(eight.cols, 3);
    EXPECT_EQ(eight.at(4), 7);
    EXPECT_EQ(eight.at(0), 4);

    Value real = OnlyResult(call("filter2", {ninths, U8(3, 3, AsIntegers(kImage))}));
    EXPECT_EQ(real.type, host::Real);
    ASSERT_EQ(real.rows, 3);
    ASSERT_EQ(real.cols, 3);
    EXPECT_NEAR(real.at(4), 64.0 / 9, 1e-5);
    EXPECT_NEAR(real.at(0), 40.0 / 9, 1e-5);
}

TEST(Filtering, ResultTypes) {
    struct Case {
        const char *primitive;
        Value image, kernel, expected;
    } cases[] = {
        // filter2 widens and does not clamp; imfilter saturates into the image's type.
        {"filter2", U8(2, 2, {200, 200, 200, 200}), Value::scalar(2), Value::real(2, 2, {400, 400, 400, 400})},
        {"imfilter", U8(2, 2, {200, 200, 200, 200}), Value::scalar(2), U8(2, 2, {255, 255, 255, 255})},
        {"imfilter", Value::integer(host::UInt16, 1, 2, {40000, 7}), Value::scalar(2),
         Value::integer(host::UInt16, 1, 2, {65535, 14})},
        // Types filtered through single precision come back in their own, rounded and saturated.
        {"imfilter", Value::integer(host::Int16, 1, 3, {-100, 100, 20000}), Value::scalar(2),
         Value::integer(host::Int16, 1, 3, {-200, 200, 32767})},
        {"imfilter", Value::integer(host::Int8, 1, 3, {-100, 3, 100}), Value::scalar(0.5),
         Value::integer(host::Int8, 1, 3, {-50, 2, 50})},
        {"imfilter", Value::integer(host::Int32, 1, 2, {-7, 16777217}), Value::scalar(1),
         Value::integer(host::Int32, 1, 2, {-7, 16777216})},
        // A double image is filtered in single precision.
        {"imfilter", Value::real(1, 2, {0.1, 1.0 / 3}), Value::scalar(1),
         Value::real(1, 2, {double(0.1f), double(1.0f / 3)})},
        {"filter2", Value::real(1, 2, {0.1, 1.0 / 3}), Value::scalar(1),
         Value::real(1, 2, {double(0.1f), double(1.0f / 3)})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.primitive) + " of " + c.image.describe() + " by " + c.kernel.describe());
        Value r = OnlyResult(Filter(c.primitive, c.image, c.kernel));
        EXPECT_EQ(r, c.expected) << r.describe();
    }
}

TEST(Filtering, AllChannelsInOneCall) {
    // A 1x2x3 image: planes red [10 20], green [30 40], blue [50 200].
    Value colour = Value::hypermatrix({1, 2, 3}, U8(1, 6, {10, 20, 30, 40, 50, 200}));
    Value kept = OnlyResult(call("imfilter", {colour, Value::scalar(2)}));
    ASSERT_TRUE(kept.is_hypermatrix()) << kept.describe();
    EXPECT_EQ(kept.hm_dims(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kept.hm_entries().subtype, host::UInt8);
    EXPECT_EQ(kept.hm_entries().values(), (std::vector<double>{20, 40, 60, 80, 100, 255}));

    Value real = OnlyResult(call("filter2", {Value::scalar(2), colour}));
    ASSERT_TRUE(real.is_hypermatrix()) << real.describe();
    EXPECT_EQ(real.hm_dims(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(real.hm_entries().type, host::Real);
    EXPECT_EQ(real.hm_entries().values(), (std::vector<double>{20, 40, 60, 80, 100, 400}));
}

TEST(Filtering, Refusals) {
    Value image = U8(2, 2, {1, 2, 3, 4});
    Value three_planes = Value::hypermatrix({3, 3, 3}, Value::real(27, 1, std::vector<double>(27, 1)));
    const std::string not_image = "This data type can't be converted to an image.\r\n";
    struct Case {
        const char *primitive;
        Value first, second;  // in the primitive's own order
        std::string message;  // after "name: "
        std::string printed;  // by the bridge
    } cases[] = {
        {"imfilter", image, three_planes, "The kernel must be 2D matrix.\r\n", ""},
        {"filter2", three_planes, image, "The kernel must be 2D matrix.\r\n", ""},
        // filter2 takes the kernel first: a colour image there is a 3-plane kernel.
        {"filter2", Value::hypermatrix({2, 2, 3}, U8(2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})), Value::scalar(1),
         "The kernel must be 2D matrix.\r\n", ""},
        {"imfilter", Value::string("photo"), Value::scalar(1), "Internal error for getting the image data.\r\n",
         not_image},
        {"imfilter", image, Value::string("k"), "Internal error for getting the src_filter data.\r\n", not_image},
        {"filter2", Value::string("k"), image, "Internal error for getting the src_filter data.\r\n", not_image},
        {"filter2", Value::scalar(1), Value::boolean(1, 1, {1}), "Internal error for getting the image data.\r\n",
         not_image},
        // Both bad: both are converted (and explained), the image is reported.
        {"imfilter", Value::string("a"), Value::string("b"), "Internal error for getting the image data.\r\n",
         not_image + not_image},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.primitive) + "(" + c.first.describe() + ", " + c.second.describe() + ")");
        Outcome o = call(c.primitive, {c.first, c.second});
        EXPECT_EQ(o.ret, -1);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0].code, 999);
        EXPECT_EQ(o.errors[0].text, c.primitive + std::string(": ") + c.message);
        EXPECT_EQ(o.printed, c.printed);
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(Filtering, OpenCVRefusalsAreReported) {
    // An empty kernel or image reaches OpenCV, whose refusal is the primitive's error.
    Value image = U8(2, 2, {1, 2, 3, 4});
    for (const char *primitive : {"imfilter", "filter2"}) {
        for (bool empty_kernel : {true, false}) {
            SCOPED_TRACE(std::string(primitive) + (empty_kernel ? " with an empty kernel" : " of an empty image"));
            Outcome o = empty_kernel ? Filter(primitive, image, Value::empty())
                                     : Filter(primitive, Value::empty(), Value::scalar(1));
            EXPECT_EQ(o.ret, -1);
            ASSERT_EQ(o.errors.size(), 1u);
            EXPECT_EQ(o.errors[0].code, 999);
            EXPECT_EQ(o.errors[0].text.rfind(primitive + std::string(": OpenCV"), 0), 0u) << o.errors[0].text;
            EXPECT_NE(o.errors[0].text.find(empty_kernel ? "!_kernel.empty()" : "!_src.empty()"), std::string::npos)
                << o.errors[0].text;
            EXPECT_TRUE(o.results.empty());
        }
    }
}

TEST(Filtering, CountsAreTheHosts) {
    for (const char *p : {"imfilter", "filter2"}) {
        Outcome o = call(p, {Value::scalar(1)});
        EXPECT_EQ(o.ret, 0) << p;
        EXPECT_TRUE(o.raised()) << p;
        EXPECT_TRUE(o.results.empty()) << p;
        o = call(p, {Value::scalar(1), Value::scalar(1), Value::scalar(1)});
        EXPECT_EQ(o.ret, 0) << p;
        EXPECT_TRUE(o.raised()) << p;
    }
}

// Each allocation has its own message.  The address space is capped so that the
// image argument (64 MiB) still converts and the named allocation does not fit.
TEST(Filtering, AllocationFailures) {
    const int rows = 4096, cols = 16384;
    const size_t pixels = size_t(rows) * cols;
    struct Case {
        const char *primitive;
        int subtype;       // of the image
        size_t image_bytes;
        size_t spare;      // beyond what the process holds once the arguments are placed
        bool kernel_is_big;  // the big matrix is the kernel, the image 1x1
        std::string message;
    } cases[] = {
        // The 8-bit output (64 MiB) does not fit beside the converted image.
        {"imfilter", host::UInt8, pixels, pixels + pixels / 2, false,
         "imfilter: Internal error for allocating memory for the output image.\r\n"},
        // int16 goes through 32F: the output fits, the working images (2 x 256 MiB) do not.
        {"imfilter", host::Int16, 2 * pixels, 4 * pixels + pixels / 2, false,
         "imfilter: Internal error for allocating memory for images.\r\n"},
        {"filter2", host::UInt8, pixels, pixels + pixels / 2, false,
         "filter2: Internal error for allocating memory for images.\r\n"},
        // A kernel of 64 MiB converts, its 256 MiB of floats do not fit.
        {"filter2", host::UInt8, pixels, pixels + pixels / 2, true,
         "filter2: Internal error for allocating memory for the kernel.\r\n"},
    };
    PrepareCappedChildren();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const int fin = driver().fin_of(c.primitive);
        // imfilter(image, kernel), filter2(kernel, image): which argument is the big one.
        bool big_first = (std::string(c.primitive) == "imfilter") != c.kernel_is_big;
        auto push = [&] {
            if (!big_first) host::raw::push_real(1, 1, false)[0] = 1;
            std::memset(host::raw::push_int(c.subtype, rows, cols), 1, c.image_bytes);
            if (big_first) host::raw::push_real(1, 1, false)[0] = 1;
        };
        auto checks = [&] {
            Outcome o;
            ASSERT_TRUE(CallWithSpareBytes(fin, c.spare, push, o)) << "the address space cannot be capped";
            ExpectAllocationFailure(o, c.message);
        };
        EXPECT_EXIT(ExitWithResultOf(checks), testing::ExitedWithCode(0), "");
    }
}
