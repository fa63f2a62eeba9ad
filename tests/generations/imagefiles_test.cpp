// imread and int_imwrite: image files through OpenCV's codecs, into host
// matrices and hypermatrices and back.
#include "talmo_test.h"

#include <sys/stat.h>

#include <fstream>
#include <limits>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

using namespace talmo_test;
using host::Value;

namespace {

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A BGR test card: every pixel different, so a swapped plane or a transposition shows.
cv::Mat Card(int rows, int cols, int type) {
    cv::Mat m(rows, cols, type);
    const int n = m.channels();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (int k = 0; k < n; ++k) {
                int v = (r * 7 + c * 13 + k * 61) % 251;
                if (m.depth() == CV_16U) m.ptr<uint16_t>(r)[c * n + k] = static_cast<uint16_t>(v * 257 + k);
                else m.ptr<uint8_t>(r)[c * n + k] = static_cast<uint8_t>(v);
            }
    return m;
}

std::string Write(const std::string &name, const cv::Mat &m) {
    std::string path = scratch(name);
    EXPECT_TRUE(cv::imwrite(path, m)) << path;
    return path;
}

// The host-order elements an image of the file's kind must come back as:
// plane p is channel N-1-p.
std::vector<double> HostOrder(const cv::Mat &m) {
    const int H = m.rows, W = m.cols, N = m.channels();
    std::vector<double> out(size_t(H) * W * N);
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r) {
                int k = N - 1 - p;
                out[r + size_t(c) * H + size_t(p) * H * W] =
                    m.depth() == CV_16U ? m.ptr<uint16_t>(r)[c * N + k] : m.ptr<uint8_t>(r)[c * N + k];
            }
    return out;
}

double WriteResult(const Outcome &o) { return o.results.size() == 1 ? o.results[0].at(0) : -999; }

cv::Mat ReadBack(const std::string &path) { return cv::imread(path, cv::IMREAD_UNCHANGED); }

bool Same(const cv::Mat &a, const cv::Mat &b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Names no file has: one far longer than any path, one with bytes above 127.
std::string LongName() { return scratch(std::string(5000, 'p') + ".png"); }
std::string HighBytesName() { return scratch("\xe9t\xe9\xff\x80.png"); }

}  // namespace

TEST(Imread, FilesOfEachKind) {
    struct Case {
        const char *file;
        cv::Mat image;
        int subtype;
        bool exact;
    } cases[] = {
        {"colour.png", Card(5, 7, CV_8UC3), host::UInt8, true},
        {"colour.bmp", Card(3, 9, CV_8UC3), host::UInt8, true},
        {"colour.tif", Card(4, 4, CV_8UC3), host::UInt8, true},
        {"colour.ppm", Card(2, 6, CV_8UC3), host::UInt8, true},
        {"colour.jpg", cv::Mat(16, 24, CV_8UC3, cv::Scalar(40, 120, 200)), host::UInt8, false},
        {"grey.png", Card(6, 5, CV_8UC1), host::UInt8, true},
        {"grey.pgm", Card(3, 3, CV_8UC1), host::UInt8, true},
        {"grey16.png", Card(4, 3, CV_16UC1), host::UInt16, true},
        {"colour16.png", Card(2, 3, CV_16UC3), host::UInt16, true},
        // Four channels: blue, green, red, alpha become planes alpha, red, green, blue.
        {"alpha.png", Card(3, 4, CV_8UC4), host::UInt8, true},
    };
    for (const auto &c : cases) {
        std::string path = Write(c.file, c.image);
        Outcome o = call("imread", {Value::string(path)});
        ASSERT_EQ(o.ret, 0) << c.file << " " << o.error_text();
        ASSERT_FALSE(o.raised()) << c.file << " " << o.error_text();
        ASSERT_EQ(o.results.size(), 1u) << c.file;
        const Value &v = o.results[0];
        const int H = c.image.rows, W = c.image.cols, N = c.image.channels();
        const Value *entries = &v;
        if (N == 1) {
            EXPECT_EQ(v.type, host::Integer) << c.file;
            EXPECT_EQ(v.rows, H) << c.file;
            EXPECT_EQ(v.cols, W) << c.file;
        } else {
            ASSERT_TRUE(v.is_hypermatrix()) << c.file << " " << v.describe();
            EXPECT_EQ(v.hm_dims(), (std::vector<int>{H, W, N})) << c.file;
            entries = &v.hm_entries();
            EXPECT_EQ(entries->rows, H) << c.file;
            EXPECT_EQ(entries->cols, W * N) << c.file;
        }
        EXPECT_EQ(entries->subtype, c.subtype) << c.file;
        if (c.exact) {
            EXPECT_EQ(entries->values(), HostOrder(c.image)) << c.file;
        } else {
            // JPEG: the colour survives roughly, red in the first plane.
            std::vector<double> got = entries->values();
            const size_t plane = size_t(H) * W;
            EXPECT_NEAR(got[0], 200, 4);
            EXPECT_NEAR(got[plane], 120, 4);
            EXPECT_NEAR(got[2 * plane], 40, 4);
        }
    }
}

