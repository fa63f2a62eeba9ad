// The direct path, as the Scilab 6 adapter uses it: numeric arguments whose
// elements stay in the host's own storage (push_*_at, read by the bridge in
// place), and results made in storage the host supplies (the bridge converts
// straight into it).  Every call must give exactly what the same call gives
// with everything on the stack, image pixels must not be copied onto the stack,
// and image results must land in the supplied storage.
#include "talmo_test.h"

#include <cstring>
#include <memory>
#include <random>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

using namespace talmo_test;
using host::Value;

namespace {

// Storage of the test's own for results, recorded as the stand-in asks for it.
struct Supplied {
    std::vector<std::unique_ptr<std::vector<unsigned char>>> blocks;
    static void *Supply(void *context, int, int type, int subtype, const int *dims, int nd) {
        auto &self = *static_cast<Supplied *>(context);
        size_t count = 1;
        for (int i = 0; i < nd; ++i) count *= size_t(dims[i]);
        const size_t bytes = count * (type == host::Real ? sizeof(double) : size_t(host::subtype_bytes(subtype)));
        // Filled with a pattern: an element the bridge does not write shows.
        self.blocks.push_back(std::make_unique<std::vector<unsigned char>>(bytes ? bytes : 1, 0xCD));
        return self.blocks.back()->data();
    }
    bool Holds(const void *p) const {
        for (const auto &b : blocks)
            if (b->data() == p) return true;
        return false;
    }
};

// Places v as the adapter does: numeric matrices (also inside lists) by address.
void PushInPlace(const Value &v) {
    switch (v.type) {
    case host::Real:
        host::raw::push_real_at(v.rows, v.cols, v.re.data(), v.is_complex() ? v.im.data() : nullptr);
        return;
    case host::Integer:
        host::raw::push_int_at(v.subtype, v.rows, v.cols, v.bytes.data());
        return;
    case host::List:
    case host::TList:
    case host::MList:
        host::raw::begin_list(v.type, static_cast<int>(v.items.size()));
        for (const Value &item : v.items) PushInPlace(item);
        host::raw::end_list();
        return;
    }
    host::raw::push(v);
}

struct Direct {
    Outcome outcome;
    size_t copied = 0;           // argument bytes copied onto the stack
    int results_in_storage = 0;  // results whose elements lie in the supplied storage
};

// Fills the stack's first megabytes with a pattern, so that room the stand-in
// keeps for elements held elsewhere holds nothing that looks like them.
void PoisonTheStack() {
    const int doubles = 1 << 18;
    host::raw::begin();
    std::memset(host::raw::push_real(1, doubles, false), 0xA5, doubles * sizeof(double));
}

Direct CallInPlace(const std::string &name, const std::vector<Value> &args) {
    Supplied storage;
    PoisonTheStack();
    host::raw::begin();
    for (const Value &a : args) PushInPlace(a);
    host::raw::set_result_storage(&Supplied::Supply, &storage);
    Direct d;
    d.outcome = host::raw::invoke(&libtalmo_, driver().fin_of(name), 1);
    host::raw::set_result_storage(nullptr, nullptr);
    d.copied = host::raw::copied_in_bytes();
    for (const auto &v : host::raw::result_views()) {
        const host::raw::View &data = v.type == host::MList && v.items.size() == 3 ? v.items[2] : v;
        if (storage.Holds(data.data)) ++d.results_in_storage;
    }
    return d;
}

Value U8(int rows, int cols, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> raw(size_t(rows) * cols * channels);
    for (auto &b : raw) b = static_cast<unsigned char>(rng());
    Value e = Value::integer_raw(host::UInt8, rows, cols * channels, raw);
    return channels == 1 ? e : Value::hypermatrix({rows, cols, channels}, e);
}

Value Doubles(int rows, int cols, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<double> v(size_t(rows) * cols * channels);
    for (auto &x : v) x = std::uniform_real_distribution<double>(0, 255)(rng);
    return channels == 1 ? Value::real(rows, cols, v)
                         : Value::hypermatrix({rows, cols, channels}, Value::real(int(v.size()), 1, v));
}

std::string ColourFile() {
    static const std::string path = [] {
        cv::Mat m(37, 53, CV_8UC3);
        cv::randu(m, 0, 256);
        std::string p = scratch("colour.png");
        cv::imwrite(p, m);
        return p;
    }();
    return path;
}

std::string VideoFile() {
    static const std::string path = [] {
        std::string p = scratch("clip.avi");
        cv::VideoWriter w(p, cv::VideoWriter::fourcc('X', 'V', 'I', 'D'), 25, cv::Size(64, 48));
        for (int i = 0; i < 6; ++i) {
            cv::Mat m(48, 64, CV_8UC3, cv::Scalar(40 * i, 255 - 30 * i, 7 * i));
            w.write(m);
        }
        return p;
    }();
    return path;
}

struct Case {
    const char *label;
    const char *primitive;
    std::vector<Value> args;
    size_t image_bytes;  // of the image argument that must not be copied (0: none)
    int in_storage;      // results that must land in the supplied storage
};

}  // namespace