TEST(Imread, SamplePortrait) {
    Outcome o = call("imread", {Value::string(source_path("toolbox/demos/data/astronaut.jpg"))});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    EXPECT_EQ(o.results[0].hm_dims(), (std::vector<int>{320, 352, 3}));
    EXPECT_EQ(o.results[0].hm_entries().subtype, host::UInt8);
}

TEST(Imread, FilesThatCannotBeOpened) {
    std::string text = scratch("notes.png");
    std::ofstream(text) << "not an image\n";
    std::string truncated = scratch("truncated.png");
    {
        std::vector<unsigned char> png;
        cv::imencode(".png", Card(40, 40, CV_8UC3), png);
        std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), 60);
    }
    for (const std::string &name : {std::string("no/such/dir/../file.png"), std::string("missing.png"), text,
                                    truncated, scratch_dir(), std::string(""), LongName(), HighBytesName()}) {
        Outcome o = call("imread", {Value::string(name)});
        EXPECT_EQ(o.ret, -1) << name;
        EXPECT_EQ(o.error_code(), 999) << name;
        // The name exactly as passed.
        EXPECT_EQ(o.error_text(), "imread: Can not open file " + name + ".\r\n");
        EXPECT_TRUE(o.results.empty()) << name;
    }
}

TEST(Imread, ArgumentsTheHostRefuses) {
    struct Case {
        std::vector<Value> args;
        int lhs;
        std::string error;
    } cases[] = {
        {{}, 1, "imread: Wrong number of input arguments: 1 expected.\n"},
        {{Value::string("a.png"), Value::string("b.png")}, 1, "imread: Wrong number of input arguments: 1 expected.\n"},
        {{Value::string("a.png")}, 2, "imread: Wrong number of output arguments: 1 expected.\n"},
        {{Value::scalar(3)}, 1, "imread: Wrong type for input argument #1: String expected.\n"},
    };
    for (const auto &c : cases) {
        Outcome o = driver().call(driver().fin_of("imread"), c.args, c.lhs);
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.error_text(), c.error);
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(Imwrite, ReadWriteGivesTheSamePixels) {
    // imread then int_imwrite: the planes are reversed again on the way in.
    for (const char *ext : {".png", ".bmp", ".tif", ".ppm"}) {
        cv::Mat card = Card(9, 11, CV_8UC3);
        std::string in = Write(std::string("in") + ext, card);
        Outcome r = call("imread", {Value::string(in)});
        ASSERT_EQ(r.results.size(), 1u) << ext << r.error_text();
        std::string out = scratch(std::string("out") + ext);
        Outcome w = call("int_imwrite", {r.results[0], Value::string(out)});
        EXPECT_EQ(w.ret, 0) << ext;
        EXPECT_FALSE(w.raised()) << ext << " " << w.error_text();
        ASSERT_EQ(w.results.size(), 1u);
        EXPECT_EQ(w.results[0].type, host::Real);
        EXPECT_EQ(WriteResult(w), 1) << ext;
        EXPECT_TRUE(Same(ReadBack(out), card)) << ext;
    }
}

TEST(Imwrite, ImagesItSaves) {
    // A grey uint8 matrix, a 2-D and a 3-plane uint8 hypermatrix, a colour JPEG.
    struct Case {
        const char *file;
        Value image;
        cv::Mat expect;
    } cases[] = {
        {"grey.png", Value::integer(host::UInt8, 2, 3, {1, 4, 2, 5, 3, 6}),
         (cv::Mat_<uint8_t>(2, 3) << 1, 2, 3, 4, 5, 6)},
        {"hm2.png", Value::hypermatrix({1, 2}, Value::integer(host::UInt8, 1, 2, {9, 8})),
         (cv::Mat_<uint8_t>(1, 2) << 9, 8)},
        {"red.png", Value::hypermatrix({1, 1, 3}, Value::integer(host::UInt8, 1, 3, {255, 0, 0})),
         cv::Mat(1, 1, CV_8UC3, cv::Scalar(0, 0, 255))},
        {"red.jpg", Value::hypermatrix({8, 8, 3}, Value::integer(host::UInt8, 8, 24, std::vector<long long>(192, 0))),
         cv::Mat()},
    };
    for (const auto &c : cases) {
        std::string path = scratch(c.file);
        Outcome o = call("int_imwrite", {c.image, Value::string(path)});
        EXPECT_EQ(o.ret, 0) << c.file;
        EXPECT_FALSE(o.raised()) << c.file << " " << o.error_text();
        EXPECT_EQ(WriteResult(o), 1) << c.file;
        if (!c.expect.empty()) EXPECT_TRUE(Same(ReadBack(path), c.expect)) << c.file;
        else EXPECT_TRUE(exists(path)) << c.file;
    }
}

TEST(Imwrite, RefusalsLeaveNoFile) {
    const char kUint8[] = "int_imwrite: Only UINT8 image can be saved.\r\n";
    const char kChannels[] = "int_imwrite: Only single-channel or 3-channel can be saved.\r\n";
    const char kInternal[] = "int_imwrite: Internal error: can not alloc memory.\r\n";
    struct Case {
        const char *what;
        Value image;
        std::string error, printed;
    } cases[] = {
        {"double matrix", Value::real(2, 2, {0, 1, 2, 3}), kUint8, ""},
        {"int16 matrix", Value::integer(host::Int16, 2, 2, {}), kUint8, ""},
        {"int8 matrix", Value::integer(host::Int8, 1, 1, {}), kUint8, ""},
        {"uint16 matrix", Value::integer(host::UInt16, 2, 2, {1, 2, 3, 4}), kUint8, ""},
        {"NaN double", Value::real(1, 1, {std::numeric_limits<double>::quiet_NaN()}), kUint8, ""},
        {"double hm", Value::hypermatrix({1, 1, 3}, Value::real(3, 1, {})), kUint8, ""},
        {"4-plane uint8", Value::hypermatrix({2, 2, 4}, Value::integer(host::UInt8, 2, 8, {})), kChannels, ""},
        {"2-plane uint8", Value::hypermatrix({2, 2, 2}, Value::integer(host::UInt8, 2, 4, {})), kChannels, ""},
        // The channel count is checked before the depth.
        {"4-plane double", Value::hypermatrix({1, 1, 4}, Value::real(4, 1, {})), kChannels, ""},
        {"string", Value::string("x"), kInternal, "This data type can't be converted to an image.\r\n"},
        {"uint32", Value::integer(host::UInt32, 1, 1, {1}), kInternal,
         "This integer data type is not supported by TALMO. Integer type number: 14. \r\n"},
        {"broken hm", Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 1, 11, {})), kInternal,
         "Broken hypermatrix: The hypermatrix declares 2 X 2 X 3, but actually 11 elements.\r\n"},
    };
    int i = 0;
    for (const auto &c : cases) {
        std::string path = scratch("refused" + std::to_string(i++) + ".png");
        Outcome o = call("int_imwrite", {c.image, Value::string(path)});
        EXPECT_EQ(o.ret, 0) << c.what;
        EXPECT_EQ(o.error_code(), 999) << c.what;
        EXPECT_EQ(o.errors.size(), 1u) << c.what;
        EXPECT_EQ(o.error_text(), c.error) << c.what;
        EXPECT_EQ(o.printed, c.printed) << c.what;
        EXPECT_EQ(WriteResult(o), -1) << c.what;
        EXPECT_FALSE(exists(path)) << c.what;
    }
}

TEST(Imwrite, FilesOpenCVWillNotWrite) {
    // Not written is a 0 and a clean return: an unknown extension, no directory,
    // no extension at all, an empty image.
    Value grey = Value::integer(host::UInt8, 2, 2, {1, 2, 3, 4});
    struct Case {
        Value image;
        std::string file;
    } cases[] = {
        {grey, scratch("picture.unknownext")},
        {grey, scratch("no-extension")},
        {grey, scratch("missing-dir/picture.png")},
        {Value::integer(host::UInt8, 0, 0, {}), scratch("empty.png")},
    };
    for (const auto &c : cases) {
        Outcome o = call("int_imwrite", {c.image, Value::string(c.file)});
        EXPECT_EQ(o.ret, 0) << c.file;
        EXPECT_FALSE(o.raised()) << c.file << " " << o.error_text();
        EXPECT_EQ(WriteResult(o), 0) << c.file;
        EXPECT_FALSE(exists(c.file)) << c.file;
    }
}

TEST(Imwrite, ArgumentsTheHostRefuses) {
    Value grey = Value::integer(host::UInt8, 1, 1, {1});
    struct Case {
        std::vector<Value> args;
        std::string error;
    } cases[] = {
        {{grey}, "int_imwrite: Wrong number of input arguments: 2 expected.\n"},
        {{grey, Value::string("a.png"), Value::string("b")}, "int_imwrite: Wrong number of input arguments: 2 expected.\n"},
        {{grey, Value::scalar(1)}, "int_imwrite: Wrong type for input argument #2: String expected.\n"},
        {{grey, Value::hypermatrix({1, 1, 3}, Value::integer(host::UInt8, 1, 3, {1, 2, 3}))},
         "int_imwrite: Wrong type for input argument #2: String expected.\n"},
    };
    for (const auto &c : cases) {
        Outcome o = call("int_imwrite", c.args);
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.error_text(), c.error);
        EXPECT_TRUE(o.results.empty());
    }
}