TEST(DirectPath, SameResultsAsOnTheStack) {
    const Value colour = U8(41, 67, 3, 1), grey = U8(41, 67, 1, 2), other = U8(41, 67, 3, 3);
    const Value real = Doubles(23, 19, 1, 4), real_colour = Doubles(23, 19, 3, 5);
    const Value kernel = Value::real(3, 3, {0, 1, 0, 1, -4, 1, 0, 1, 0});
    const size_t colour_bytes = 41 * 67 * 3, grey_bytes = 41 * 67, real_bytes = 23 * 19 * 8;
    ASSERT_EQ(call("aviopen", {Value::string(VideoFile())}).results.at(0).at(0), 1);
    const Case cases[] = {
        {"colour file", "imread", {Value::string(ColourFile())}, 0, 1},
        {"Canny of colour", "int_canny", {colour, Value::scalar(50), Value::scalar(150), Value::scalar(3)}, colour_bytes, 1},
        {"Canny of doubles", "int_canny", {real, Value::scalar(50), Value::scalar(150), Value::scalar(3)}, real_bytes, 1},
        {"Sobel map", "int_sobel", {grey, Value::scalar(1), Value::scalar(0)}, grey_bytes, 1},
        // A negative ratio returns single-precision magnitudes: left to the builders.
        {"Sobel magnitude", "int_sobel", {real, Value::scalar(0), Value::scalar(1), Value::scalar(-1)}, real_bytes, 0},
        {"sum of colour images", "int_imadd", {colour, other}, 2 * colour_bytes, 1},
        {"difference of doubles", "int_imabsdiff", {real_colour, Doubles(23, 19, 3, 6)}, 6 * real_bytes, 1},
        {"sum with a scalar", "int_imadd", {real, Value::scalar(3)}, real_bytes, 1},
        {"kernel filter", "imfilter", {colour, kernel}, colour_bytes, 1},
        {"pyramid step", "impyramid", {colour, Value::string("reduce")}, colour_bytes, 1},
        {"resize", "int_imresize", {real_colour, Value::scalar(2)}, 3 * real_bytes, 1},
        {"byte encoding", "mat2utfimg", {grey}, grey_bytes, 1},
        {"video frame", "avireadframe", {Value::scalar(1), Value::scalar(3)}, 0, 1},
        {"write colour", "int_imwrite", {colour, Value::string(scratch("out.png"))}, colour_bytes, 0},
        // Refusals give the same messages.
        {"complex image", "int_canny",
         {Value::complex(2, 2, {1, 2, 3, 4}, {1, 1, 1, 1}), Value::scalar(1), Value::scalar(2), Value::scalar(3)}, 0, 0},
        {"complex entries", "int_canny",
         {Value::hypermatrix({1, 2, 2}, Value::complex(4, 1, {1, 2, 3, 4}, {0, 0, 0, 1})), Value::scalar(1),
          Value::scalar(2), Value::scalar(3)},
         0, 0},
        {"broken hypermatrix", "int_canny",
         {Value::hypermatrix({2, 2, 3}, Value::real(11, 1, {})), Value::scalar(1), Value::scalar(2), Value::scalar(3)},
         0, 0},
        {"unsupported integers", "int_canny",
         {Value::integer(host::UInt32, 2, 2, {1, 2, 3, 4}), Value::scalar(1), Value::scalar(2), Value::scalar(3)}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome plain = call(c.primitive, c.args);
        const Direct direct = CallInPlace(c.primitive, c.args);
        EXPECT_EQ(direct.outcome.ret, plain.ret);
        ASSERT_EQ(direct.outcome.errors.size(), plain.errors.size());
        for (size_t i = 0; i < plain.errors.size(); ++i) {
            EXPECT_EQ(direct.outcome.errors[i].code, plain.errors[i].code);
            EXPECT_EQ(direct.outcome.errors[i].text, plain.errors[i].text);
        }
        EXPECT_EQ(direct.outcome.printed, plain.printed);
        ASSERT_EQ(direct.outcome.results.size(), plain.results.size());
        for (size_t i = 0; i < plain.results.size(); ++i)
            EXPECT_TRUE(direct.outcome.results[i] == plain.results[i])
                << direct.outcome.results[i].describe() << " vs " << plain.results[i].describe();
        if (c.image_bytes) {
            EXPECT_LT(direct.copied, c.image_bytes) << "image arguments were copied onto the stack";
        }
        EXPECT_EQ(direct.results_in_storage, c.in_storage);
    }
    call("avicloseall", {});
}

TEST(DirectPath, FetchesThroughStackPositionsGetTheElements) {
    // A handler that reads an argument through its stack position (the "i"
    // fetch of int_sobel's orders, a kernel) gets the elements copied into the
    // room first, and the host's storage is never written.
    std::vector<double> orders = {1.0};
    const std::vector<double> before = orders;
    const Value image = U8(5, 6, 1, 9);  // held by address: it must outlive the call
    host::raw::begin();
    PushInPlace(image);
    host::raw::push_real_at(1, 1, orders.data(), nullptr);
    host::raw::push_real_at(1, 1, orders.data(), nullptr);
    const Outcome o = host::raw::invoke(&libtalmo_, driver().fin_of("int_sobel"), 2);
    EXPECT_EQ(o.errors.size(), 0u) << o.error_text();
    EXPECT_EQ(o.results.size(), 2u);
    EXPECT_EQ(host::raw::copied_in_bytes(), 2 * sizeof(double));
    EXPECT_EQ(orders, before);
}
